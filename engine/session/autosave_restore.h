// Restoring a top-level model from the autosave log left beside its file:
// when the log is there and the user accepts, every record is read back,
// its identifiers mapped onto those of the store, applied, and kept as one
// step of the model's undo ring.
//
// A log that cannot be read to its end costs nothing that was logged
// before the fault, and never ends the engine:
// - a cut-off last record (a crash while appending) ends the log: the
//   records before it are restored, truncated_autosave(File) is shown and
//   the tail is cut off the file before the model appends to it again;
// - any other record that cannot be read, obeyed or mapped stops the
//   restore there: bad_autosave(File, record(N, Reason)) is shown, the
//   file is copied to File.bad and cut back to its last good record, and
//   the restore counts as done for the records before it.
// The log is closed on every path.
#pragma once

#include <vector>

#include "session/identifier_pairs.h"
#include "terms/term.h"

namespace eng {

// check_autosave/4 (Model, File, IdMapping, Restored): Model was just
// opened from File, IdMapping `copy` or a list of OldId-NewId pairs.  For
// a model that is not top-level, finish_move(Model, 0) and nothing else.
// For a top-level model: a fresh ring, the log File.vrx (make_auto_name/3;
// a numbered variant when another model writes that one, as
// unshared_log_name gives it) added to the model's logs, and when that file exists and the user
// answers `apply` to offer_restore, the log restored: Restored = 1, Save
// enabled, Undo and Redo as the ring stands, status `risky`, and the
// restored log the model's only one.  Otherwise the log is deleted and
// Restored left unbound.  The record header that goes with the next record
// (translated/1 of the pairs reached after a restore; otherwise
// top_level_is(Model), with translated([Model-Model | IdMapping]) for a
// mapping that is not `copy`) replaces every header still pending for the
// model.  Fails for an IdMapping of another form and when the log cannot
// be opened (bad_access is shown).
bool check_autosave(const Term& model, const Term& file, const Term& id_mapping, const Term& restored);

// The identifier pairs a restore starts with: for `copy` a pair X-X for
// Model and each element it contains, in the standard order; for a list
// of pairs, Model-Model followed by them.  Empty for any other mapping.
std::optional<IdPairs> initial_id_pairs(const Term& model, const Term& id_mapping);

// restore_save_file/3 (Model, Stream, IdPairs): obeys every record of the
// stream (see above for a log that cannot be read to its end), closes it
// and makes translated(Pairs) of the pairs reached the model's only
// pending header.  False, the stream closed, for IdPairs that are no list
// of pairs of atoms.  The C++ form gives whether the log may still be
// appended to (false when cutting it back failed; no_autosave is shown).
bool restore_save_file(const Term& model, const Term& stream, IdPairs& pairs);
bool restore_save_file(const Term& model, const Term& stream, const Term& id_pairs);

// repeat_action/4 (Model, Record, IdPairs, NewIdPairs): obeys one record:
// a change record takes the ring's next slot and is mapped and applied;
// `undo` steps the ring back and enacts that slot in reverse, `redo`
// enacts the current slot and steps on (each passed over when the ring is
// at its first or last state); `pause` does nothing.  Fails for any other
// record and for one that cannot be mapped.
bool repeat_action(const Term& model, const Term& record, const Term& id_pairs, const Term& new_id_pairs);
// The C++ form throws RecordFault.
void obey_record(const Term& model, const Term& record, IdPairs& pairs);

// enact_from_file/6 (Model, Slot, IdPairs, NewIdPairs, Record, Deferred):
// maps a change record into Slot: a leading top_level_is(Top) renames the
// pair whose New is Model to Top-Model, a translated(T) after it is merged
// (merge_id_swaps/3), and the entries are remapped into the slot
// (swap_all_ids/6); with Deferred `no` they are also applied.  Fails when
// a header does not map or an entry cannot be remapped.
bool enact_from_file(const Term& model, const Term& slot, const Term& id_pairs, const Term& new_id_pairs,
                     const Term& record, const Term& deferred);
// The C++ form throws RecordFault; gives the mapped entries.
std::vector<Term> map_change_record(const Term& model, int slot, const Term& record, IdPairs& pairs, bool deferred);

// Makes Items the only pending record header of Model.
void replace_pending_headers(const Term& model, const Term& items);

}  // namespace eng
