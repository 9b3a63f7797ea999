// A press on a drawn component or on its caption.  By the editing mode,
// the interaction phase and the click code it starts a link at the object,
// turns a cloud into a compartment, adds at the point, starts dragging out
// a submodel, ends a link waiting for its target, picks a ghost's original,
// or changes the selection and chooses what the drag that follows does;
// and it records the object as the Edit menu's target.  The drag and the
// release go on from the facts and session state it leaves.
#pragma once

#include "terms/trail.h"

namespace eng {

// click_obj/4 (X, Y, Element, ClickCode): a press on Element at the window
// point of the current window, after the grid pitch is read again.  While
// a submodel is being added (code below 2) it starts the drag of its box;
// in phase `targetting` within the waiting link's top-level model it hands
// the point to drag_to/3; otherwise a code below 2 goes through click_on/3,
// whose failure is passed over, the Edit menu's target and the selection
// entries are recorded, and a move of a submodel becomes a move of the
// compass point of its box nearest the press.  Fails when there is no
// current window, the element is not reachable in it, or a committed
// submodel start or link end fails.
bool click_obj(const Term& x, const Term& y, const Term& element, const Term& code);

// click_text/4 (X, Y, Element, ClickCode): a press on Element's caption.  In
// mode `select` with code 0 on a selected or highlighted element it commits
// any other caption and opens this one for editing; otherwise it presses
// the object and, unless the element is a text box, turns the move or
// drag the press began into a move of Element's own caption (phase
// `moving_text`, Element the moving object).
// Fails when the caption commit is refused, the object press fails, or the
// press began no move.
bool click_text(const Term& x, const Term& y, const Term& element, const Term& code);

// click_on/3 ([Px, Py], Element, ClickCode): the press proper, the point in
// the frame of the element's model.  With a class being added: a link
// starts at the element, a cloud becomes a compartment, or the press is a
// canvas press at the point.  In mode `select`: the selection step, then
// the drag choice (move the selection, a link end on a submodel border, a
// bow tie, a kink, a curve, else a rubber band).  In mode `ghost`: picks
// the element as the original of a new ghost.  Fails after a toggle that
// deselects, an empty moving set, a refused caption or in a mode with
// nothing to do; what was done before stays.
bool click_on(const Term& point, const Term& element, const Term& code);

// cloud_to_comp/1 (Cloud): the cloud becomes a compartment under the same
// identifier, its links kept: a new caption, its implicit function node,
// placed at the free place nearest the cloud's centre, its caption opened
// for editing and the compartment selected.  Fails, keeping what was
// changed, when the cloud has no centre or no place is free.
bool cloud_to_comp(const Term& cloud);

// deselectable/1 (Element): the element is selected, highlight level 0.
bool deselectable(const Term& element);

// The facts a press leaves for the drag and the release, each answer in
// the order asserted.  clicked_obj_is/1 (Element): one per object press.
// currently_moving_set/1 (Set): the sorted components a move of the
// selection carries.  ghostly_move/2 (Px, Py): the model point of a move
// started while the preference quickDrag is not 0, at most one.
bool clicked_obj_is(const Term& element, Cont k);
bool currently_moving_set(const Term& set, Cont k);
bool ghostly_move(const Term& x, const Term& y, Cont k);

}  // namespace eng
