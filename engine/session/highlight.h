// The highlight as the model files read it: which elements are lit at
// which level (0 is the selection), held as lit_obj_is(Element, Level)
// facts.  Stands in for the editing
// session's highlight until that subsystem provides it.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_highlit_obj/2 (Level, Element): each lit_obj_is(Element, Level)
// fact, in the order of storing; with both bound a test.
bool get_highlit_obj(const Term& level, const Term& element, Cont k);
bool get_highlit_obj(const Term& level, const Term& element);  // the first answer, its bindings kept

// forget_highlit_obj/2 (Level, Element): removes Element's highlight
// records at Level; with Level open, at every level, the selection too.
void forget_highlit_obj(const Term& level, const Term& element);

// Start-up: model text writing reads the selection, and deletion forgets
// highlights, through these relations.
void provide_highlight();

}  // namespace eng
