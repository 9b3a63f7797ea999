// Collecting every answer of a goal into a list, as a sorted set or as a
// bag, with the empty list when the goal has no answer.
#pragma once

#include "terms/trail.h"

namespace eng {

// A goal with several answers: calls k once per answer with that answer's
// bindings in force, and stops when k is satisfied.
using Solutions = FunctionRef<bool(Cont k)>;

// any_setof/3 with every variable of the goal outside the template
// existential: the sorted set (standard order, duplicates removed) of the
// template's instances over all answers, or [] when there is none.
Term any_setof(const Term& tmpl, Solutions goal);

// any_setof/3 with free variables: the answers are grouped by their values
// of Witness (a term holding the goal's free variables), the groups in the
// standard order of those values; per group, Witness is bound to its value
// and Set unified with the group's set, and k asked.  With no answer at all
// Set is unified with [] once.
bool any_setof(const Term& tmpl, const Term& witness, Solutions goal, const Term& set, Cont k);

// mybagof/3: the template's instances over all answers in answer order, or
// [] when there is none.
Term mybagof(const Term& tmpl, Solutions goal);

// mybagof/3 with free variables: only the first group (in the standard
// order of the Witness values) is taken, and Witness is bound to its value.
Term mybagof(const Term& tmpl, const Term& witness, Solutions goal);

}  // namespace eng
