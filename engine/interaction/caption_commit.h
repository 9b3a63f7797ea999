// The commit of a caption typed on the canvas.  The text stays in the front
// end until an event that ends or interrupts caption editing fetches it:
// it is refused with a warning, or stored as the component's name, shown
// in every window, carried into the default parameter names that other
// equations take from it, and closed as one undo step.
#pragma once

#include "terms/trail.h"

namespace eng {

// finish_old_edit/1 (Pressed): commits the caption being edited; Pressed
// is the component whose caption was just pressed, or `none`.  Succeeds at
// once, sending nothing, while the display is suspended, before any
// caption focus was given, or while the focus is {} (caption editing
// ended, as every mode choice and the session start leave it).  With no
// window current (the one typed in was closed) nothing can be read, and
// it succeeds too, sending nothing.  Otherwise the focus component's base
// is asked for its text in the current window (GetText), and the commit
// succeeds, changing nothing, when Pressed is the focus component, when
// the reply is "/no_caption/" or when the text (an empty one read as a
// blank) is the caption already shown.  A text that is blank (`string is
// space`), the name of another component drawn in the same model, or
// that holds a backslash, full stop or slash (in that order; text boxes
// and clouds may) is refused: one warning, the stored caption shown
// again, and failure.  Any other text becomes the name (change_name/2)
// and the move ends in the base's model (finish_move(Model, 1)).
// Front-end errors raise.
bool finish_old_edit(const Term& pressed);

// cannot_call_in/3 (Component, Model, Name): each element drawn in Model
// (find_all_comps/2 order) that appears by itself, is not of sort
// captionless, is not Component, and has Name as its own level-0 name or
// as its caption.  Names compare as whole terms, letter case counted.
bool cannot_call_in(const Term& component, const Term& model, const Term& name, Cont k);
bool cannot_call_in(const Term& component, const Term& model, const Term& name);

// change_name/2 (Component, Name): a node gets the level-0 property name; a
// link gives the level-2 name to its name host (a relation's
// find_name_host/2, any other link itself).  Then each element whose
// caption or inputs depend on the name (status_affects/2, each once) has
// its caption shown again and its default references rewritten
// (update_default_refs_in_eqns/1), and last the component's caption is
// shown again.  Logged; it does not end the move.  Fails when the name
// cannot be stored.
bool change_name(const Term& component, const Term& name);

}  // namespace eng
