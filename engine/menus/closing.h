// Closing windows, emptying models and quitting: the save question before
// unsaved work is thrown away, the hand-over of doomed windows to the front
// end, and the end of the engine process.
#pragma once

#include "terms/term.h"

namespace eng {

// check_deletable/2 (Window, Model): true when Model has no component or
// is saved; else asks the save question (ok_to_delete/2).
bool check_deletable(const Term& window, const Term& model);

// ok_to_delete/2 (Window, Model): the question abandon(DefaultName,
// Caption) with the buttons abandon, cancel and save.  `abandon` succeeds,
// `save` saves the model (do_save in mode false) and succeeds when that
// does, anything else fails.
bool ok_to_delete(const Term& window, const Term& model);

// off_window/2 (Window, Flag): closes Window.  The window of a top-level
// model is closed only after the save question: with Flag 1 by the engine
// (its runs, helpers and autosave log ended first), otherwise handed to
// the front end with CertainDeathNode.  Once the question is answered the
// engine's close cannot fail: it is for the quit, which ends the engine
// whatever the close met, and the model's log goes last.  A submodel's window closes without
// a question.  Fails when Window shows no model or the question is
// cancelled.
bool off_window(const Term& window, const Term& flag);

// not_last_toplevel/1 (Window): some other window shows a top-level model.
bool not_last_toplevel(const Term& window);

// kill_everything/1 (Model): quits, one top-level window a round (the one
// that shows Model first, then any): all but the last are handed over, the
// last is closed by the engine, then exit_vorela is sent and the process
// ends with status 0, the goal unanswered; once the last save question is
// answered, the process ends whatever memory meets.  A Model that no top-level
// window shows counts as unbound, so no unsaved model is left unasked.
// Fails, leaving the windows of earlier rounds closed, when a save
// question is cancelled.
bool kill_everything(const Term& model);

// certain_death_node/1 (Window): removes Window's model without asking,
// leaving no undo step; fails when Window shows no model.  A top-level
// model goes whatever its removal meets, since the front end closes its
// window: where memory runs short, what is left of it goes as the goal
// ends (closed_models.h), its log last.
bool certain_death_node(const Term& window);

// remove_model/2 (Window, Model): empties Model and has the front end
// remove its folder under the temporary folder.  A top-level model keeps
// its node, caption and autosave log (a model's log goes only once the
// model is gone); a session replayed into it ends, its file closed, and
// its runs and helpers end.  A submodel's border links end on new ends
// outside.
bool remove_model(const Term& window, const Term& model);

// close_exec/1 (Model): the end of a session replayed into Model (its file
// closed), ScrubRun, DestroyHelpers and the autosave log's deletion.
bool close_exec(const Term& model);

// cutoff/1 (Model): severs every link that crosses Model's border.  Always
// fails, after doing its work.
bool cutoff(const Term& model);

// change_size/2 (Model, Kind): redraws every element of Model drawn as
// Kind (and, for `submodel`, every border node) with its links.  Always
// succeeds.
bool change_size(const Term& model, const Term& kind);

// Start-up: the entry goals reach these through their hooks.
void provide_closing();

}  // namespace eng
