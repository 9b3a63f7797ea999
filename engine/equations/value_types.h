// Value types and unit promotion.  The units of an expression are a value
// type (any, boolean, cond_spec, a(Enum), n(Enum), const_int, int,
// const_ratio, the integer 1, uint64_t, real), a physical unit expression,
// or an unbound variable not fixed yet.  Promotion says which units may
// stand where others are wanted; the match of a call's argument units
// against its signature gives the result's units and one scale per
// argument.  Nothing here keeps state; a mismatch is plain failure, and
// the exceptions of the unit algebra pass through.
#pragma once

#include "terms/trail.h"

namespace eng {

// uses_as/2: the direct promotions, in row order (any to boolean, a(_),
// n(_), uint64_t and real; boolean to cond_spec; n(_) to const_int;
// const_int to int and const_ratio; const_ratio and int to 1).  Each a(_)
// and n(_) of an answer carries a fresh Enum.
bool uses_as(const Term& from, const Term& to, Cont k);

// promote_unit/2: From may be used where To is wanted.  First From itself,
// then depth first through each direct promotion; a type reachable by two
// paths is answered twice.  With From unbound the first answer binds it to
// To and later ones to the left side of each row from which To is reached.
bool promote_unit(const Term& from, const Term& to, Cont k);
// Its first answer; the bindings of that answer stay.
bool promote_unit(const Term& from, const Term& to);

// value/1: int, boolean, a(_) and real, in this order: the range of the
// type variables of signatures, and the order in which a common type of
// several values is searched.
bool value(const Term& type, Cont k);

// promote_arg/4: the units of one argument fit the parameter type Wanted.
// Shared is the unit shared by the call's real arguments (unbound until an
// argument fixes it) and Scale the factor that takes the argument's value
// into Shared (the integer 1 when none is needed; a caller that accepts no
// conversion passes 1).  Unbound argument units are joined to Shared and
// fit at once.  Otherwise each promotion of the units is tried in order
// (for any, a wildcard first): as a real when Wanted is real or unbound,
// converted into Shared or fixing it, which ends the search; else by
// unifying with Wanted.
bool promote_arg(const Term& arg_units, const Term& wanted, const Term& shared, const Term& scale, Cont k);
// Its first answer; the bindings of that answer stay.
bool promote_arg(const Term& arg_units, const Term& wanted, const Term& shared, const Term& scale);

// physical_if_defined/3: the units of a call's result.  A real result (an
// unbound result type becomes real) has the shared unit when one was
// fixed, else 1; a bound ResultUnits also holds when it is 1 or real.  Any
// other result type is its own units.
bool physical_if_defined(const Term& result_type, const Term& shared, const Term& result_units);

// try_units/5: the match of a whole call.  Each argument, left to right, is
// committed to its first fit against its parameter type, all of them
// sharing one unit; the lists must be equally long.  Gives the result's
// units and one scale per argument.  A failed match leaves every term as
// it was.
bool try_units(const Term& result_type, const Term& arg_types, const Term& arg_units, const Term& result_units,
               const Term& scales);

// describes_unit/2: Units fit a parameter descriptor of a fragment
// function.  all fits everything; otherwise one answer per promotion of
// Units equal to Descriptor or, for ordinal, equal to boolean, a(_), n(_)
// or int (in this order).
bool describes_unit(const Term& descriptor, const Term& units, Cont k);
// Its first answer; the bindings of that answer stay.
bool describes_unit(const Term& descriptor, const Term& units);

}  // namespace eng
