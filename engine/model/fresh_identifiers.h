// Identifiers for new nodes and arcs.  An identifier that named an
// element once in this run of the engine is never given to another one:
// every undo ring and autosave log names elements, deleted ones too, by
// their identifiers, and the undo, redo or restore of one model puts its
// own elements back under them.  So the unique-name counters of the
// prefixes node and arc only grow, and a fresh identifier also passes over
// those that loads kept from their files.  The store has slots 0 to 65534
// in each table, so one run makes at most 65,535 nodes and 65,535 arcs in
// all; past that an addition is refused whole and the user told why.
#pragma once

#include "terms/trail.h"

namespace eng {

// Whether an element of this run (since the store was last emptied) ever
// had the identifier: a node or an arc of its slot was made.
bool identifier_ever_used(Atom id);

// The first name the unique-name service offers for Kind (the atom node
// or arc) that names a slot of the store, that no element ever had and
// that is_free accepts.  When no offer does, nothing is handed out and
// identifiers_used_up(Kind) is raised.
Term fresh_store_identifier(Atom kind, FunctionRef<bool(const Term&)> is_free);

// The error above: identifiers_used_up(Kind).
bool is_identifiers_used_up(const Term& error);

// Tells the user that a change was refused for want of identifiers: the
// warning identifiers_used_up(Kind) (parent top, button ok).
void tell_identifiers_used_up(const Term& kind);

}  // namespace eng
