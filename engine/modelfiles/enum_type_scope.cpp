/*
 * Finds the enumeration types in scope at a node by walking outward through its enclosing nodes
 * and offering each declared type to the continuation until one is accepted.
 */
#include "modelfiles/enum_type_scope.h"

#include <vector>

#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "terms/unify.h"

namespace eng {
namespace {

// The elements of each enum_types refinement of a node, in stored order.
std::vector<Term> declared_types(Atom node) {
    std::vector<Term> types;
    const Term list = Term::var();
    has_class_refinement(Term(node), Term::compound("of", {Term::atom("enum_types"), list}), [&] {
        std::vector<Term> items;
        if (list_to_vector(list, items))
            for (const Term& item : items) types.push_back(copy_term(item));
        // Returning false asks for the next refinement, so the lists of all of them are gathered;
        // the copied elements do not depend on the binding of list.
        return false;
    });
    return types;
}

}  // namespace

bool ancestor_has_enum_type(const Term& node, const Term& type, Cont k) {
    if (!node.is_atom()) return false;
    for (Atom scope : enclosing(node.as_atom()))
        for (const Term& declared : declared_types(scope))
            if (offer([&] { return unify(type, declared); }, k)) return true;
    return false;
}

bool ancestor_has_enum_type(const Term& node, const Term& type) {
    return ancestor_has_enum_type(node, type, [] { return true; });
}

}  // namespace eng
