// Putting stored change lists into effect, forward (the entries as
// recorded) or in reverse (undone), without entering anything in the
// change log: undo and redo enact a ring slot, a restore enacts each
// record it reads back.  Every retraction comes before every assertion;
// the facts about an element are retracted before its is_node/is_arc fact
// and asserted after it.  An action that fails is passed over.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// exist_pred/1: true for is_node(_) and is_arc(_).
bool exist_pred(const Term& fact);

// enact_list/2 (Entries, Direction): Direction `forward` or `reverse`
// (anything else enacts nothing); entries other than add(F) and remove(F)
// are ignored.  Never fails.
void enact_list(const std::vector<Term>& entries, const Term& direction);
void enact_list(const Term& entries, const Term& direction);  // a term that is no list enacts nothing

// enact_changes/3 (Model, Slot, Direction): the slot's entries, sorted in
// the standard order without duplicates, enacted.  Never fails.
void enact_changes(const Term& model, const Term& slot, const Term& direction);

}  // namespace eng
