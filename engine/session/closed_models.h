// Top-level models whose windows the front end closes.  A model handed to
// the front end to close goes whatever happens on the way: once the front
// end may have closed its window, a removal that runs out of memory leaves
// the model set aside, its removal owed (support/owed_work.h), and what is
// left of it goes as the goal ends with room, or before the next goal from
// the front end acts on the models.  Until then the model keeps its log: a
// model's log goes only once the model is gone.
#pragma once

#include "terms/term.h"

namespace eng {

// The room to note one more model, taken before its removal begins.
void make_room_to_set_aside();

// Model goes to the front end to be closed: noted, not yet set aside.
// Takes its room first.
void hand_over_model(const Term& model);

// set_aside_closed_model/1 (Model): Model is to go, whatever its removal
// meets; noted with the room taken before (make_room_to_set_aside), and
// its removal owed, so it asks for no memory and never raises.
void set_aside_closed_model(const Term& model) noexcept;

// Model is no longer noted (gone, or kept after all), nor its removal owed.
void forget_closed_model(const Term& model) noexcept;

// Whether Model is noted, handed over or set aside.
bool is_closed_model(const Term& model);

// finish_closed_model/1 (Model): what is left of a top-level model whose
// window is closed goes, the model gone before its log: its session
// replay ends, its contents and node leave the store with no undo step
// and the windows that show them close, its ring is forgotten and, last,
// its log deleted; then Model is no longer noted.  Raises where memory
// runs short, Model staying set aside.
void finish_closed_model(const Term& model);

// Start-up: fills the finisher of the removals owed: for a model set
// aside (or each of them), its runs and helpers ended and
// finish_closed_model/1.
void provide_closed_models();

}  // namespace eng
