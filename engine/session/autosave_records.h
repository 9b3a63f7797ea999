// Writing the autosave log of a top-level model: one record per finished
// move, undo and redo, each a term written by write_with_breaks/2 (in the
// internal encoding, then "." and a line feed).  The log is held open by
// this engine from its claim (log_holds.h); each record goes to its end
// in one write before the writer returns, so a finished move is in the
// file when its move end returns, whatever becomes of the engine.
//
// A change record is a list: an optional header (top_level_is(Id), then
// translated(IdPairs)) and the entries of one move, add(Fact) and
// remove(Fact), in standard order without duplicates.  Besides change
// records a log holds the words pause, undo and redo.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/trail.h"

namespace eng {

// A record made ready to be written before the change it records takes
// effect.  All the memory writing it needs (its text, room to keep the
// text while the log cannot take it) is taken as it is made, which
// changes nothing; so that a step, once made, always reaches its log or
// waits, held, for the next record.
class ReadyRecord {
public:
    // Record, as append_to_log/2 takes it, for Model's log.
    ReadyRecord(const Term& model, const Term& record);
    // A change record of Entries (a list), with what Model's next record
    // begins with (begin_log_with/2) and its oldest pending header
    // (translation_info/2) taken in, as into_save_file/2 writes it.
    static ReadyRecord change_record(const Term& model, const Term& entries);

    // Writes the record, as append_to_log/2 does: what the record took
    // in leaves the model, and the text goes to its log or, when the log
    // cannot take it or the memory runs short, is held and written before
    // the next.  Asks for no memory beyond what reaching and writing the
    // log take; never raises.  False for a record no restore can obey.
    bool write();

private:
    Term model_;
    bool loggable_ = false;
    bool takes_start_ = false;
    std::optional<Term> header_;  // the translation_info/2 fact taken in
    std::string text_;
};

// A ready change record of the entries of one step, in any order: as
// stored, or with add and remove swapped.  Of a ring slot's, with Direction
// `yes` or `no` for those.
ReadyRecord step_record(const Term& model, std::vector<Term> entries, bool as_stored);
ReadyRecord slot_record(const Term& model, const Term& slot, const Term& direction);

// point_act/4 (Model, Slot, Direction, Entry): each entry of the ring
// slot, as stored (`yes`) or with add and remove swapped (`no`); nothing
// for any other Direction.
bool point_act(const Term& model, const Term& slot, const Term& direction, const Term& entry, Cont k);

// update_autosave/3 (Model, Slot, Direction): the slot's entries by
// point_act/4, sorted without duplicates, as one record (into_save_file/2).
// Always succeeds.
void update_autosave(const Term& model, const Term& slot, const Term& direction);

// into_save_file/2 (Model, Entries): takes Model's oldest pending header
// (translation_info/2), when it has one, and appends its items followed by
// Entries as one record.  Always succeeds.
void into_save_file(const Term& model, const Term& entries);

// append_to_log/2 (Model, Record): appends Record to the oldest log of
// Model that this engine holds or can hold (one that does not open shows
// bad_access; one another running engine holds is passed over).  A model
// whose log's claim failed tries the claim again first (bad_access is
// shown when it fails again).  When no log can be held, the record is
// held and written, in order, before the model's next record; a model
// with neither a log nor a waiting claim drops it.  An error while
// writing gives the log up (give_up_log) and drops the records of that
// write.  Fails, writing nothing, for a record no restore can obey:
// anything but pause, undo, redo or a list of header items then ground
// add/remove entries of the model relations.
bool append_to_log(const Term& model, const Term& record);

// begin_log_with/2 (Model, Entries): Entries join the next change record
// written for Model, as changes made before that record's own: an entry
// the record undoes leaves both out.  For a log whose restore starts from
// a model other than the one it was begun from.
void begin_log_with(const Term& model, std::vector<Term> entries);

// Model's autosave stops with its log File, as no_autosave(File, Error)
// tells the modeller: the message is shown, File is forgotten and the
// records held for Model dropped; File stays on disk when it holds
// something a restore gives back, and goes otherwise.  Model's later
// records are written only once it has a log again (a save or an open).
void give_up_log(const Term& model, const Term& file, const Term& error);

// tell_autosave_stopped/3 (Model, File, Error): the person is told that
// Model's autosave at File stopped (no_autosave), on the room kept aside;
// where even that runs short the telling is owed (support/owed_work.h),
// and told as a goal ends with room unless Model has a log again by then.
// Never raises.
void tell_autosave_stopped(const Term& model, const Term& file, const Term& error) noexcept;

// Start-up: fills the finisher of the tellings owed.
void provide_autosave_telling();

// Model's autosave stops with every log it writes, as give_up_log/3 stops
// it with one (Error tells why): for a model whose changes can neither be
// recorded nor taken back.  Without a log, the records held for it go.
void give_up_autosave(const Term& model, const Term& error);

// Start-up: fills the finisher of the records owed to their logs.  A
// record held because memory ran short on its way to the log is owed
// (support/owed_work.h): it goes out once the goal that ran short has
// given its memory back, not only with the model's next record.  A record
// held because its log does not take it waits for the next record.
void provide_held_records();

// Drops the records held for Model, and the entries its next record was
// to begin with (its logs are gone); they are no longer owed.
void forget_held_records(const Term& model);

}  // namespace eng
