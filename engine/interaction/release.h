// The release of the pointer button: what the press left behind is
// cleared, then a rubber band in select mode becomes a selection, a press
// that chose the start of a two-step addition switches the gesture to
// targetting, and every other release is completed by unclick_obj/0.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// unclick/0: forgets every clicked_obj_is/1, menu_submodel_will_be/3 and
// currently_moving_set/1 fact and takes the tag /moving/ off every item of
// every window that shows a model; then, while the current window shows a
// model, mode select in phase rubberband completes the band and phase
// action_choice the start choice; any other release goes to
// unclick_obj/0.  Fails when no row applies or a completion fails.  A
// release that fails or raises first takes back what its gesture changed
// since its press (gesture_changes.h; since the release began when no
// press began the gesture) and, when that was anything, draws the windows
// that show the current window's top-level model again (every window that
// shows a model when no window shows one), so that the gesture leaves the
// model, its undo ring and its autosave log as they were; what was
// pending before the press stays pending for the next move end.
bool unclick();

// A release the front end sent that memory kept from beginning (its goal
// not taken in, or refused before unclick/0 began): the gesture its press
// began is withdrawn as a release that raised withdraws it, its changes
// taken back, and its marks go too (the moving set, the quick-drag mark,
// the /moving/ tags, the outline, the phase), so that no window goes on
// drawing a drag or an outline the model does not hold and the next press
// starts afresh.  The windows of its model are drawn again from the model.
// Nothing when no gesture waits for its release.  Never raises.
void withdraw_lost_release() noexcept;

// The rubber-band completion: the pending outline, normalised, is the
// band; a band wider plus higher than 2 selects through select_bagged/3
// in the current node; then the selection entries of Model are sent, the
// outline is removed from the current window and the phase is peruse.
// Fails, when there is no pending outline, after the facts are cleared.
bool complete_rubber_band(const Term& model);

// The start choice: default cursor crosshair, Save 0, Undo 1 and Redo 0
// for Model, phase targetting.
bool complete_start_choice(const Term& model);

// [min X, min Y, max X, max Y] of an outline's two corners, its numbers
// kept as they are; empty unless the outline is four numbers.
std::optional<Term> ordered_outline(const Term& outline);

// update_runnable/1 (Model): finish_move(Model, 1).
bool update_runnable(const Term& model);

// select_bagged/3 (Band, Node, From): selects each component drawn
// directly in Node whose form overlaps Band strictly, a submodel other
// than From after the band has been applied inside it (in its frame,
// From `up`); unless From is `up`, a band that does not lie strictly
// inside Node's internal_extent is applied again in the model holding
// Node, in that model's frame, From = Node.  The climb ends at a
// top-level model: other top-level models are never entered.
void select_bagged(const Term& band, const Term& node, const Term& from);

}  // namespace eng
