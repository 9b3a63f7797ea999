// What an insertion does to the material it brings: its captions made
// unique against those the target model already shows, its geometry moved
// by the offset found for it, and the ghosts that a cut or copy left
// without their base tied again to a base in the target's top-level model.
#pragma once

#include "terms/trail.h"

namespace eng {

// list_captions/2 (Model, Captions): the sorted captions of the
// components Model draws itself that appear and are no ghosts, as a list
// with an open tail.  Fails when there are none.
bool list_captions(const Term& model, const Term& captions);

// retitle_duplicate/2 (Component, Captions): a component that appears
// and has a caption keeps it when it is not in Captions, else takes the
// caption followed by "_0", "_1" ..., the first not in Captions, as its
// name (change_name/2); the caption kept or taken joins the open tail of
// Captions.  Anything else is left alone.  Always succeeds.
bool retitle_duplicate(const Term& component, const Term& captions);

// adjust_posn/2 (Component, [Dx, Dy, Sx, Sy]): the component's
// bounding_box and centre mapped through the translation (translate/3),
// as logged changes; its drawing area, and the attributes kept relative
// to its ends or its box, stay.  Always succeeds.
bool adjust_posn(const Term& component, const Term& translation);

// lost_ghost_in_seln/2 (Element, Base): a ghost (or a section carrying a
// bow tie) of the material that a cut or copy took, whose base it left
// behind.  Recorded by cut and copy; read by every insertion after it.
bool lost_ghost_in_seln(const Term& element, const Term& base, Cont k);

// relink_ghosts/2 (TopModel, Mapping): for each Old-New pair in order and
// each lost_ghost_in_seln(Old, Base) with Base inside TopModel, New
// becomes a ghost of Base again (make_ghost/3) and is drawn again.  A pair
// whose tie cannot be made is passed over.  Always succeeds.
bool relink_ghosts(const Term& top, const Term& mapping);

}  // namespace eng
