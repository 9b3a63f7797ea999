// Forms of the expression walk that reshape the compile rather than compute
// a value of their own: local bindings, which name an intermediate value
// for the rest of an expression; flatten/1, which makes one loop of a
// population loop and the loops around it; ready/1, which waits for what
// its argument reads; and the trigger magnitude in a trial compile, which
// stands for the magnitude with its units.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// (Name = E, Rest), taken as soon as it has this form: E becomes the
// intermediate make_inter(E, Key), registered in advance so that Rest can
// name it, and Rest gives the value.  Name is a name, the same in square
// brackets (an array of open size) or curly brackets (a list), the trigger
// magnitude (with its dimensions), or a reference (Key its storage name,
// whose units and loops E must fit; a reference without units, as the
// trial compile makes for a local, takes E's before Rest reads it).  A
// plain name takes E's units, an integer constant's as int and a ratio's
// as 1.  Afterwards no
// intermediate of the list may be reused by another expression.  Raises,
// after Rest's errors, wrong_param_units(Name, LocalUnits, EUnits) when
// E's units do not promote to the local's; fails when E's loops do not end
// the reference's.
// flatten(X): X's value with its population loop and every loop outside
// it grouped into one entry; raises no_list_to_flatten(X) when X has no
// population loop; not taken when X fails to compile.
// ready(X): X is not compiled; the value is 1 in int and Extra holds the
// storage name of every reference in X, each once, in the order first met
// from the top down.  trigger_magnitude(''), only in a trial compile
// (phase dummy): the value 1 with the units of the magnitude of Comp and
// one loop per dimension.  Any other form is not taken.
RuleOutcome compile_special_form(const WalkCall& call);

}  // namespace eng
