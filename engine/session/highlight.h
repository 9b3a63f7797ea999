// The highlights of the editing session: which objects (nodes and arcs)
// are lit with which kind (0 select, 1 highlight, 2 target, 3 affect), as
// lit_obj_is(Object, Kind) facts.  An object holds one kind at a time.
// The operations take the kind first.
#pragma once

#include "terms/trail.h"

namespace eng {

// set_highlit_obj/2 (Kind, Object): forgets Object's highlight, whatever
// its kind, then lights it with Kind after every other highlight.
void set_highlit_obj(const Term& kind, const Term& object);

// get_highlit_obj/2 (Kind, Object): each matching highlight, in the order
// set; with both bound a test.
bool get_highlit_obj(const Term& kind, const Term& object, Cont k);
bool get_highlit_obj(const Term& kind, const Term& object);  // the first answer, its bindings kept

// forget_highlit_obj/2 (Kind, Object): removes every matching highlight;
// an unbound argument matches anything.  Always succeeds.
void forget_highlit_obj(const Term& kind, const Term& object);

// Start-up: model text writing reads the selection, and deletion forgets
// highlights, through their hooks.
void provide_highlight();

}  // namespace eng
