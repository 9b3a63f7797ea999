// A submodel's own properties: how it is multiplied, its enumerated types,
// the scale of its contents, fill colour and image, time step, units,
// separate build, external code, hidden contents, description and comment,
// all set in the submodel dialog and stored as one undo step.
#pragma once

#include "terms/term.h"

namespace eng {

// set_properties/2 (Window, Submodel): the submodel dialog over Window;
// what was accepted is stored and the move closed (flag 1).  Succeeds when
// the dialog is cancelled (nothing changes) or the changes are stored.
// Fails before any change when the dialog's values or reply are not
// seventeen; fails at the multiplication step, keeping what was stored
// before it and closing no move, for an unknown multiplication type or an
// interpretation that does not read.  A dimension that does not read or
// resolve, or a size 0 or 1, is reported and keeps the old
// multiplication_spec; the rest is stored.
bool set_properties(const Term& window, const Term& submodel);

// change_enum_type/2 (Submodel, Text): Text a Tcl list of a type name and
// its new members; the first enumerated type of that name gets those
// members and the move is closed (flag 1).  Fails, changing nothing, for
// an empty text, a submodel without enum_types, or no type of that name.
bool change_enum_type(const Term& submodel, const Term& text);

// separate_type_from_mems/2 (List, Pair): [Type | Members] and
// Type-Members, either way round.
bool separate_type_from_mems(const Term& list, const Term& pair);

// Start-up: the entry goal tk_change_enum_type/2 reaches change_enum_type/2
// through its hook.
void provide_submodel_properties();

}  // namespace eng
