// The goals the front end may call, looked up by name and arity.  Each
// subsystem registers its own entry points at start-up.
#pragma once

#include <functional>
#include <string_view>

#include "terms/term.h"

namespace eng {

// A goal's implementation: given the goal term, succeeds or fails (only the
// first answer of a goal ever counts), or raises an EngineError.
using GoalFn = std::function<bool(const Term& goal)>;

void register_goal(std::string_view name, unsigned arity, GoalFn fn);

// Runs a goal: `true`, `Module >< Goal` (the module is not looked at),
// `(A, B)`, or a registered goal.  An unbound goal raises an instantiation
// error, a number or other non-callable term a type error, and a goal that
// names no registered relation the existence error
// error(existence_error(procedure, Name/Arity), Name/Arity).
bool call_goal(const Term& goal);

}  // namespace eng
