/*
 * Finds a node's equation-units setting by walking outward through its containers, and offers the
 * same lookup as a yes or no test.
 */
#include "editing/units_setting_stand_in.h"

#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

bool use_units_in(const Term& node, const Term& setting) {
    static const Atom eqn_units("eqn_units"), root("root"), no("No");
    const Term& n = node.deref();
    if (!n.is_atom()) return false;
    // The element itself, then each container outward, root last.
    for (Atom level : enclosing(n.as_atom())) {
        // Root is tested before its refinement is read, so reaching it gives No whatever root
        // itself may carry.
        if (level == root) return unify(setting, Term(no));
        if (const auto value = graph::class_refinement(level, eqn_units)) return unify(setting, *value);
    }
    return false;
}

bool units_in_use(const Term& node) {
    static const Atom yes("Yes");
    TrailScope undo;
    return use_units_in(node, Term(yes));
}

}  // namespace eng
