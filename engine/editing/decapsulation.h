// Decapsulation: a submodel that is being deleted empties into its parent
// model.  Its parts become parts of the parent, and every link chain that
// crosses its border is joined back: the section beyond the border takes
// over the start of the section or sections before it, which go, with the
// border nodes nothing uses any more; a flow or squirt that so comes to
// carry two function nodes keeps one (in the drawing style `sd`).  The
// submodel node stays, empty; deleting it is the caller's business.
//
// Pairs are the submodel's link equivalences (Prev-Next).  An output link
// ends inside the submodel at a border (a node that is not drawn by itself
// and is no function node) with nothing outside continuing it.
#pragma once

#include "terms/trail.h"

namespace eng {

// decapsulate/3 (Submodel, Nodes, Links): moves the listed direct parts of
// Submodel into its parent model and joins every chain across its border;
// Links is the surviving section of each joined chain, in the order the
// chains are taken, then the sorted output links.  Fails, changing
// nothing, when the submodel has no parent model, when a listed node is
// not a direct part of it (or is listed twice), or when a part at which a
// joined link would start or end is left out.
bool decapsulate(const Term& submodel, const Term& nodes, const Term& links);

// is_output_link/3 (Submodel, Pairs, Arc): Arc is an output link of
// Submodel, Pairs being its link equivalences; with Arc open each of them,
// in the order draws_inside/2 gives them.
bool is_output_link(const Term& submodel, const Term& pairs, const Term& arc, Cont k);
bool is_output_link(const Term& submodel, const Term& pairs, const Term& arc);

// extract_nodes/3 (Submodel, Parent, Nodes): each node in turn leaves
// Submodel for Parent.  Fails, changing nothing, at a node that is not a
// direct part of Submodel.
bool extract_nodes(const Term& submodel, const Term& parent, const Term& nodes);

// make_link_spec/3 (Submodel, Pairs, Joined): joins the chains of Pairs,
// one or two pairs at a time (P-M with M-L before a single P-L, the first
// in list order that fits); a section before the border that still leads
// on to other pairs stays until the last of them is joined, so every
// branch of a fan-out joins to the chain's start.  Joined is the list of
// surviving sections; the function nodes of each are sorted out after all
// joins, the last joined first.  Fails, changing nothing, when a join is
// refused or Pairs is no list of pairs.
bool make_link_spec(const Term& submodel, const Term& pairs, const Term& joined);

// scrap_spare_functions/1 (Arc): in the style `sd`, a flow or squirt keeps
// only its best function node: the arcs at the others move to it and the
// others go.  Always succeeds.
bool scrap_spare_functions(const Term& arc);

// pick_best_function/2 (Arc, Function): the first node placed on Arc, in
// the store's order, that has a `value`; failing that the first node
// placed on it.  Fails when none is.
bool pick_best_function(const Term& arc, const Term& function);

}  // namespace eng
