// The file choosers: the model file to open or save, the file to import
// and the target of an export.  The chosen path is always the atom of its
// text, so that a file named 007 or 2.50 is the file the user chose.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// get_load_file/2 (Model, File): "ChooseFile {untitled.vrl} {Open file:} 0
// Model"; '' when the user cancels.
Term get_load_file(const Term& model);

// get_save_file/2 (Model, File): "ChooseFile {untitled.vrl} {Save as:} 1
// Model", whatever file the model has; '' when the user cancels.
Term get_save_file(const Term& model);

// get_import_file/3 (Default, Model, File): "ChooseFile {Default} {Import
// from:} 0 Model"; empty when the user cancels.
std::optional<Term> get_import_file(const Term& default_name, const Term& model);

// get_program_file/3 (Default, Model, File): "ChooseFile {Default} {Export
// to:} 1 Model"; empty when the user cancels.
std::optional<Term> get_program_file(const Term& default_name, const Term& model);

}  // namespace eng
