// Small relations about sizes and array types.
#pragma once

#include <cstdint>
#include <optional>

#include "terms/trail.h"

namespace eng {

// can_build_with/1 (Term): Term is a number, size/1 or size/2.
bool can_build_with(const Term& term);

// work_out/3 (Operator, Arguments, Result): for == only: 0 when Arguments
// is [A, B], two numbers of different value, else 1.  Empty for any other
// operator.
std::optional<Term> work_out(const Term& op, const Term& arguments);

// integer_between/3 (Low, High, X): Low, Low + 1, ..., High - 1 in turn;
// none when Low is not below High.  Raises a type error when Low or High
// is no integer.
bool integer_between(const Term& low, const Term& high, const Term& x, Cont k);

// get_array_nesting/2 (Type, Depth): the number of array/2 and list/1
// layers around Type's base.
int64_t get_array_nesting(const Term& type);

}  // namespace eng
