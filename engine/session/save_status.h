// The save status of each model, the fact save_status_of(Model, Status):
// `safe` (nothing to save) or `risky` (changes since the model was last
// saved or opened).  At most one per model; a model without one has no
// status.
#pragma once

#include "terms/term.h"

namespace eng {

// set_save_status/2 (Model, Status): replaces Model's status.
void set_save_status(const Term& model, const Term& status);

// A model that goes has no status.
void forget_save_status(const Term& model);

// get_save_status/2 (Model, Status): Model's status; fails when it has none.
bool get_save_status(const Term& model, const Term& status);

}  // namespace eng
