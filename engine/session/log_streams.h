// Autosave logs and session files open for reading, one record at a time.
// A stream is named by a term '$log_stream'(N), so that a session replay
// can keep it in its running_session/3 fact between two Redo commands.
//
// The file is read whole when it is opened.  Records are one line each,
// and a crash while appending leaves the last line without its full stop
// and line feed: text after the last line feed is a cut-off record, which
// the reader never sees; the stream tells that it was there.  The stream
// also keeps where the last record obeyed ended, so that a log whose
// reading stopped at a bad record can be cut back to its good part.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// Records nested deeper than this are refused unread: nothing that walks
// a term by recursion ever meets one.
inline constexpr std::size_t max_record_depth = 5000;

struct LogRead {
    enum class Kind { record, end, fault };
    Kind kind;
    Term term;  // the record, or the reason of the fault
};

// Opens File for reading under its native name: bad_access is shown when
// the file cannot be read, and when its name gives anything but a regular
// file (a link, a named pipe, a device), which is never opened.  Empty on
// failure.
std::optional<Term> open_log(const Term& file);

// Opens a session file the modeller chose as open_log opens a log, but a
// symbolic link at its name is followed to the regular file it leads to.
std::optional<Term> open_session_file(const Term& file);

// The next record.  `end` at the end of the text (the cut-off tail not
// included); `fault` for a record the reader cannot read (its syntax
// error), one nested too deep (too_deep(Limit)), the atom end_of_file
// before more records (unknown_record(end_of_file/0)), or a stream that is
// not open (no_stream).  After a fault the stream stays where it was.
LogRead next_record(const Term& stream);

// The record read last was obeyed: cut_log_back keeps it.
void record_obeyed(const Term& stream);

// True while the stream is open.
bool log_is_open(const Term& stream);

// Closes the stream; nothing for one that is not open.
void close_log(const Term& stream);

// The file the stream reads, and whether the file ended in a cut-off
// record.  Empty or false for a stream that is not open.
std::optional<Term> log_file(const Term& stream);
bool log_tail_cut_off(const Term& stream);

// Rewrites the file whole (written beside it and renamed over it) with
// only the records obeyed so far.  Nothing when that is the whole
// file.  An error while writing passes on.
void cut_log_back(const Term& stream);

// Keeps the file's whole text, as it was opened, in a new file beside it:
// File.bad, or File-N.bad when something lies there, made exclusively and
// never through a link.  When none can be made there is no copy; nothing
// is shown.
void keep_bad_copy(const Term& stream);

}  // namespace eng
