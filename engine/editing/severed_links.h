// Severed links: when a section of a link chain is deleted, or the contents
// of a submodel are thrown away, the sections beyond the border lose the
// section they continued or that continued them.  They get a replacement
// end instead: a variable where an influence now starts, a cloud where a
// flow now starts or ends, named after the chain's origin and carrying the
// units the link brought in.  Also the clean-up of nodes an arc leaves
// floating.
#pragma once

#include "terms/term.h"

namespace eng {

// sever_links/2 (Arc, Submodel): at each border Arc meets (its finish end
// first, then its start end; only Submodel's when it is given) the
// sections beyond get a replacement end, then the continuations leading on
// from Arc are removed.  A crossing whose origin has no host, or whose
// source data cannot be read, is passed over.  Arc stays.  Always
// succeeds; nothing for a node.
bool sever_links(const Term& arc, const Term& submodel);

// make_new_end_node/5 (Submodel, Arc, End, Caption, Units): one
// replacement end (variable for the start of an influence, cloud for
// either end of a flow) for the sections that continue Arc (End start) or
// that Arc continues (End finish) across Submodel's border; their End
// moves to it.  A cut at the submodel node gives a new node in the
// submodel's parent; a cut at a positioned border node converts that node
// in place.  When no free place is found for it, the replacement is taken
// back and nothing changes.  Always fails: it is run for its effect.
bool make_new_end_node(const Term& submodel, const Term& arc, const Term& end, const Term& caption,
                       const Term& units);

// swap_pairs/2 (Pairs, Swapped): each Prev-Next becomes Next-Prev, order
// kept.  Fails for anything but a proper list of pairs.
bool swap_pairs(const Term& pairs, const Term& swapped);

// remove_floater/1 (Node): takes Node off the windows and out of the store
// when it is left floating: no arc at it, no host's implicit function node,
// a variable, cloud, border or function node, without min_val and no
// parameter of kind 2.  Succeeds when Node stays or is removed; fails when
// its removal fails (an arc, a node with parts), after taking it off.
bool remove_floater(const Term& node);

}  // namespace eng
