// The interface file of a submodel: File > save_interface writes the
// border of the submodel a window shows (its caption, its size, its
// references and every link that crosses its border), Edit >
// set_interface reads such a file back into a submodel and reconnects its
// border links.  The file is one record per line, in the internal
// encoding; it is written whole or not at all.
#pragma once

#include "terms/term.h"

namespace eng {

// The top-level model that holds Model: Model itself, or the first of its
// containers upwards that is a top-level model.
Term toplevel_holding(const Term& model);

// The size an interface file gives a submodel: `population`, else the
// dimension specs of its count ([] without one).  A count of variable
// size raises submodel_size_variable(Caption).
Term interface_size(const Term& submodel);

// File > save_interface in Window.  The file choice comes first; the
// progress box that the writing opens is closed on every way out.  A file
// that cannot be opened or written shows bad_access once and keeps its
// old bytes.  False when the window shows no model or the command ended
// before the file was complete.
bool save_interface(const Term& window);

// Edit > set_interface in Window.  Ends, with the border links as they
// were, on a cancelled choice, a file that cannot be opened, an empty
// file, a first record other than interface_spec_for/2, the answer cancel
// to the caption question, or a second record other than the references
// or references that do not pair with the submodel's links; a caption
// that the question renamed then goes back, and the submodel is redrawn.
// A load that fails undoes every change of the command (the caption and
// the references too) and redraws the submodel; so does any error on the
// way, the move end's and want of memory included (a record that is no
// term, say), which then passes on.  A finished load is one move with
// flag 1.
bool set_interface(const Term& window);

}  // namespace eng
