// The value of a state: it keeps its previous value until the event of
// one of its rules happens, and then takes that rule's value.
#pragma once

#include "terms/term.h"

namespace eng {

// choosify/4 (Rules, Ignored, Value, Initial): Rules one on(V, Event) or
// several joined by commas.  Each rule, the first outermost, gives one
// level choose(happens(S), V, Rest), S the event summed over all its
// dimensions (sum_over_dims/3 keeping []); the innermost Rest is prev(0).
// A rule whose event is the atom reset... adds no level: its V is the
// initial value, left unbound without such a rule.  Fails, binding
// nothing, for any other form of rules or event, and for reset rules
// whose values do not unify.  The second argument is not read.
bool choosify(const Term& rules, const Term& ignored, const Term& value, const Term& initial);

}  // namespace eng
