// Writing the model text of a model, or of its selection, on its own: for
// the model folder, the clipboard and the model text export.  The links at
// the model's border are severed for the write and put back afterwards;
// nothing is drawn meanwhile.
#pragma once

#include "terms/term.h"

namespace eng {

// cutout/2 (Model, Selection): severs at Model's border every link
// attached to Model or to its implicit function node; with Selection `yes`
// only the selected or highlighted ones.  Logged model changes.  Always
// fails, after doing its work.
bool cutout(const Term& model, const Term& selection);

// save_isolated/5 (File, Model, Date, Selection, Flag): writes the model
// text of Model (Selection `yes`: what goes with its selection) to File
// through ryn_save/5, as the last recorded move of its top-level model
// left it: the changes that model has pending (the drawing's caches, an
// opened model's fitted drawing area) are not written.  They go into the
// undo step and autosave record of its next move, which a restore replays
// over the file, so the file and the log that starts with it give back
// exactly the model of the last recorded move.  Whatever the way out, the
// display is resumed and the model store and change log are as they were
// on entry: the severed links come back, and changes pending before the
// call stay pending.  Where memory keeps part of the model from coming
// back, the model's autosave stops with no_autosave shown.
//
// A write that fails closes the progress box and leaves File as it was
// (the text is written to a temporary file and takes File's place only
// when complete).  The person is told why, once: a file that cannot be
// opened by open_native's bad_access; an I/O error (a full disk, say),
// memory that runs out on the way, or a model that model text cannot say
// by the warning bad_access(E).  Any other error passes on.  Succeeds
// when the file was written.
bool save_isolated(const Term& file, const Term& model, const Term& date, const Term& selection,
                   const Term& flag);

}  // namespace eng
