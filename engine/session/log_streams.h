// Autosave logs and session files open for reading, one record at a time.
// A stream is named by a term '$log_stream'(N), so that a session replay
// can keep it in its running_session/3 fact between two Redo commands.
//
// The file stays open and is read a piece at a time: the memory a stream
// takes does not grow with the file, only with the record being read.
// Records are one line each, and a crash while appending leaves the last
// line without its full stop and line feed: text after the last line
// feed is a cut-off record, which the reader never sees; the stream tells
// that it was there.  A zero byte is never part of a record (the writer
// escapes it): where one shows, as in the hole a crash can leave where a
// record was to be, the reading stops at it as at any text the reader
// cannot read, without looking further into the file.  The stream also
// keeps where the last record obeyed ended, so that a log whose reading
// stopped at a bad record can be cut back to its good part.
#pragma once

#include <cstdint>
#include <optional>

#include "terms/term.h"

namespace eng {

// Records nested deeper than this are refused unread: nothing that walks
// a term by recursion ever meets one.
inline constexpr std::size_t max_record_depth = 5000;

// Records longer than this are refused unread (too_long(Limit)).  A move
// of this system writes some kilobytes, the largest paste some
// megabytes; a line this long without its end is no record but damage,
// and is never taken into memory whole.
inline constexpr std::size_t max_record_bytes = std::size_t{256} << 20;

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
// error, also at a zero byte), one nested too deep (too_deep(Limit)) or
// too long (too_long(Limit)), one this run has no memory to read
// (resource_error(memory)), the atom end_of_file before more records
// (unknown_record(end_of_file/0)), a file that cannot be read (its read
// error), or a stream that is not open (no_stream).  After a fault the
// stream is no further on.
LogRead next_record(const Term& stream);

// The record read last was obeyed: cut_log_back keeps it.
void record_obeyed(const Term& stream);

// True while the stream is open.
bool log_is_open(const Term& stream);

// How many records next_record has given, those at fault included: the
// number in the file of the one read last.  0 for a stream not open.
int64_t records_read(const Term& stream);

// Closes the stream; nothing for one that is not open.
void close_log(const Term& stream);

// The file the stream reads, and whether the file ended in a cut-off
// record.  Empty or false for a stream that is not open.
std::optional<Term> log_file(const Term& stream);
bool log_tail_cut_off(const Term& stream);

// Rewrites the file whole (written beside it and renamed over it) with
// only the records obeyed so far, copied a piece at a time.  Nothing when
// that is the whole file.  An error while writing passes on.
void cut_log_back(const Term& stream);

// Keeps the file's whole text in a new file beside it: File.bad, or
// File-N.bad when something lies there, made exclusively and never
// through a link, copied a piece at a time with the file's holes kept as
// holes.  When none can be made there is no copy; nothing is shown.
void keep_bad_copy(const Term& stream);

}  // namespace eng
