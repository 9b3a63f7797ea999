// What a build asks of later folders: the clearing of a model's selection
// (menu commands) and the end of a move (the editing session).  Those
// folders, or their stand-ins, fill the hooks at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// select_all_in/2 (Model, Mode): with the mode `base`, clears the
// selection in Model.  Always succeeds.
extern Hook<void(const Term& model, const Term& mode)> select_all_in;

// finish_move/2 (Model, Flag): ends a move of Model: the pending logged
// changes become one undo step and one autosave record; Flag 1 also marks
// the programs of Model and its enclosing models out of date.
extern Hook<void(const Term& model, const Term& flag)> finish_move;

}  // namespace eng::hooks
