// The canvas description of a model, which the front end writes beside the
// model text and loads back into a window, the fill images that travel
// with a model folder, and the date the engine stamps on what it writes.
#pragma once

#include "terms/term.h"

namespace eng {

// inject_graphics/2: InjectGraphics <win> {<file>}.
bool inject_graphics(const Term& window, const Term& file);

// translate_canvas_pl_names/2: one "TransCnvNames <win> <old> <new>" per
// Old-New pair of Mapping, ordered so that no item takes a name that a
// pending rename has still to move away from: a chain of renames goes from
// its far end back, and a pair that renames an identifier to itself sends
// nothing.  Renames that form a cycle go through a temporary name: the
// item that blocks the cycle is moved aside to it, the others follow, then
// the item takes its own new name.  False, with nothing sent, when Mapping is not a proper list
// of pairs.  A front-end error stops it; the renames sent stay done.
bool translate_canvas_pl_names(const Term& window, const Term& mapping);

// save_canvas/4: WriteDesc <win> {<file>} {<date>} <depths...>; false,
// with nothing sent, when Depths is not a proper list.
bool save_canvas(const Term& window, const Term& file, const Term& depths, const Term& date);

// shift_images/3: ShiftImages {<folder>} <direction> <images...>, the folder
// windowized; false, with nothing sent, when Images is not a proper list.
bool shift_images(const Term& folder, const Term& images, const Term& direction);

// date_is/1: the front end's "clock format [clock seconds] -gmt true",
// name-converted.
Term date_is();

}  // namespace eng
