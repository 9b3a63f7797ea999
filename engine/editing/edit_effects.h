// What an edit affects: the elements whose captions, input names or
// equations depend on a component's name, ghost status or presence, so
// that the editors can refresh them; and whether an element can take one
// more link end.  Every relation here only reads the model.  The affects
// relations may give an element more than once; callers treat their
// answers as a set.
#pragma once

#include "terms/trail.h"

namespace eng {

// status_affects/2 (X, Y): the elements that X's name or ghost status
// affects: X's ghosts and the influence sections leaving X, its ghosts or
// (for a line) its implicit function node; for a relation, the last
// sections of the links running between the two related submodels; for a
// submodel, the submodels of the same top-level model whose
// multiplication_spec uses its caption in size/1 or size/2.  Never X.
bool status_affects(const Term& x, const Term& y, Cont k);

// presence_affects/2 (X, Y): the elements that X's presence affects: the
// bases of what status_affects/2 gives and of the hosts that X feeds, the
// hosts an influence leaving a submodel X feeds (also through a ghost
// outside X), the end of a last relation section, the owner of a
// condition; then the origin and end of a ghost link X lies in.
bool presence_affects(const Term& x, const Term& y, Cont k);

// is_top_arc/1 (Arc): Arc starts at an element drawn by itself and ends at
// one or at a function node.
bool is_top_arc(const Term& arc);

// old_cloud/1 (Node): a cloud that some arc starts or ends at.
bool old_cloud(const Term& node);

// connects_ghost_flow/2 (Type, Element): Type is influence and Element is
// a flow or squirt section without its chain's bow tie.
bool connects_ghost_flow(const Term& type, const Term& element);

// start_full/2 (Type, Element): Element cannot start one more link of
// Type: an old cloud, or a section of Type that meets no border at its
// finish (or, for any type but influence, is already continued there).
bool start_full(const Term& type, const Term& element);

// finish_full/2 (Type, Element): Element cannot finish one more link of
// Type: an old cloud, a transfer section an influence may not end at, or
// a section of Type whose chain starts at no parameter or cloud and that
// does not start at a border where it is not yet continued.
bool finish_full(const Term& type, const Term& element);

}  // namespace eng
