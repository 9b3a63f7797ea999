/*
 * Walks the instance tree from the top, gathers a table row for each member it can describe, and
 * then writes the rows out as one array with its length. For each member the index types are
 * turned into sizes, the path is extended by its number, and the row is handed to
 * generate_data_decls before the walk goes down to its children. The rows are kept outside these
 * functions, so they can be collected only once the whole walk is done.
 */
#include "codegen/metadata_table.h"

#include <algorithm>
#include <vector>

#include "codegen/class_bodies.h"
#include "codegen/dialog_services.h"
#include "codegen/instance_metadata.h"
#include "codegen/statement_writer.h"
#include "codegen/string_constants.h"
#include "editing/index_meanings.h"
#include "equations/enum_types.h"
#include "frontend/progress_box.h"
#include "model/submodel_kinds.h"

namespace eng {
namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom xrefs_atom("xrefs");
const Atom dash_atom("-");

// The index types of a member: a submodel's local index meanings, last
// first; the Dims of any other.
std::optional<std::vector<Term>> index_types_of(bool is_submodel, const Term& node, const Term& dims) {
    std::vector<Term> types;
    if (!is_submodel) {
        if (!list_to_vector(dims, types)) return std::nullopt;
        return types;
    }
    const Term meanings = Term::var();
    std::vector<Term> list;
    if (!list_local_index_meanings(node, meanings) || !list_to_vector(meanings, list)) return std::nullopt;
    for (const Term& meaning : list) {
        const auto named = hooks::index_names_and_sizes(meaning);
        if (!named) return std::nullopt;
        types.push_back(named->second);
    }
    // The meanings are turned round as a whole: for meanings a, b the result is the type of b,
    // then the type of a.
    std::reverse(types.begin(), types.end());
    return types;
}

// Gives one size per type in the same order. A single type that cannot be resolved for this node
// empties the whole result, so a list that is too short never reaches a row.
std::optional<std::vector<Term>> sizes_of(const std::vector<Term>& types, const Term& node) {
    std::vector<Term> sizes;
    for (const Term& type : types) {
        const Term size = Term::var();
        if (!enum_type_ref(type, node, size, Term::var(), Term::var())) return std::nullopt;
        sizes.push_back(size.deref());
    }
    return sizes;
}

// Used only for the marked lists between START_VM and END_VM. Sizes [3, pop] come out as START_VM,
// 3, MEMBERS, END_VM.
Term vm_size(const Term& size) {
    if (size.is_atom(Atom("pop"))) return Term::atom("MEMBERS");
    if (size.is_atom(Atom("records"))) return Term::atom("RECORDS");
    return size;
}

// Where a member stands in the table: its own path, the size list of its row, and the number at
// which its children start.
struct Placed {
    std::vector<Term> path, sizes;
    int64_t first_child;
};

// The path is a copy, so the parent's stays fit for the next sibling. Member 2 under [1] normally
// gets [1,2] with children from 1; when its instances come and go it gets [1,2,-1] with children
// from 3.
Placed place_member(bool is_submodel, const Term& node, std::vector<Term> path, int64_t number,
                    const std::vector<Term>& sizes) {
    path.push_back(Term::integer(number));
    if (is_submodel && variable_size(node)) {
        path.push_back(Term::integer(-1));
        if (is_population(node)) return {path, {Term::atom("MEMBERS")}, 3};
        std::vector<Term> marked{Term::atom("START_VM")};
        for (const Term& size : sizes) marked.push_back(vm_size(size));
        marked.push_back(Term::atom("END_VM"));
        return {path, marked, 3};
    }
    // Reached only when the instances do not come and go, so a submodel that does both keeps the
    // marked list above. The computed sizes are dropped here in favour of RECORDS.
    if (is_submodel && (by_record(node) || from_value(node))) return {path, {Term::atom("RECORDS")}, 1};
    return {path, sizes, 1};
}

}  // namespace

bool generate_metadata(Language language, const Term& instance, const Term& path, int64_t number, const Term& used,
                       OutputStream& stream) {
    const Term& i = instance.deref();
    if (!i.is_compound(instance_atom, 5) || !i.arg(4).deref().is_compound(dash_atom, 2)) return false;
    const bool is_submodel = i.arg(0).deref().is_atom(submodel_atom);
    const Term& node = i.arg(1).deref();
    std::vector<Term> parent;
    if (!list_to_vector(path, parent)) return false;
    const auto types = index_types_of(is_submodel, node, i.arg(4).deref().arg(1));
    if (!types) return false;
    const auto sizes = sizes_of(*types, node);
    if (!sizes) return false;
    const Placed placed = place_member(is_submodel, node, parent, number, *sizes);
    const Term member_path = Term::list(placed.path);
    // The row goes in before those of the children, so a parent precedes its members in the table.
    // When it fails the children are left out too, as their path would lead through a member
    // without a row.
    if (!generate_data_decls(language, Term::list(placed.sizes), member_path, instance, used, stream)) return false;
    const Term& expr = i.arg(2).deref();
    if (!expr.is_compound(xrefs_atom, 3)) return true;
    const auto members = extract_instances(expr.arg(0));
    if (!members) return true;
    int64_t n = placed.first_child;
    // The result is ignored and n goes up regardless, so a member without a row still uses its
    // number and later siblings keep the numbers of their get_pointer cases.
    for (const Term& m : *members) generate_metadata(language, m, member_path, n++, used, stream);
    return true;
}

bool insert_metadata(Language language, const Term& tree, const Term& used, OutputStream& stream) {
    const auto members = extract_instances(tree);
    if (!members) return false;
    tk_update_infobox(Term::atom("pl_meta"), Term(atoms::nil));
    int64_t n = 1;
    for (const Term& m : *members) generate_metadata(language, m, Term(atoms::nil), n++, used, stream);
    const auto rows = make_constant_list(language);
    if (!rows) return false;
    // The count comes from the gathered rows and not from the members visited, so nodecount
    // matches the length of nodedata even where members gave no row.
    excrete(language, Term::atom("variable_declaration"),
            Term::list({Term::atom("int"), Term::atom("nodecount"), Term(atoms::nil),
                        Term::integer(static_cast<int64_t>(rows->size()))}),
            0, stream);
    excrete(language, Term::atom("variable_declaration"),
            Term::list({Term::atom("node_data_line"), Term::atom("nodedata"), Term::atom("void"), Term::list(*rows)}),
            0, stream);
    return true;
}

}  // namespace eng
