// The header an autosave log begins with, which tells what its records
// continue: continues(new_model) for a log whose restore starts from a
// new top-level model, continues(file(Path, Size, Digest)) for one that
// continues the model file Path as it was when the log began (its size
// in bytes and a digest of its bytes, so that a file replaced since is
// known), continues(file(...), Entries) for one whose model kept own
// properties through the load.  A log without such a header was written by an earlier version.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// continues(new_model).
Term new_model_header();

// continues(file(Path, Size, Digest)) of File as it is now; Size and
// Digest are `none` when the file cannot be read.  Nothing is shown.
Term file_header(const Term& file);

// The header with Entries, when there are any: continues(What, Entries),
// the changes that turn a new model's own properties, with the file's
// merged in, into those the model kept through its load (add(Fact) and
// remove(Fact) of the model's node_refinement/3 and node_attribute/3
// facts).  A restore makes them part of the load, not a step of its own.
Term header_with(const Term& header, const std::vector<Term>& entries);

// True for a continues/1 or continues/2 record.
bool is_log_header(const Term& record);

// The entries of a continues/2 header, each fact given Model as its
// element; empty for continues/1.  Nothing for entries of another form.
std::optional<std::vector<Term>> header_entries(const Term& record, const Term& model);

// How the log file Log begins: its header's argument (new_model or
// file(...)), or nothing for a log without a header (also one that is
// empty, missing or cannot be read, one whose first line is longer than
// any header, and a name that gives no regular file, which is never
// opened).  Only the first line is read, and no more than 16 MiB of it:
// the memory this takes does not grow with the file.  Nothing is shown.
std::optional<Term> log_continues(const Term& log);

// The header record the log file Log begins with, read as log_continues
// reads it.
std::optional<Term> log_header(const Term& log);

// The header record the log file Log begins with and the bytes of the
// line that holds it, its line feed included: what follows them is the
// log's records.  Read as log_continues reads it.
struct LogHeaderLine {
    Term header;
    uint64_t length;
};
std::optional<LogHeaderLine> log_header_line(const Term& log);

// True when the log file Log, a regular file, holds nothing but a header
// without entries: a restore of it gives nothing.  The header is read as
// log_continues reads it; what follows is looked at in pieces, none kept,
// until something but blanks shows.
bool log_is_bare(const Term& log);

}  // namespace eng
