// Coordinate arithmetic for the diagram geometry.  Every operation goes
// through the engine's term arithmetic, so that the type of a result shows
// in command text ("12" against "12.0"): + - * and min/max keep integers,
// / always gives a float, and a zero divisor raises
// evaluation_error(zero_divisor), never an infinity.  A coordinate is a
// number or the negation term -(N) of one; results are plain numbers.
// Nothing here rounds: only the store rounds what it keeps.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng::geometry {

// gnumber/1: X is a number, or the negation term of a number.
bool gnumber(const Term& x);

// The value of a coordinate (or any arithmetic expression) as a number term.
Term value(const Term& x);

Term plus(const Term& a, const Term& b);
Term minus(const Term& a, const Term& b);
Term times(const Term& a, const Term& b);
Term divided(const Term& a, const Term& b);  // real division
Term smaller(const Term& a, const Term& b);
Term larger(const Term& a, const Term& b);
Term square_root(const Term& a);

// Numeric comparison of two evaluated numbers, by value (2 and 2.0 equal).
int numeric_compare(const Term& a, const Term& b);
inline bool below(const Term& a, const Term& b) { return numeric_compare(a, b) < 0; }
inline bool above(const Term& a, const Term& b) { return numeric_compare(a, b) > 0; }
inline bool same_value(const Term& a, const Term& b) { return numeric_compare(a, b) == 0; }

// The elements of a proper list of exactly n elements.
std::optional<std::vector<Term>> elements(const Term& list, std::size_t n);

// The values of a proper list of exactly n coordinates; empty when the list
// has another length or an element is no coordinate.
std::optional<std::vector<Term>> coordinates(const Term& list, std::size_t n);

// [X, Y] and [X1, Y1, X2, Y2] as terms.
Term point(const Term& x, const Term& y);
Term box(const Term& x1, const Term& y1, const Term& x2, const Term& y2);

}  // namespace eng::geometry
