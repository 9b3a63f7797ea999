// Identifiers for new nodes and arcs.  The unique-name counters of the
// prefixes node and arc only grow in one run of the engine, so that no
// number is handed out twice: the undo ring and the autosave logs name
// deleted elements by their identifiers.  The store has slots 0 to 65534
// in each table, so one run makes at most 65,535 nodes and 65,535 arcs in
// all; past that an addition is refused whole and the user told why.
#pragma once

#include "terms/trail.h"

namespace eng {

// The first name the unique-name service offers for Kind (the atom node
// or arc) that names a slot of the store and that is_free accepts.  When
// no offer does, nothing is handed out and identifiers_used_up(Kind) is
// raised.
Term fresh_store_identifier(Atom kind, FunctionRef<bool(const Term&)> is_free);

// The error above: identifiers_used_up(Kind).
bool is_identifiers_used_up(const Term& error);

// Tells the user that a change was refused for want of identifiers: the
// warning identifiers_used_up(Kind) (parent top, button ok).
void tell_identifiers_used_up(const Term& kind);

}  // namespace eng
