// Menu abilities: which menu items the windows of a model offer.  The
// session sets Save, Undo and Redo through the hook; the drawing fills it.
// Until the drawing provides its own, the stand-in here fills it.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// update_ability/5 (Model, Item, Menu, Label, Value): sends UpdateAbility
// with the window, Item, Menu, Label and Value to every window that shows
// Model or a model that contains it (Value 1 enables the item, 0 greys
// it).  Succeeds also when no window shows it.
extern Hook<void(const Term& model, const Term& item, const Term& menu, const Term& label, const Term& value)>
    update_ability;

}  // namespace eng::hooks

namespace eng {

// The stand-in: the windows are taken model by model, Model first and
// then each model that contains it outward, each model's windows in the
// order the session recorded them.
void update_ability_stand_in(const Term& model, const Term& item, const Term& menu, const Term& label,
                             const Term& value);

// Start-up: fills the hook with the stand-in.
void provide_update_ability_stand_in();

}  // namespace eng
