// Loading a file into the model a window shows.  Every way a model comes
// in goes through stick_model_in/4: a model file (the front end unpacks
// it into the model folder), a session file (its moves replayed one per
// Redo) or plain model text (merged straight from the file).  A load that
// cannot be read leaves every open model as it was: what it merged is
// taken back, the progress box closed and the folder's model.pl and
// model.cnv deleted.
#pragma once

#include "terms/term.h"

namespace eng {

// stick_model_in/4 (Window, Model, File, Mode), Mode `open_toplevel`
// (File recorded as Model's file first; a load that fails or raises puts
// back the file Model had before, none if it had none, and sends its
// windows' titles again, so that File > save asks for a name rather than
// write what the failed load left over the file; a canvas description
// injected into Model's windows when the text is newer than
// program version 4.05; then the autosave check and the redraw), `add`
// (the same without the file and the description) or `insert(Point)` (the
// new material placed clear of what Model draws, its captions made
// unique, the whole one undoable move, taken back whole with the windows
// drawn again when its move end raises or runs out of memory, what waited
// before it still pending; with no room, the warning
// overlap(insert, components) and nothing inserted).  A session file is
// replayed into a top-level model alone, with `open_toplevel` or `add`
// (the model's ring and log take its steps): without a model file that
// loads, the model starts a fresh ring and, in place of its logs, one
// named after its caption (renew_autosave), whose first record is the
// first step replayed.  Fails when the file cannot be read (a raised
// error shown as open_model_failed(Reply, Text)), when an insertion brings
// nothing to place, for a session file into a submodel or with
// `insert(Point)`, and for any other Mode.
bool stick_model_in(const Term& window, const Term& model, const Term& file, const Term& mode);

// is_session/1 (File): the file's name ends in ".ssn".
bool is_session(const Term& file);

// check_if_already_open/1 (File): a model recorded as opened from File
// (the same atom) is shown in a window: that window's top-level window is
// brought forward.  Fails, sending nothing, otherwise.
bool check_if_already_open(const Term& file);

// Start-up: the session start loads a file named at start through
// stick_model_in/4.
void provide_model_loading();

}  // namespace eng
