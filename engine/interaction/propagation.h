// Units, dimensions and colours carried downstream.  When something that
// other equations depend on changes, the components that use it re-derive
// the units and array dimensions stored with their equations, and the
// diagram refreshes their colours, borders and completeness marks.  The
// two relations call each other, so a change travels as far as it changes
// anything; nothing is remembered between steps, and a path ends where a
// re-derivation stores nothing.  Every change is logged; closing the undo
// step is the caller's business.
#pragma once

#include "terms/term.h"

namespace eng {

// spread_colour/2 (Element, Mode): first every section of a flow or squirt
// chain at Element is refreshed with `none`; then Element and every element
// whose status it affects, sorted without repeats, are visited in three
// passes (Element; the others that are no influence; the influences), each
// refreshed: with `dims` its completeness marks cleared and its border
// redrawn, with any other mode update_color/1, which passes over an element
// not drawn by itself or highlighted.  Unless Mode is `none`, each element
// refreshed then has spread_dims/1 run on everything its presence affects.
// Always succeeds.
void spread_colour(const Term& element, const Term& mode);

// spread_dims/1 (Component): for a component with an implicit function
// node, marks the model holding that node for a rebuild (c_new 0), then
// re-derives the units and dimensions of its stored equation by a trial
// compilation, stores them when they changed and spreads the colour with
// the mode that says what changed (`none`, `units` or `dims`).  A state is
// not re-derived; an equation that leaves an input unused, or whose trial
// compile reports an error, keeps its units, except on a feedback loop of
// at most six influence steps, where an error makes the base unit `any`.
// A submodel spreads its colour with `dims`.  Fails for anything else, and
// (after the rebuild mark) when the node holds no equation value or units.
bool spread_dims(const Term& component);

// Start-up: model editing, the expression compiler and the model-file
// upgrades reach these through their hooks.
void provide_propagation();

}  // namespace eng
