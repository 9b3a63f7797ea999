// Undo and redo: stepping a top-level model one move back or forward along
// its undo ring, or, while a session file is replayed into it and no move
// is left to redo, reading the next step of that file.  Each step first
// cancels a pending two-click operation, giving the link up as every other
// way does (give_up_link/0), and withdraws the unfinished move of its
// model (other models' pending changes stay pending); then only what the
// step's changes touch is erased (before the changes, while the elements
// and their old inner translations can still be looked up) and drawn
// again (after them); the step is logged and Save, Undo and Redo are set.
// No window is cleared.
#pragma once

#include "terms/trail.h"

namespace eng {

// go_back/1 (Top): undoes the move stored in the slot before the current
// one.  When a two-click operation started at a cloud is cancelled, or the
// ring is at its first state, no move is undone; the menu items are still
// set.  A cancellation at a cloud is all the Undo does: nothing of the
// unfinished move but the link's own start is withdrawn.  Fails, after
// cancelling and discarding, for a model without a ring.
bool go_back(const Term& top);

// go_forward/1 (Top): redoes the move stored in the current slot, or reads
// the next step of the session file being replayed into Top when the ring
// is at its last state: the step takes the current slot, the ring moves on
// as for a finished move, and the log gains its record and `pause`.  At
// the last state with no replay, no step is made.  Fails for a model
// without a ring; a session step that fails puts the ring markers and the
// slot back, closes the file and ends the replay, and fails (or raises).
bool go_forward(const Term& top);

// exit_two_click_op/0: in phase `targetting`, gives the link up as
// give_up_link/0 does, the menu entries left to the step (every
// instant_link/1 fact forgotten, the phase `peruse`): a start that the
// link's own press made (a cloud, a flow's function node; its node still
// a pending change) leaves the canvas and the model, in whichever
// top-level model the link began, while a start that was there before
// stays drawn and the rest of the unfinished move stays pending.
// Succeeds when the line start object is a cloud; fails otherwise
// (outside `targetting` nothing changes).
bool exit_two_click_op();

// cancel_two_click_op/0: a pending two-click operation abandoned (a tool
// or mode chosen, a menu command): given up as give_up_link/0 gives it
// up; what changed while it waited (a resize, a scroll) stays pending.
// False, changing nothing, outside `targetting`.
bool cancel_two_click_op();

// give_up_link/0: the link being added is given up, whichever phase its
// gesture reached (waiting for its second press, or dragging to a finish
// that was refused): every instant_link/1 forgotten, a start that its
// press made (a cloud, or a flow's function node) taken off the canvas and
// out of the model, the phase `peruse`, and the Save, Undo and Redo
// entries of the link's top-level model set back.  The rest of the
// unfinished move stays pending: changes that wait for the next move end,
// and those of the gesture now going on, which its release keeps or takes
// back.
void give_up_link();

// purge_graphics/4 (Top, Slot, Resized, Redrawn): works out both lists of
// the slot on the model as it stands and takes the redrawn elements'
// drawings off.  Never fails.
bool purge_graphics(const Term& top, const Term& slot, const Term& resized, const Term& redrawn);

// synchronize_graphics/2 (Resized, Redrawn): after a step, the resized
// submodels' insides are moved and scaled, the redrawn elements drawn
// again and their links made to follow, then the resized ones' links.
// Terms that are no lists are passed over.  Never fails.
void synchronize_graphics(const Term& resized, const Term& redrawn);

// internal_extent_jiggered/3 (Top, Slot, Resized): the sorted pairs
// Element-Translation of get_extent_change/3; [] when there are none.
bool internal_extent_jiggered(const Term& top, const Term& slot, const Term& resized);

// get_extent_change/3 (Top, Slot, Element-Translation): per element and
// key (bounding_box, internal_extent) whose slot entries both remove and
// add a graphical_info/3 fact, the slot not adding a subsystem/2 fact for
// it, and the element having an inner translation: the element and that
// translation, taken one step in from the identity.
bool get_extent_change(const Term& top, const Term& slot, const Term& pair, Cont k);

// appearance_changes/4 (Top, Slot, Resized, Redrawn): the sorted elements
// mentioned by the slot's entries, those of Resized left out.
bool appearance_changes(const Term& top, const Term& slot, const Term& resized, const Term& redrawn);

// mentions_graphics/2 (Entry, Element): the elements an add/1 or remove/1
// entry mentions: graphical_info(E, _, _) gives E (and for the key `along`
// also E's host), node_refinement(N, _, _) the host of N, arc_info(A,
// complete, _) A; any other entry nothing.
bool mentions_graphics(const Term& entry, const Term& element, Cont k);

}  // namespace eng
