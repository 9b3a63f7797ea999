// What the file-writing menu commands do when the system refuses a write.
#pragma once

#include "terms/term.h"

namespace eng {

// error(io_error(...), _): a file could not be written (a full disk, say).
bool is_io_error(const Term& error);

// The warning bad_access(Error), with its single button ok.
void warn_bad_access(const Term& error);

}  // namespace eng
