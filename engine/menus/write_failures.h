// What the file-writing menu commands do when the system refuses a write.
#pragma once

#include "terms/term.h"

namespace eng {

// error(io_error(...), _): a file could not be written (a full disk, say).
bool is_io_error(const Term& error);

// The warning bad_access(Error), with its single button ok.
void warn_bad_access(const Term& error);

// The warning bad_access(error(Formal, context(ryn_save/5, File))): the
// model text meant for File could not be made (Formal resource_error(memory),
// or domain_error(model_text, Model) for a model that model text cannot say).
void warn_model_text_unwritten(const Term& file, const Term& formal);

}  // namespace eng
