/*
 * Finds the top-level model of an element by climbing from it through containers and line ends
 * until just below `root`. of_fact picks where the climb starts, and placement keeps last_model_,
 * the fallback for elements taken out of the tree. Since placement asks of_fact in turn, logged
 * changes must reach it in their order.
 */
#include "entry_models.h"

#include <optional>

#include "database.h"
#include "vocabulary_terms.h"

namespace eng {
namespace {

// A longer climb is a cycle, which only data made without the vocabulary
// holds.
constexpr int max_climb = 100000;

}  // namespace

Owner EntryModels::of_element(Atom element, bool removed) const {
    const Atom root = vocabulary::names::root;
    Atom at = element;
    for (int steps = 0; steps < max_climb; ++steps) {
        if (at == root) return no_model;
        // Order 0 means not placed: the container or ends still given may be those of the
        // identifier's former element, and following them could name the wrong model.
        const bool placed = structure::placement_order(at) != 0;
        if (const std::optional<Atom> parent = structure::container(at); parent && placed) {
            // For P in S in M in `root`, the climb goes from P to S to M and gives M's index.
            if (*parent == root) return at.index();
            at = *parent;
            continue;
        }
        if (const std::optional<structure::Ends> ends = structure::ends(at); ends && placed) {
            at = ends->to;
            continue;
        }
        // The climb may have stopped at an ancestor: a part of a container already taken out gets
        // the model that container left.
        if (!removed) return no_model;
        auto it = last_model_.find(at.index());
        return it == last_model_.end() ? no_model : it->second;
    }
    return no_model;
}

Owner EntryModels::of_fact(const Term& fact, bool removed) const {
    const Term& f = fact.deref();
    if (!f.is_compound()) return no_model;
    const Atom name = f.name();
    using namespace vocabulary::names;
    if (name == subsystem && f.arity() == 2) {
        const Term& parent = f.arg(0).deref();
        const Term& part = f.arg(1).deref();
        if (parent.is_atom(root)) return part.is_atom() ? part.as_atom().index() : no_model;
        return parent.is_atom() ? of_element(parent.as_atom(), removed) : no_model;
    }
    const Term& element = f.arg(name == continues && f.arity() == 2 ? 1 : 0).deref();
    return element.is_atom() ? of_element(element.as_atom(), removed) : no_model;
}

void EntryModels::placement(const Term& fact, bool removed) {
    const Term& f = fact.deref();
    using namespace vocabulary::names;
    const Term* element = nullptr;
    if (f.is_compound(subsystem, 2)) element = &f.arg(1);
    else if (f.is_compound(connection, 3)) element = &f.arg(2);
    else if (f.is_compound(is_node, 1) || f.is_compound(is_arc, 1)) {
        if (!f.arg(0).is_atom()) return;
        const uint32_t e = f.arg(0).deref().as_atom().index();
        if (!removed) last_model_.erase(e);
        return;
    }
    if (!element || !element->deref().is_atom()) return;
    const uint32_t e = element->deref().as_atom().index();
    if (!removed) {
        last_model_.erase(e);
        return;
    }
    // With the flag set, a parent already taken out still yields the model it left; when no model
    // is found, one remembered earlier stands.
    const Owner owner = of_fact(f, true);
    if (owner != no_model) last_model_[e] = owner;
}

}  // namespace eng
