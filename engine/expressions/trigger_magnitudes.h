// The units of an event's trigger magnitude.  The magnitude carries
// whatever the triggering events carried, so its units are read from the
// discrete input links that feed the component: all of them must be of
// one kind of value, and their array sizes merge into one size list.
#pragma once

#include "terms/term.h"
#include "terms/trail.h"

namespace eng {

// units_for_evt_antecedents/2 (Component, Units): in turn, for Component
// and each node containing it (innermost first) whose class is function,
// the use type of each of its discrete input links, in link order, with
// physical units removed where Component's equations carry none.  Fails
// when there is none.
bool units_for_evt_antecedents(const Term& component, const Term& units, Cont k);

// units_for_trigger_mag/2 (Component, Units - Dims): the value type or
// unit shared by every triggering use type (boolean read as int) and the
// merged sizes after the last variable-size dimension, outermost first.
// Raises no_triggering_events(Caption) when Component has no discrete
// input and mixed_trigger_units(Caption, Set) when the use types share no
// kind of value, Set the distinct use types in standard order.  Fails
// when two size lists disagree on their common length, or when the answer
// does not unify with the second argument.
bool units_for_trigger_mag(const Term& component, const Term& units_dims);

}  // namespace eng
