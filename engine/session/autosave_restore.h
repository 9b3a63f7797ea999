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
//   the restore counts as done for the records before it; a second log
//   header (records of another model) is such a record, and so is the
//   hole of zero bytes a crash can leave where records were to be: the
//   reading stops at its first byte;
// - a record that this run cannot obey, however sound (no fresh
//   identifier is left, or no memory for it), stops the restore there and
//   leaves the log as it was, for a fresh engine to restore:
//   autosave_kept(File, record(N, Reason)) is shown.
// The log is read a record at a time and copied a piece at a time: a
// restore takes the memory of the model it rebuilds and of the undo
// ring's slots, whatever the length of the log.  The log is closed on
// every path, and the model is left writing a log, or no_autosave is
// shown.
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "session/identifier_pairs.h"
#include "session/identifier_remapping.h"
#include "terms/order.h"
#include "terms/term.h"

namespace eng {

// check_autosave/4 (Model, File, IdMapping, Restored): Model was just
// opened from File, IdMapping `copy` or a list of OldId-NewId pairs.  For
// a model that is not top-level, finish_move(Model, 0) and nothing else.
// For a top-level model: a fresh ring, its earlier logs deleted, and the
// logs beside File looked at (File.vrx, File-2.vrx, ... as make_auto_name/3
// names them, those of other models of this run passed over).  The log
// that continues this very file (its header names File as it is now; an
// unnumbered log of an earlier version, without a header, as before) is
// offered, and on `apply` restored: Restored = 1, Save enabled, Undo and
// Redo as the ring stands, status `risky`, and the restored log the
// model's only one.  On `ignore` that log is deleted.  Every other log
// there is left as it is, and other_autosave(Log, Continues) tells where
// it lies.  Without a restore the model's only log is the first free name
// there (free_log_name), headed by File's header; its first record's
// header is top_level_is(Model), with translated([Model-Model |
// IdMapping]) for a mapping that is not `copy`; what keeps the properties
// the model had before the load (kept_through_load) goes into the log's
// header (header_with), written at once.  A restore stopped by this run (autosave_kept) has
// the model go on in such a log, which begins with what the restore gave.
// Fails for an IdMapping of another form and when the log cannot be
// opened (bad_access is shown; the model goes on in a log of its own).
bool check_autosave(const Term& model, const Term& file, const Term& id_mapping, const Term& restored);

// The log the next check_autosave/4 offers when it continues the file:
// one named at start.  Taken by that check, whatever it finds.
void prefer_log(const std::optional<Term>& log);

// Restores the log Log, named at start, into the new top-level model
// Model as check_autosave/4 would with the mapping `copy`; on `ignore` the
// log is deleted and Model keeps the log it has.  False when the log does
// not open.
bool restore_named_log(const Term& model, const Term& log, const Term& restored);

// The identifier pairs a restore starts with: for `copy` a pair X-X for
// Model and each element it contains, in the standard order; for a list
// of pairs, Model-Model followed by them.  Empty for any other mapping.
std::optional<IdPairs> initial_id_pairs(const Term& model, const Term& id_mapping);

// The net effect of the entries a restore applied, one after the other:
// an entry and a later opposite one leave both out, so that it holds no
// more than how the model now differs from where the restore began.
class NetChanges {
public:
    void add(const Term& entry);
    std::vector<Term> entries() const;  // in the standard order

private:
    std::set<Term, TermLess> net_;
};

// restore_save_file/3 (Model, Stream, IdPairs): obeys every record of the
// stream (see above for a log that cannot be read to its end), closes it
// and makes translated(Pairs) of the pairs reached the model's only
// pending header, after top_level_is(Model) when the log held no change
// record.  The header that begins the log is passed over; a
// second one (another continues/1 record, or, in an older log without
// such a header, a second record headed by top_level_is) stops the
// restore as a bad record does, with the reason second_log_header.  In a
// log that begins with a header, which holds one model's records alone,
// a later record headed by top_level_is is obeyed as the first.  A record
// stopped by the state of this run (no fresh identifier left, or no
// memory for it) leaves the log as it was, shows autosave_kept(File,
// record(N, Reason)) and adds no header.  False, the stream closed, for
// IdPairs that are no list of pairs of atoms.  The C++ form tells how the
// log ended up, and adds the entries it applied to Applied when given.
enum class RestoreEnd {
    usable,    // read to its end, or cut back at a bad record
    unusable,  // cutting it back failed (no_autosave is shown)
    kept,      // stopped by this run, left as it was
};
RestoreEnd restore_save_file(const Term& model, const Term& stream, IdPairs& pairs, NetChanges* applied = nullptr);
bool restore_save_file(const Term& model, const Term& stream, const Term& id_pairs);

// repeat_action/4 (Model, Record, IdPairs, NewIdPairs): obeys one record:
// a change record takes the ring's next slot and is mapped and applied;
// `undo` steps the ring back and enacts that slot in reverse, `redo`
// enacts the current slot and steps on (each passed over when the ring is
// at its first or last state); `pause` does nothing.  Fails for any other
// record and for one that cannot be mapped.
bool repeat_action(const Term& model, const Term& record, const Term& id_pairs, const Term& new_id_pairs);
// The C++ form throws RecordFault (a change record's slot given back to
// the ring); the entries it applied are added to Applied when given.
void obey_record(const Term& model, const Term& record, IdPairs& pairs);
void obey_record(const Term& model, const Term& record, IdPairs& pairs, NetChanges* applied);

// enact_from_file/6 (Model, Slot, IdPairs, NewIdPairs, Record, Deferred):
// maps a change record into Slot: a leading top_level_is(Top) renames the
// pair whose New is Model to Top-Model, a translated(T) after it is merged
// (merge_id_swaps/3), and the entries are remapped into the slot
// (swap_all_ids/6); with Deferred `no` they are also applied.  Fails when
// a header does not map or an entry cannot be remapped.
bool enact_from_file(const Term& model, const Term& slot, const Term& id_pairs, const Term& new_id_pairs,
                     const Term& record, const Term& deferred);
// The C++ form throws RecordFault; gives the mapped entries.  Given a
// session step, the record enters it (StepChanges) and is not applied.
std::vector<Term> map_change_record(const Term& model, int slot, const Term& record, IdPairs& pairs,
                                    StepChanges* step);

// Makes Items the only pending record header of Model.
void replace_pending_headers(const Term& model, const Term& items);

}  // namespace eng
