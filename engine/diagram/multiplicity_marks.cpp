#include "diagram/multiplicity_marks.h"

#include <optional>
#include <vector>

#include "equations/enum_types.h"
#include "equations/submodel_dimensions.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "model/submodel_kinds.h"
#include "model/vocabulary_terms.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom multiplication_spec_a("multiplication_spec"), count_a("count"), equals_a("="), of_a("of");
const Atom units_a("units"), array_a("array"), size_a("size");
const Atom absent_submodel_a("absent_submodel"), submodel_name_recurs_a("submodel_name_recurs");

Term ok_only() { return Term::list({Term::atom("ok")}); }

// The first dimension spec of the base's count, worked out; a count that
// cannot be worked out is handed to mention/3, whose answer stands in.
std::optional<Term> first_count_spec(const Term& base) {
    const Term specs = Term::var();
    try {
        if (!get_node_size(base, specs) || !specs.is_cons()) return std::nullopt;
        return specs.arg(0);
    } catch (const EngineError& e) {
        const Term size = Term::var();
        mention(base, e.term(), size);
        return size.deref();
    }
}

// The Size of array(_, Size) units held by the node as a class refinement.
std::optional<Term> units_size(Atom node) {
    const auto units = graph::class_refinement(node, units_a);
    if (!units || !units->is_compound(array_a, 2)) return std::nullopt;
    return units->arg(1);
}

// The count a size resolves to, seen from the base: an integer.
std::optional<int64_t> resolved_count(const Term& size, const Term& base) {
    const Term count = Term::var();
    TrailScope undo;
    if (!enum_type_ref(size, base, count, Term::var(), Term::var()) || !count.is_int()) return std::nullopt;
    return count.as_int();
}

// The array row: the first candidate size that resolves to a count.
std::optional<int64_t> first_dimension(Atom base) {
    std::vector<Term> sizes;
    if (const auto spec = first_count_spec(Term(base))) sizes.push_back(*spec);
    const Term fn = Term::var();
    if (implicit_function(Term(base), fn) && fn.is_atom())
        if (const auto size = units_size(fn.as_atom())) sizes.push_back(*size);
    if (const auto size = units_size(base)) sizes.push_back(*size);
    for (const Term& size : sizes)
        if (const auto count = resolved_count(size, Term(base))) return count;
    return std::nullopt;
}

int64_t code_of(Atom base) {
    const Term b(base);
    if (from_value(b)) return -3;
    if (by_record(b)) return -2;
    if (is_population(b)) return -1;
    if (is_conditional(b)) return 0;
    if (const auto n = first_dimension(base)) return *n < 4 ? *n : 4;
    return 1;
}

bool names_submodel(const Term& spec, const Term& name) {
    const Term& s = spec.deref();
    return (s.is_compound(size_a, 1) || s.is_compound(size_a, 2)) && identical(s.arg(0), name);
}

// The multiplication_spec with the first size reference to Name taken out
// of its count, the count first and the other settings after it in their
// order; empty when the count holds no such reference.
std::optional<Term> without_reference(const Term& settings, const Term& name) {
    std::vector<Term> items;
    if (!list_to_vector(settings, items)) return std::nullopt;
    std::optional<Term> count;
    std::vector<Term> others;
    for (const Term& item : items) {
        if (!count && item.is_compound(equals_a, 2) && item.arg(0).is_atom(count_a)) {
            std::vector<Term> specs;
            if (!list_to_vector(item.arg(1), specs)) return std::nullopt;
            for (auto it = specs.begin(); it != specs.end(); ++it)
                if (names_submodel(*it, name)) {
                    specs.erase(it);
                    count = Term::compound(equals_a, {Term(count_a), Term::list(specs)});
                    break;
                }
            if (!count) return std::nullopt;
        } else {
            others.push_back(item);
        }
    }
    if (!count) return std::nullopt;
    others.insert(others.begin(), *count);
    return Term::list(others);
}

// Removes the first reference to Name from the base's count as a logged
// change; false when there is none or the store refuses the change.
bool drop_reference(const Term& base, const Term& name) {
    const auto b = vocabulary::atom_of(base);
    const auto settings = b ? graph::class_refinement(*b, multiplication_spec_a) : std::nullopt;
    const auto repaired = settings ? without_reference(*settings, name) : std::nullopt;
    return repaired &&
           has_changed_class_refinement(base, Term::compound(of_a, {Term(multiplication_spec_a), *repaired}));
}

}  // namespace

bool multiple_draw(const Term& element, const Term& code) {
    const auto e = vocabulary::atom_of(element);
    if (!e) return unify(code, Term::integer(1));
    return unify(code, Term::integer(code_of(base_of(*e).value_or(*e))));
}

bool mention(const Term& base, const Term& error, const Term& size) {
    const Term caption = Term::var();
    if (!caption_for(base, caption)) unify(caption, Term::atom(" "));
    const Term& e = error.deref();
    if ((e.is_compound(absent_submodel_a, 1) || e.is_compound(submodel_name_recurs_a, 1)) &&
        drop_reference(base, e.arg(0))) {
        query(Term::compound("failed_ref_in_dimensions", {caption, e.arg(0)}), "warning", "top", ok_only());
        return multiple_draw(base, size);
    }
    query(Term::compound("dimensions_invalid", {caption, e}), "warning", "top", ok_only());
    return unify(size, Term::integer(4));
}

}  // namespace eng
