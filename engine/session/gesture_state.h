// The scratch state of the pointer gesture in progress: its points, the
// offsets that carry a pressed box with the pointer, the objects at which
// a link starts and ends or that is being moved, and the parts of a
// drawing not finished yet.  Single-valued getters fail while nothing is
// stored and are tests when given bound arguments; setters replace and
// never fail.
#pragma once

#include "terms/trail.h"

namespace eng {

// original_click_are/2: the window point of the press that began the
// gesture.
void set_original_click(const Term& x, const Term& y);
bool get_original_click(const Term& x, const Term& y);

// start_coords_are/2: the point from which the present drag is measured.
void set_start_coords(const Term& x, const Term& y);
bool get_start_coords(const Term& x, const Term& y);

// current_coords_are/2: the latest point of the gesture.
void set_current_coords(const Term& x, const Term& y);
bool get_current_coords(const Term& x, const Term& y);

// border_offsets_are/4: X - X1, Y - Y1, X2 - X and Y2 - Y for a pressed
// box [X1, Y1, X2, Y2] and the press point (X, Y).
void set_border_offsets(const Term& left, const Term& top, const Term& right, const Term& bottom);
bool get_border_offsets(const Term& left, const Term& top, const Term& right, const Term& bottom);

// line_start_obj_is/1, moving_obj_is/1, line_finish_obj_is/1: the object
// at which a link being drawn starts, the object being moved, the object
// at which a link being drawn ends.
void set_line_start_obj(const Term& object);
bool get_line_start_obj(const Term& object);
void set_moving_obj(const Term& object);
bool get_moving_obj(const Term& object);
void set_line_finish_obj(const Term& object);
bool get_line_finish_obj(const Term& object);

// incomplete/1, any number: the parts of an unfinished drawing (the box of
// a rubber band, a Model - Route pair of a link being drawn).
void add_incomplete(const Term& part);
// get_incomplete/1: each matching part, in the order added.
bool get_incomplete(const Term& part, Cont k);
bool get_incomplete(const Term& part);  // the first answer, its bindings kept
void clear_incomplete();

}  // namespace eng
