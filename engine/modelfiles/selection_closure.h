// The selection closure of a selection save: which elements go into model
// text along with the selected ones.  A selected element goes unless it is
// an arc that would leave one of its drawn ends behind; a container goes
// when something inside it goes; an element that is not drawn by itself
// (an implicit function node, the influence from it to its host) goes with
// what it is tied to; whatever a function node contains goes with it.
//
// Each question (one call of go_with or connects_leaver) looks at every
// element at most once: an element met again while its own answer is
// still being sought counts as not going, so the rules, which lead both up
// to containers and down to parts, always end.
#pragma once

#include "terms/term.h"

namespace eng {

// go_with/1 (Element): Element goes with the selection (highlight level 0).
bool go_with(const Term& element);

// go_with/2 (Element, Selection): always for the selection flag `no` (a
// whole save), as go_with/1 for `yes`; never for any other flag.
bool go_with(const Term& element, const Term& selection);

// connects_leaver/1 (Arc): an end of the arc that is drawn by itself does
// not go: its from-node, or the host of its to-node.  An arc whose to-node
// is a function node without a host connects no leaver.
bool connects_leaver(const Term& arc);

}  // namespace eng
