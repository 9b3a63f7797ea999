/*
 * Builds the stretch of a context path that one submodel contributes: an sm/4 entry, followed for
 * a fixed membership by the loops over its dimensions. Two sources of index types meet here: the
 * submodel's local index meanings go into the entry's kind, while the size specifications drive
 * the loops. Pointers and open arguments are the caller's variables, so adjoining sections can be
 * linked through them.
 */
#include "expressions/path_sections.h"

#include <vector>

#include "editing/index_meanings.h"
#include "editing/model_lookups.h"
#include "equations/enum_types.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "model/submodel_kinds.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom ind_spec("ind_spec");
const Atom sm("sm");
const Atom vm_loop("vm_loop");
const Atom fm_loop("fm_loop");
const Atom pop("pop");
const Atom pra_bound("pra_bound");

// The index types of the submodel's local index meanings, reversed.
bool submodel_index_types(const Term& submodel, Term& types) {
    const Term records = Term::var();
    std::vector<Term> meanings;
    // One record that cannot be read or typed makes the whole call fail, and types is assigned
    // only at the end.
    if (!list_local_index_meanings(submodel, records) || !list_to_vector(records, meanings)) return false;
    std::vector<Term> out;
    for (auto m = meanings.rbegin(); m != meanings.rend(); ++m) {
        const Term t = Term::var();
        if (!index_types(*m, t)) return false;
        out.push_back(t);
    }
    types = Term::list(out);
    return true;
}

// The sizes and index types of a fixed-membership submodel's dimensions.
bool fixed_dimensions(const Term& submodel, const Term& submodel_term, const Term& size_specs,
                      const Term& outer_pointer, std::vector<Term>& sizes, std::vector<Term>& types) {
    // Such a submodel has no listed sizes, so the specifications are not read. It gets a single
    // dimension bounded by pra_bound(OuterPointer, Submodel), with its index type left open.
    if (by_record(submodel) || from_value(submodel)) {
        sizes.push_back(Term::compound(pra_bound, {outer_pointer, submodel_term}));
        types.push_back(Term::var());
        return true;
    }
    const auto specs = entries_of(size_specs);
    if (!specs) return false;
    for (const Term& spec : *specs) {
        const Term size = Term::var(), type = Term::var();
        // An enumeration is looked up from the submodel itself.
        if (!enum_type_ref(spec, submodel, size, type, Term::var())) return false;
        sizes.push_back(size);
        types.push_back(type);
    }
    return true;
}

}  // namespace

bool index_types(const Term& record, const Term& type) {
    const Term r = record.deref();
    return r.is_compound(ind_spec, 4) && type_ind(r.arg(2), type);
}

std::optional<std::vector<Term>> index_types_around(const Term& node) {
    // Only the first solution is used, and its order is kept, whereas submodel_index_types
    // reverses its records. An empty list gives an empty vector, not a missing value.
    const std::optional<Term> meanings =
        lookups::first_value([&](const Term& m) { return list_index_meanings(node, m); });
    std::vector<Term> items, types;
    if (!meanings || !list_to_vector(*meanings, items)) return std::nullopt;
    for (const Term& meaning : items) {
        const Term type = Term::var();
        if (!index_types(meaning, type)) return std::nullopt;
        types.push_back(type.deref());
    }
    return types;
}

bool path_section_for(const Term& submodel, const Term& submodel_term, const Term& size_specs, const Term& section,
                      const Term& outer_pointer, const Term& pointer) {
    TrailScope undo;
    Term types;
    if (!submodel_index_types(submodel, types)) return false;
    Term built;
    if (variable_size(submodel)) {
        const bool population = is_population(submodel);
        // The mode decides how the entry is indexed later: with pop, indices_for gives the one
        // index ind(Pointer, pop); left open, it gives one numbered index per type.
        const Term mode = population ? Term(pop) : Term::var();
        const Term base = population ? Term(atoms::nil) : Term::var();
        const Term kind = Term::compound(vm_loop, {mode, types, base, Term::var()});
        built = Term::list({Term::compound(sm, {submodel_term, outer_pointer, pointer, kind})});
    } else {
        std::vector<Term> sizes, dim_types;
        if (!fixed_dimensions(submodel, submodel_term, size_specs, outer_pointer, sizes, dim_types)) return false;
        // The indices variable is shared with the fm_loop kind below, so indices_for can read from
        // the entry the very indices made for these loops.
        const Term loops_part = Term::var(), indices = Term::var();
        if (!make_inds_for(Term::list(sizes), Term::list(dim_types), loops_part, indices)) return false;
        const Term kind = Term::compound(fm_loop, {indices, types, Term::var(), Term::var()});
        // The entry comes first and its loops after it; the neighbour rule of path insertion skips
        // over such loops to find the next submodel.
        built = Term::cons(Term::compound(sm, {submodel_term, outer_pointer, pointer, kind}), loops_part);
    }
    // A section that is already partly bound must agree with the built one; otherwise the bindings
    // made on the way are undone.
    if (!unify(section, built)) return false;
    undo.keep();
    return true;
}

}  // namespace eng
