// The compass grid of a box [L, T, R, B]: three rows from top (T) to
// bottom (B), three columns from left (L) to right (R), each cell a compass
// point with its coordinates (nw, n, ne / w, c, e / sw, s, se; the middle
// coordinates as floats); and the quarter-half-quarter slices of an
// interval by which a point picks its cell.
#pragma once

#include "terms/trail.h"

namespace eng {

// map/6 (Box, Compass, Row, Column, X, Y): the cell of the grid whose
// compass point, row, column and coordinates these are.  With Compass, or
// Row and Column, given there is one answer; with neither, the nine cells
// in turn, row by row.  Fails for a malformed box.
bool map(const Term& box, const Term& compass, const Term& row, const Term& column, const Term& x, const Term& y,
         Cont k);
bool map(const Term& box, const Term& compass, const Term& row, const Term& column, const Term& x,
         const Term& y);  // the first answer, its bindings kept

// slice/4 (Value, Low, High, Index): 1 when Value lies below the first
// quarter point of [Low, High], 2 below the third, else 3; a value exactly
// at a quarter point falls in the higher slice.  Fails for anything but
// numbers.
bool slice(const Term& value, const Term& low, const Term& high, const Term& index);

}  // namespace eng
