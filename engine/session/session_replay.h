// Replaying a session file one step at a time: a step is the records up
// to the next `pause` (or the end of the file), all mapped into one ring
// slot, which then holds their net effect; Redo applies it.
#pragma once

#include "terms/term.h"

namespace eng {

// run_move_from_file/5 (Model, Stream, Slot, IdPairs, Result): reads the
// stream's records into Slot of Model without applying them, up to the
// next `pause`, giving Result = the identifier pairs reached there, or to
// the end of the file, giving Result = `done` with the stream closed (a
// cut-off last record shows truncated_autosave(File) and is left out).
// Fails, closing the stream, at a record that is neither a change record
// nor `pause` (undo and redo included), one that cannot be read or mapped,
// and for IdPairs that are no list of pairs of atoms; the records mapped
// before it stay in the slot.  A record refused, and one this run has no
// memory to read, tell the person session_stopped(File, record(N,
// Reason)), N the record's number in the file; the memory error then goes
// on, the stream closed, as every other error does.
bool run_move_from_file(const Term& model, const Term& stream, const Term& slot, const Term& id_pairs,
                        const Term& result);

// Tells the person that the replay of the session file File stops short,
// and why: session_stopped(File, Reason), icon warning, button ok.  The
// steps replayed before stay.
void tell_session_stopped(const Term& file, const Term& reason);

}  // namespace eng
