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

#include <optional>
#include <string>
#include <vector>

#include "terms/function_ref.h"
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

// The name a log of Model begins under: the first of Stem.vrx,
// Stem-2.vrx, ... that no other model's log has and that names no file,
// unless MayReplace says the file there may go (it is then deleted).  A
// model starts its log only in a file that does not exist: a log left by
// an earlier run is never appended to.
Term free_log_name(const Term& model, const std::string& stem, FunctionRef<bool(const Term& log)> may_replace);

// Makes Log a log of Model, the header Header its first record.
void start_log(const Term& model, const Term& log, const Term& header);

// Model's log beside File, whose name is Stem: a free name (a log that an
// earlier run left for this very file, under that name, is deleted and
// its name taken), headed by File's header (file_header).
void start_file_log(const Term& model, const Term& file, const std::string& stem);

// new_autosave/2 (Model, Name): starts the ring and the log of a new
// top-level model: a fresh ring (initialize_ring/1), the log
// PrefsDir/Name.vrx (free_log_name) after any log the model has, headed by
// continues(new_model), and the pending header [top_level_is(Model)].
void new_autosave(const Term& model, const Term& name);

// clear_autosave/2 (Model, File): after Model was saved to File, its logs
// are deleted and its only log is File's name with .vrx (make_auto_name,
// start_file_log).  The only
// pending header is then [top_level_is(Model)]: the records after a save carry the identifier
// their restore needs.  Nothing for a model that is not top-level.
void clear_autosave(const Term& model, const Term& file);

// renew_autosave/1 (Model): a top-level model emptied in place (File >
// new, or a load into it that failed) starts a fresh log at once, as a new
// model has one: its logs are deleted and forgotten, its only log is the
// preferences folder's one named after its caption (free_log_name), and
// its only pending header
// [top_level_is(Model)].  Its ring is kept, so the moves it holds stay
// undoable.  A restore replays the log into a new model: the log's first
// change record also holds the changes from a new model's properties to
// the ones Model kept (begin_log_with/2), so that the restore gives back
// Model as each record left it.  Nothing for a model that is not
// top-level.
void renew_autosave(const Term& model);

// scrub_autosave/1 (Model): forgets every log of Model, oldest first,
// deleting each file the front end reports as existing, and drops the
// records held for it.  Nothing for a model that is not top-level.
void scrub_autosave(const Term& model);

// Start-up: model editing reaches new_autosave/2 through its hook.
void provide_autosave_logs();

}  // namespace eng
