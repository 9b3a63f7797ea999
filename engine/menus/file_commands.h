// The File menu's commands that make, open, import, insert and save models,
// and Model > Insert: each decides which window and model it works on,
// asks for the file where it needs one, and hands over to loading, saving
// or closing.  A step that fails ends the command where it stands.
#pragma once

#include "terms/term.h"

namespace eng {

// File > new: the window's model is emptied after the save question, the
// removal made one undo step, the model counted as saved and its captions
// refreshed.  False when the window shows no model or the question is
// cancelled.
bool file_new(const Term& window);

// A named File opened (Mode `open_toplevel`) or added (`add`) in a new
// top-level window: when a window already shows the model of that file,
// it is brought forward instead and nothing is loaded.  A load that fails
// leaves the new model empty, with its log.  One that raises (out of
// memory too) takes the new model with it (withdraw_desktop/3), unless the
// load stood and the model goes on with its ring in a log of the file's
// (one begun for it, or one a restore gave back, which no other copy
// holds): that model stays as the load left it.
bool open_in_new_toplevel(const Term& file, const Term& mode);

// File > open (Item `open`), run_session and import: the target is the
// window's model, else the first window that shows a model, else Window
// with node00000.  The chosen file goes to a new top-level window when the
// target is a top-level model with components, when it is a session file
// (a `.ssn` name, at any of the three items) and the target a submodel,
// whose window has no ring or log of its own to replay it into, or when
// Window is the hidden `.hi.canvas`; otherwise it is loaded into the
// target, an empty top-level model losing its autosave log first, a
// submodel emptied after the save question.  A load into a submodel that
// fails or raises takes the emptying back with its own changes (the
// submodel's parts, the links at its border and the file it had come
// back, and the windows of its top-level model are drawn again); what
// waited for the next move end before the command stays pending.  False
// when the choice is cancelled.
bool file_open(const Term& window, const Term& item);

// Model > Insert: the chosen file's contents inserted into the window's
// model at [0, 0], after every box of the model is deselected.  A
// cancelled choice changes nothing.
bool model_insert(const Term& window);

// File > save (Flag `false`), save_as (`true`) and save_seln_as
// (`seln_only`) of the window's model.
bool file_save(const Term& window, const Term& flag);

}  // namespace eng
