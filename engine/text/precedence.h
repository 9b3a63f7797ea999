// The operator-priority probe: the lowest priority that the writer must
// bracket as the left operand of an operator, found by writing probe terms.
#pragma once

#include "terms/atom.h"

namespace eng {

// get_precedence/2: for an infix operator of priority Q, Q + 1 when it is
// yfx (at most 1200) and Q when it is xfx or xfy; 1 for an atom that is no
// infix operator.  Leaves the probe operator `tight` at the priority of its
// last probe.
int get_precedence(Atom op);

// home_on_prec/4: bisection between a priority at which the probe fails
// (low) and one at which it succeeds (high); low and high are not probed.
int home_on_prec(Atom op, int low, int high);

// precedence_lower_than/2: declares `tight` as yfx with the priority and
// tells whether the plain writer brackets tight(a, b) as Op's left operand.
bool precedence_lower_than(Atom op, int priority);

}  // namespace eng
