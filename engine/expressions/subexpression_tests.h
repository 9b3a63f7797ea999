// Small tests the walk asks of an expression before it decides how to
// compile it: does it draw random numbers, does its value change from step
// to step, does it differ per element or per instance, which components
// does it read.  Each has the shape of a rule of the top-down rewriter,
// Test(Extra, Sub, Replacement, Again): it binds Again to 0, leaves
// Replacement unbound and only its yes or no counts.  The name of a term
// is its functor, or the atom itself; an unbound term passes no test.
#pragma once

#include "terms/term.h"

namespace eng {

// random/4: Sub is rand, use_rand or a procedure with a sample/1 fact
// (called or bare).  Extra is not read.
bool random(const Term& extra, const Term& sub, const Term& replacement, const Term& again);

// changeable/4: Sub passes random/4, or its name is time, dt, cur_phase,
// cur_step, last, loses or check_limit.  Only the top name counts.
bool changeable(const Term& extra, const Term& sub, const Term& replacement, const Term& again);

// individuates_elements/4, Extra the intermediates made so far: Sub passes
// random/4, is place_in(_), or is the key of an internal intermediate of
// Extra that has at least one dimension.
bool individuates_elements(const Term& extra, const Term& sub, const Term& replacement, const Term& again);

// individuates_instances/4: Sub passes individuates_elements/4 with the
// same Extra, or is channel_is(_), at_phase(_, _) or index(_).
bool individuates_instances(const Term& extra, const Term& sub, const Term& replacement, const Term& again);

// just_inputs/4, Extra a list of storage names: Sub is a reference
// param(arr(_, Name, _), _, _, _, _) whose Name is in Extra.  An open
// Extra takes every name it lacks at its end, so that a pass over an
// expression collects the names it reads, each once, in order.
bool just_inputs(const Term& extra, const Term& sub, const Term& replacement, const Term& again);

// contains_something/3 (Test, Expr, Extra): some part of Expr, visited
// top down (an accepted part is not entered), passes the test named Test,
// one of the five above.  Another name raises an existence error.
bool contains_something(const Term& test, const Term& expr, const Term& extra);

}  // namespace eng
