// The Edit menu's commands that change or inspect the diagram: the add
// entries, reroute, snap, delete, the selection commands, properties and
// the flips.  All but the flips act on the Edit-menu target recorded when
// the menu was last asked for (get_edit_model/3), whatever window the
// command names.  Each command is one function; the menu's dispatch table
// calls them.  A command ends at a failing step and keeps what it did.
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {

// get_edit_model/3 (Window, Model, Point): the recorded target
// menu_submodel_is(Model, Point) while its model still exists; else the
// model Window shows, Point left unbound.  Fails with neither.
bool get_edit_model(const Term& window, const Term& model, const Term& point);

// Edit > a component class (a class of sort box or line): the press at
// the recorded press point replayed with that class to add, on the target
// element or in the innermost open submodel under the point, then the
// release; a link class or a submodel stays the class to add for the next
// press.  The editing mode does not change.  False for any other item; an
// entry that adds nothing (no recorded press, or a press or release that
// fails) leaves no class to add behind.
bool edit_add_component(const Term& window, const Term& item);

// Edit > reroute: progress pl_action [caption of reroute]; the doomed
// lines drawn inside the target model re-routed, the move closed (flag 0)
// and lines still being drawn taken away.
bool edit_reroute(const Term& window);

// Edit > snap: the doomed components of the target model snapped to the
// preference pitch, then reroute; the recorded pitch is in force again
// afterwards.  Nothing at all happens before the first press records one.
bool edit_snap(const Term& window);

// Edit > delete: progress pl_action [caption of delete]; what is doomed in
// the target model deleted and the move closed (flag 1).
bool edit_delete(const Term& window);

// What is doomed in Model deleted (delete_net/1) and the move closed with
// flag 1, as Edit > delete and cut do.  A move end that raises (the front
// end's AlterModel) or runs out of memory takes the deletion back, as a
// deletion that raises takes itself back (finish_own_move): what waited
// for the next move end before it stays pending, the windows of Model's
// top-level model are drawn again, and the error goes on.  False,
// changing nothing, when nothing is doomed.
bool delete_as_one_move(const Term& model);

// Edit > selall, unselall, invsel: progress pl_selall, pl_unselall or
// pl_invsel; the selection of the target model set, cleared or inverted.
bool edit_select_all(const Term& window);
bool edit_deselect_all(const Term& window);
bool edit_invert_selection(const Term& window);

// Edit > properties: the target element, or after a press on empty canvas
// (or with no target) the first selected box inside the model, else the
// first line at level 1, else the model: the submodel dialog for a
// submodel, else what a double click on it opens.
bool edit_properties(const Term& window);

// Edit > flip_h, flip_v: the contents of the window's own model mirrored,
// its links made to follow, its windows redrawn and the move closed
// (flag 0).  False for any other direction.
bool edit_flip(const Term& window, const Term& direction);

}  // namespace eng
