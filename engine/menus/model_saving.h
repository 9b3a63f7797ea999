// Saving a model as a model file.  The engine fills the model folder (the
// temporary folder, then the model's path from the root) with the model
// text, and has the front end add the canvas description, the libraries
// and the images and pack the folder into the chosen file.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// The model folder of Model: the temporary folder, "/", the model's path
// from the root, not yet windowized.  Empty when there is no temporary
// folder or the model has no path.
std::optional<std::string> model_folder(const Term& model);

// do_save/3 (Window, Model, Mode): Mode `false` saves under the model's
// file (asking for one when it has none), `true` asks for the file,
// `seln_only` writes only what goes with the selection and changes no
// session fact.  Fails when the user cancels the file choice or the model
// text cannot be written.
bool do_save(const Term& window, const Term& model, const Term& mode);

// save_dlls/5 (Path, Temp, Top, Model, Result): sends ShiftDll for every
// separately built level below Model, depth first, then for Model itself
// when it is Top or separately built.  The result is what Model gives its
// parent: 1 when a request was sent for it, else its program number (0
// when it or a level built with it is out of date, its c_new when it has
// one, else 1).
int save_dlls(const Term& path, const Term& temp, const Term& top, const Term& model);

// transfer_images/3 (Model, Folder, Direction): ShiftImages with the
// sorted fill images of Model and everything inside it; nothing without
// images.  Always succeeds.
bool transfer_images(const Term& model, const Term& folder, const Term& direction);

// check_save_canvas/3 (Folder, CanvasModel, Date): WriteDesc into
// Folder/model.cnv when the front end wants the canvas description and
// CanvasModel is a top-level model, else deletes a model.cnv there.  Fails
// when the description is wanted and no window shows the model.
bool check_save_canvas(const Term& folder, const Term& canvas_model, const Term& date);

// try_save_files/2 (Model, File): the file the user chooses to save Model
// under; empty on a cancel.
std::optional<Term> try_save_files(const Term& model);

}  // namespace eng
