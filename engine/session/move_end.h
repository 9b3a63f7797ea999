// The end of every user move: the change log becomes one step of the undo
// ring of the top-level model in which the move was made and one record of
// its autosave log, the models around the move are marked unsaved, and
// Save, Undo and Redo are set.
#pragma once

#include <cstddef>

#include "terms/term.h"

namespace eng {

class OwnChanges;

// Whether the change log holds a change that a move end records: any but
// the marks the engine derives (change_log.h: the drawing's caches, a
// generated program marked out of date).  Those alone make no undo step
// and leave Redo as it was; they stay pending and go with the next move
// that records something.  Without a model, of any
// model; with the top-level model Top, of Top (change_log.h).  Counts kept
// by the change log answer: nothing is walked.
bool move_to_record();
bool move_to_record(const Term& top);

// How many of the change log's entries move_to_record counts.
std::size_t changes_to_record();
std::size_t changes_to_record(const Term& top);

// finish_move/2 (Model, Flag): ends the present move, made in Model (a
// model, a submodel or the component pressed).  Nothing happens when the
// change log holds nothing that move_to_record/0 counts.  Otherwise Model
// and each container around it, innermost first up to its top-level
// model, become `risky`; with Flag 1 (the move changed the model's
// content) each also gets the model refinement c_new 0, a logged change of
// the same move, and the front end hears AlterModel once, for the
// top-level model.  Then the top-level
// model's ring takes the whole change log as one slot (a model without a
// ring gets a fresh one first, keeping the pending changes), the slot's
// entries are appended to its autosave log, and its menu items are set.
// A walk that meets no top-level model (an element outside the model
// tree) changes nothing and leaves the change log pending.
// The step and its record are made whole before either is stored: a move
// end that raises or runs out of memory before the ring steps on leaves
// the ring, the change log and the log as they were, the move pending;
// once the ring has stepped on, the record reaches the log or is held and
// written before the next, and the step counts as one that stood
// (support/standing_steps.h).
// Always succeeds.
void finish_move(const Term& model, const Term& flag);

// finish_move/2 for a command that owns its changes (Changes, begun in
// the top-level model of Model): a move end that raises or runs out of
// memory takes them back whole, as the command would take itself back,
// and the error goes on.  What waited for the next move end before the
// command stays pending, and every window of the top-level model is
// drawn again.  A take-back that finds no memory leaves what it could not
// take back pending, and the model's autosave stops (no_autosave): its
// log could give back neither the model before the command nor after it.
void finish_own_move(OwnChanges& changes, const Term& model, const Term& flag);

// set_edit_abilities/1 (Top): in every window that shows Top, Save
// enabled, Undo enabled unless the ring's current state is its first, Redo
// enabled unless it is its last and no session file is being replayed
// into Top; sent in that order.
void set_edit_abilities(const Term& top);

// Start-up: the model compiler reaches finish_move/2 through its hook.
void provide_move_end();

}  // namespace eng
