// The header an autosave log begins with, which tells what its records
// continue: continues(new_model) for a log whose restore starts from a
// new top-level model, continues(file(Path, Size, Digest)) for one that
// continues the model file Path as it was when the log began (its size
// in bytes and a digest of its bytes, so that a file replaced since is
// known).  A log without such a header was written by an earlier version.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// continues(new_model).
Term new_model_header();

// continues(file(Path, Size, Digest)) of File as it is now; Size and
// Digest are `none` when the file cannot be read.  Nothing is shown.
Term file_header(const Term& file);

// True for a continues/1 record.
bool is_log_header(const Term& record);

// How the log file Log begins: its header's argument (new_model or
// file(...)), or nothing for a log without a header (also one that is
// empty, missing or cannot be read).  Only its first line is read, and
// nothing is shown.
std::optional<Term> log_continues(const Term& log);

}  // namespace eng
