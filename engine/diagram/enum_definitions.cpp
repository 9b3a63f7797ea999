/*
 * Looks up an enumerated type by walking from a node through the containers it is drawn in. The
 * nearest declaration that names the type wins, so an inner one hides an outer one. The built-in
 * boolean is answered before the walk starts.
 */
#include "diagram/enum_definitions.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "editing/interaction_services.h"
#include "editing/model_lookups.h"
#include "model/node_vocabulary.h"
#include "support/atom_helpers.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom boolean_a("boolean"), false_a("false"), true_a("true"), root_a("root"), of_a("of"),
    enum_types_a("enum_types"), minus_a("-"), a_a("a");

// Type names the pair's type: "Name" as an atom, or a(Name).
bool names_pair(const Term& type, const Term& name) {
    // For a pair named colour, both a(colour) and the atom "colour", its double quotes being part
    // of the text, match; the bare atom colour does not.
    if (identical(type, Term::compound(a_a, {name}))) return true;
    const auto text = atomic_text(name);
    return text && type.deref().is_atom() && type.deref().as_atom().text() == "\"" + *text + "\"";
}

// The definition a node's own declarations give, if any.
std::optional<Term> own_definition(const Term& type, Atom node) {
    // The lists are copied out first, as the bindings end with each answer. They are then searched
    // in the order found, and the first match is taken.
    std::vector<Term> lists;
    const Term list = Term::var();
    has_class_refinement(Term(node), Term::compound(of_a, {Term(enum_types_a), list}), [&] {
        lists.push_back(copy_term(list));
        return false;
    });
    for (const Term& l : lists)
        for (const Term& pair : lookups::list_items(l)) {
            const Term& p = pair.deref();
            // The name becomes the head of the list: colour-[red, green] gives [colour, red,
            // green].
            if (p.is_compound(minus_a, 2) && names_pair(type, p.arg(0))) return Term::cons(p.arg(0), p.arg(1));
        }
    return std::nullopt;
}

}  // namespace

Term insert_mem_list(const Term& type, const Term& node) {
    if (type.deref().is_atom(boolean_a)) return Term::list({Term(false_a), Term(true_a)});
    std::unordered_set<Atom> passed;
    for (std::optional<Term> level = node.deref(); level && level->deref().is_atom();
         level = lookups::drawn_in(*level)) {
        const Atom at = level->deref().as_atom();
        // `root` ends the walk without being asked for its own declarations, and a node met twice
        // ends it too, so circular containment cannot loop.
        if (at == root_a || !passed.insert(at).second) break;
        if (auto definition = own_definition(type, at)) return *definition;
    }
    return Term(atoms::nil);
}

bool insert_mem_list(const Term& type, const Term& node, const Term& definition) {
    return unify(definition, insert_mem_list(type, node));
}

void provide_enum_definitions() {
    hooks::insert_mem_list.fill([](const Term& type, const Term& node) { return insert_mem_list(type, node); });
}

}  // namespace eng
