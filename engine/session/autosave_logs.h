// The autosave logs of top-level models: which file each model's records
// go to, the headers its next records carry, the naming of a log, and its
// life with the model (started for a new model, restarted after a save,
// deleted when the model goes).  The records themselves are written by
// autosave_records.h.
//
// Facts: autosave_file_is(Model, File), one per log of a top-level model,
// the oldest the one written to; translation_info(Model, Items), a pending
// record header, the oldest going in front of the next change record.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terms/trail.h"

namespace eng {

// autosave_file_is/2 (Model, File): each log, oldest first.
bool autosave_file_is(const Term& model, const Term& file, Cont k);

// translation_info/2 (Model, Items): each pending header, oldest first.
bool translation_info(const Term& model, const Term& items, Cont k);

// make_auto_name/3 (File, Extension, LogName): File with the first of the
// known model-file extensions (.vrl .VRL .vrs .VRS .ryn .RYN .pl .PL .ses
// .SES, exact case) that ends it removed once from the end, then
// Extension (an atom or a code list); LogName is an atom.  Empty when File
// or Extension is no text.
std::optional<Term> make_auto_name(const Term& file, const Term& extension);
bool make_auto_name(const Term& file, const Term& extension, const Term& log_name);

// True when a model other than Model writes the log Log.
bool log_of_another_model(const Term& model, const Term& log);

// The log names of a stem: Stem.vrx for N = 1, Stem-N.vrx after it.
Term numbered_log_name(const std::string& stem, int n);

// The files Stem-N.vrx (N from 2, written without leading zeros) that
// exist, in order of N, gaps and all.
std::vector<Term> numbered_logs(const std::string& stem);

// Makes the first free one of Stem.vrx, Stem-2.vrx, ... Model's log,
// with Header written as its first record.  A name is free when no other
// model of this run writes it and nothing lies there; a regular file that
// no running engine holds gives way when MayReplace allows (it is held
// while MayReplace looks at it, then deleted); a log of Model's own goes
// on.  The name is claimed at once and held for as long as Model writes
// it (log_holds.h): a log left by an earlier run is never appended to,
// nor one another engine writes, nor anything but a regular file.  When
// the claim fails (nothing is shown), Model has no log and no name: the
// claim waits, and each record Model writes tries it again, under the
// first free name then, until one succeeds (claim_waiting_log).  Gives
// the log claimed.
std::optional<Term> start_log(const Term& model, const std::string& stem, const Term& header,
                              std::function<bool(const Term& log)> may_replace);

// Tries the claim that waits for Model, showing bad_access when it fails.
// True when Model now has a log; false when no claim waits or it failed.
bool claim_waiting_log(const Term& model);

// Model's waiting claim, if any, is given up.
void forget_waiting_claim(const Term& model);

// True when Model has a log, or a claim of one waits.
bool has_autosave_log(const Term& model);

// Model's log beside File, named after File as make_auto_name names it:
// a free name (a log that an earlier run left for this very file, or one
// that holds nothing but its header, gives way), headed by File's header
// (file_header).  Nothing for a model that is not top-level.
void start_file_log(const Term& model, const Term& file);

// new_autosave/2 (Model, Name): starts the ring and the log of a new
// top-level model: a fresh ring (initialize_ring/1), the log
// PrefsDir/Name.vrx (start_log; a leftover that holds nothing but its
// header gives way) after any log the model has, headed by
// continues(new_model), and the pending header [top_level_is(Model)].
void new_autosave(const Term& model, const Term& name);

// clear_autosave/2 (Model, File): after Model was saved to File, its logs
// are deleted and its only log is File's name with .vrx (make_auto_name,
// start_file_log).  The only
// pending header is then [top_level_is(Model)]: the records after a save carry the identifier
// their restore needs.  The old logs go whatever happens, since the file
// no longer holds what they continue: should the fresh log not begin (an
// error raised), the person is told no_autosave first.
// Nothing for a model that is not top-level.
void clear_autosave(const Term& model, const Term& file);

// renew_autosave/1 (Model): a top-level model emptied in place (File >
// new, or a load into it that failed) starts a fresh log at once, as a new
// model has one: its logs are deleted and forgotten, its only log is the
// preferences folder's one named after its caption (start_log), and
// its only pending header
// [top_level_is(Model)].  Its ring is kept, so the moves it holds stay
// undoable.  A restore replays the log into a new model: the log's header
// carries the changes from a new model's properties to the ones Model
// kept (start_from_new_model, as continues(new_model, Entries)), so that
// the restore gives back Model as each record left it, and the kept
// properties even when no record follows.  The name and header are made
// before the old logs go; should the fresh log not begin after (an error
// raised), the person is told no_autosave first.  Nothing for a model
// that is not top-level.
void renew_autosave(const Term& model);

// scrub_autosave/1 (Model): forgets every log of Model, oldest first,
// deleting each (delete_log: never one another running engine holds),
// and drops the records held for it.  Nothing for a model that is not top-level.
void scrub_autosave(const Term& model);

// forget_autosave/1 (Model): a top-level model that goes, or has gone
// from the store already: its logs as scrub_autosave/1 scrubs them, and
// its pending headers forgotten.
void forget_autosave(const Term& model);

// Start-up: model editing reaches new_autosave/2 through its hook.
void provide_autosave_logs();

}  // namespace eng
