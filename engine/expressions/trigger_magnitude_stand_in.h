// The units of an event's trigger magnitude, read from the discrete inputs
// that trigger it.  A thin version until the expression compiler's own
// reading of trigger magnitudes is built: it reads the use type of each
// discrete input link and nothing else.
#pragma once

#include "terms/term.h"

namespace eng {

// units_for_trigger_mag/2 (Event, Units - Dims): the base units and the
// array sizes (outermost first) of the use type shared by every discrete
// input of Event, boolean read as int.  Raises
// no_triggering_events(Caption) when Event has no discrete input and
// mixed_trigger_units(Caption, Units) when two inputs differ, Units the
// distinct units - dims pairs in link order.  Fails only when the answer
// does not unify with the second argument.
bool units_for_trigger_mag(const Term& event, const Term& units_dims);

}  // namespace eng
