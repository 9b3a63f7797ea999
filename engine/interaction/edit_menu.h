// The Edit menu and the context menu act on the place pressed.  A press
// records its context for its window; just before the front end shows the
// menu, bar_edit_menu/1 makes that context (or the window's model) the one
// the menu commands and the context search use, and enables or greys each
// entry for it.
#pragma once

#include "terms/trail.h"

namespace eng {

// menu_submodel_will_be/3 (Window, Model, Target): the context of the
// latest press in Window, at most one per window: the model or submodel
// pressed in, and the object pressed or the snapped point [X, Y].  Each
// matching fact, in the order recorded.
bool menu_submodel_will_be(const Term& window, const Term& model, const Term& target, Cont k);

// adjust_edit_menu/3 (Window, Model, Target): replaces Window's recorded
// context.  Always succeeds.
void adjust_edit_menu(const Term& window, const Term& model, const Term& target);

// menu_submodel_is/2 (Model, Target): the context of the Edit menu shown
// last, one for the whole engine.
bool menu_submodel_is(const Term& model, const Term& target, Cont k);
bool menu_submodel_is(const Term& model, const Term& target);  // the first answer, its bindings kept

// bar_edit_menu/1 (Window): the context is Window's recorded one, else the
// model Window shows as both Model and Target; it replaces
// menu_submodel_is/2.  When Window does not show Model the selection
// entries are set for Model (set_selection_abilities/1).  Then thirteen
// UpdateAbility entries, Item `none`, in this order: edit.add Flow (a
// point, or a flow may start at Target), Influence and {Role arrow} (that
// link may start at Target), edit {Add/change component} (Target is not
// Model), edit Paste (clipboard.pl is in the preferences folder; the one
// entry sent through Model), edit.add Compartment (Target is a cloud or a
// point), then Variable, Submodel, State, Event, Squirt, {Membership
// control} and {Text box} (Target is a point); all but Paste through the
// window's model.  Fails when Window shows no model, after the context has
// been stored.
bool bar_edit_menu(const Term& window);

}  // namespace eng
