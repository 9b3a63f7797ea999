// What in the session could still bring an element back under its
// identifier, or take a new element for the old one: the steps Undo and
// Redo can reach in the ring of each open top-level model, the pairs of
// each session replay that runs, those of a restore or replay under way,
// and the model each window shows (a window left open on a submodel that
// an Undo took away must never come to show, and step, whatever element
// would next bear that identifier).  The store asks through its hook
// (fresh_identifiers.h) when it renews its marks or a load decides
// whether to keep a file's identifiers; a step dropped from a ring, a ring
// started afresh and a closed model's ring hold nothing from then on.
#pragma once

#include <optional>

#include "model/fresh_identifiers.h"

namespace eng {

// Adds the identifiers those hold to `held`, the ring of `restarting` left
// out.
void hold_session_identifiers(HeldIdentifiers& held, const std::optional<Atom>& restarting);

// Start-up: fills the store's hook with hold_session_identifiers.
void provide_identifier_holders();

}  // namespace eng
