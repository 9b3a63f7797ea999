// Reference numbers of relation links.  A submodel numbers the relation
// links attached to it in its model refinement `references`, a list whose
// entries are local(Arc), for a relation chain that starts or ends at the
// submodel node itself (Arc the section touching it), and ancestor(Index),
// for a link attached to an enclosing submodel (Index its number there).
// A link's reference number is the 0-based position of its entry.
//
// find_reference is the one model-graph query that writes: a missing
// entry is appended through the logged model words, so it enters the
// change log like any edit, and it stays when the caller later fails.
// Entries are never reordered or removed here.
#pragma once

#include "terms/trail.h"

namespace eng {

// find_reference(S, Index, Link): the reference number of Link in the
// submodel S, appending its entry where missing.  First the entries
// found through the enclosing submodels, climbing as long as the
// containers are submodels (ancestor(I), I the link's number one level
// up, each level's entry looked up or appended on the way), then S's own
// entry local(Link): Link a relation that runs from S and whose chain
// starts there (only for a bound Link), or that runs into S and whose
// chain ends there.  With Link unbound, every link found so: those of the
// enclosing submodels first, then the relations whose chains end at S.
// An entry held more than once gives each of its positions.  Fails for
// anything but a submodel, for a link attached nowhere on the way, and
// when S cannot be given the refinement (it is outside the model tree).
bool find_reference(const Term& submodel, const Term& index, const Term& link, Cont k);
bool find_reference(const Term& submodel, const Term& index, const Term& link);  // the first answer, its bindings kept

}  // namespace eng
