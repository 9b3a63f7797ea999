// Encapsulation: chosen components of a model move into a submodel that
// has just been made beside them, and every arc that joins one of them to
// a component left outside is cut at the new border into an outer section
// (in the parent, at the submodel node) and an inner section (in the
// submodel, at a new border node), the one continuing the other.
// Influences from one origin share one crossing: the first is cut, the
// later ones branch off it.
//
// Direction of a cut: `sink` when the moved component is the arc's start
// (the link goes out), `source` when it is the finish (the link comes in).
// Holder: `in` when a node placed on the arc is among the components, the
// arc then becoming the inner section; `out` otherwise, the arc becoming
// the outer one.
#pragma once

#include "terms/term.h"

namespace eng {

// encapsulate/3 (Parent, Components, Submodel): moves the components into
// Submodel and cuts the arcs that cross its border.  An arc that cannot be
// cut whole (its ends would not lie in one model at some step) is left as
// it is.  Always succeeds; an empty list changes nothing.
bool encapsulate(const Term& parent, const Term& components, const Term& submodel);

// move_components/3: the work of encapsulate/3: each component in turn is
// moved (when it is a direct part of Parent), then its arcs are cut, those
// that start at it and then those that end at it, each set as it stands
// when its walk begins.  Always succeeds.
bool move_components(const Term& parent, const Term& components, const Term& submodel);

// make_branch/2 (Arc, Submodel): attaches the influence Arc to a crossing
// of Submodel's border already made for a chain with the same origin: Arc
// starts where that crossing's section beyond the border starts and
// follows the same section before the border.  Fails, changing nothing,
// when there is no such crossing or Arc cannot be moved there.
bool make_branch(const Term& arc, const Term& submodel);

// add_section/7 (Submodel, Direction, Holder, Arc, Component, Other,
// NewArc): cuts Arc, which joins the moved Component to Other outside, at
// Submodel's border; NewArc is the new section.  Fails, changing nothing,
// when a step of the cut is refused.
bool add_section(const Term& submodel, const Term& direction, const Term& holder, const Term& arc,
                 const Term& component, const Term& other, const Term& new_arc);

}  // namespace eng
