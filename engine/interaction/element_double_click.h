// A double click on a diagram element opens what belongs to it: a window
// of its own for a submodel, the relation dialog of a role arrow or an
// influence, the text dialog of a text box, or the equation dialog of
// anything that carries an equation.  What the user accepts is stored,
// redrawn and closed as one undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// doubleclick_on/1 (Object): the first of four branches whose test holds:
//  1. a submodel: any caption being edited is committed (a refused caption
//     fails), and a new window shows the submodel with the current window's
//     nine display depths, drawn and made current; the model is not changed;
//  2. a relation or influence whose chain has exactly one name host (an
//     influence also needs a role pair): the relation dialog for the name
//     host, its keys (exclusive and can_lookup, or use_sofar with one row per
//     role pair when there are two or more) and comment; on OK the settings
//     are stored (the role rows as suppressed_roles and enabled_roles, both
//     removed when empty), can_lookup 1 makes the relation the first role,
//     the chain is redisplayed and the move finished;
//  3. a text box: the text dialog with its caption_offset ([100, 0] when it
//     has none); on OK the offset is replaced, on cancel kept;
//  4. a component or link of sort has_function (a ghost through its base):
//     the equation dialog of its equation holder, then the colour spread
//     from the base, with `dims` when the holder's parameter kind or units
//     changed and `none` otherwise, and the move finished.
// Fails with no current window, for an element without a kind, when no
// branch applies, and when a step of the taken branch fails; a cancelled
// dialog succeeds.  Nothing stored before a failure is taken back.
bool doubleclick_on(const Term& object);

// role_ref_to_msg/2 (Holder-Reference, Label): without_role for reference
// none; the location name for a code from -1 to -4; [with_role, Caption]
// for a reference 0 or above, Caption the holder's.  Fails otherwise.
bool role_ref_to_msg(const Term& pair, const Term& label);

// role_ref_to_stat/4 (Holder-Reference, Suppressed, Enabled, Status).
// Forward, with the lists given: a negative code is on (1) only when in
// Enabled, any other reference only when not in Suppressed.  Backward,
// with Status 0 or 1 and the lists open-ended: a negative code switched on
// joins Enabled, any other reference switched off joins Suppressed, each
// at the end unless there already.
bool role_ref_to_stat(const Term& pair, const Term& suppressed, const Term& enabled, const Term& status);

// get_refinement_or_0/4 (Element, Level, Key, Value): the attribute, or 0
// when the element has none.
bool get_refinement_or_0(const Term& element, const Term& level, const Term& key, const Term& value);

}  // namespace eng
