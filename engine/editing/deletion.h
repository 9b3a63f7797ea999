// Deletion: taking components and links out of the model store.  The
// verbs change the model only through the logged model vocabulary; they do
// not undraw what they remove (the editors take it off the windows first),
// but they close the windows that show a removed model.
#pragma once

#include "terms/term.h"

namespace eng {

// do_delete/1 (Element): the element's implicit function node, its ghost
// tie and, for an arc meeting a submodel border, the chains cut there
// (replacement ends), then fast_delete/1.  All or nothing: when the element
// cannot be deleted the store and the change log are as they were.
bool do_delete(const Term& element);

// fast_delete/1 (Element): removes a node of a model level that has no
// parts, or an arc (the continuations into it, the arc whole, then its end
// nodes when left floating), with its implicit function node; the windows
// that show the element are closed.  Fails, changing neither the store nor
// the change log, for a node that still has parts and for anything that is
// neither such a node nor an arc; the windows that show it are still
// closed.
bool fast_delete(const Term& element);

// superfast_delete/1 (Element): removes everything inside Element, depth
// first: its direct parts, then the parts of the arcs that start at it,
// then of those that end at it, each emptied before it is removed and its
// windows closed; a part that cannot be removed stays.  Element stays;
// its highlights are forgotten.  Always succeeds.
bool superfast_delete(const Term& element);

// delete_implicit_node/1 (Component): for each implicit function node of
// Component: its ghost tie, its contents, the node itself with every arc
// at it.  Always succeeds.
bool delete_implicit_node(const Term& component);

// The arc removal of fast_delete/1 with the floating-end clean-up sparing
// one node (the ends of a ghost tie being cut stay in the model).
bool fast_delete_arc_sparing(const Term& arc, const Term& spared_from, const Term& spared_to);

}  // namespace eng
