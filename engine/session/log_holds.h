// The autosave logs this engine holds.  A log belongs to the running
// engine that writes it from the moment its name is chosen: the file is
// made exclusively with its header written, and held open under a lock
// that the system lets go when the engine ends, killed or not, for as long
// as a model of this engine writes it.  Another engine never offers,
// appends to, rewrites or deletes a log that a running engine holds, and
// chooses another name for its own; a log that no running engine holds
// was left by one that ended.
#pragma once

#include <cstdint>
#include <string_view>

#include "terms/term.h"

namespace eng {

enum class LogClaim {
    claimed,  // made and held
    taken,    // something lies at the name (a file, a link, a pipe), left as it was
    failed,   // it cannot be made or written: nothing is left
};

// Makes Log, which must not exist, with Text (its header) as its first
// record, and holds it.  Restorable tells whether Text alone gives a
// restore something.  A failure shows bad_access when Warn, nothing
// otherwise.
LogClaim claim_log(const Term& log, std::string_view text, bool restorable, bool warn);

// True when Log's name gives a regular file (a symbolic link there is not
// followed).  Nothing else lying at a log's name is ever read, written,
// held or deleted as a log.
bool log_is_regular_file(const Term& log);

// True when this engine holds Log.
bool holds_log(const Term& log);

// True when a running engine other than this one holds Log.
bool log_in_use_elsewhere(const Term& log);

// Holds Log, which no running engine holds, to restore it or to delete it:
// false when one holds it, when there is no such file, or when it cannot
// be opened to be held (nothing is shown).  True for a log this engine
// holds.
bool take_leftover(const Term& log);

// Holds Log to write into it: a restored log this engine could not hold
// when it was restored.  False when a running engine holds it, when it is
// missing or no regular file, or when it cannot be opened (bad_access is
// shown).  True for a log this engine holds.
bool hold_log(const Term& log);

// Appends Text to Log, which this engine holds; Restorable tells whether
// it gives a restore something (a record after the header).  Raises the
// write error; the log stays held.
void append_to_held_log(const Term& log, std::string_view text, bool restorable);

// True when Log, held here, has been given something a restore gives back.
bool held_log_restorable(const Term& log);

// Gives Log, held here, Head followed by its own bytes from offset From
// up to To (its end, when that comes first) as its whole content; it
// stays held.  Its bytes are copied a piece at a time, never read whole.
// Restorable as for append_to_held_log.  Raises the write error, the log
// then left as it was.
void rewrite_held_log(const Term& log, std::string_view head, uint64_t from, uint64_t to, bool restorable);

// This engine no longer holds Log; the file stays.
void let_go_of_log(const Term& log);

// Deletes Log: one held here is removed, one that no running engine holds
// is taken and removed; one that a running engine holds stays, and so
// does a name that gives no regular file.
void delete_log(const Term& log);

// Makes File, which must not exist, a copy of the open regular file
// From (copied a piece at a time, its holes kept), never through a link,
// and lets go of it: claimed when made, taken when anything lies at the
// name, failed when it cannot be made whole; nothing is shown.
LogClaim make_copy(const Term& file, int from);

// Removes each held log that holds nothing a restore gives back, and lets
// go of the others: for an engine that ends.
void let_go_of_every_log();

}  // namespace eng
