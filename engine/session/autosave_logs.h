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

// new_autosave/2 (Model, Name): starts the ring and the log of a new
// top-level model: a fresh ring (initialize_ring/1), the log
// PrefsDir/Name.vrx after any log the model has, and the pending header
// [top_level_is(Model)].  A file of that name is appended to.
void new_autosave(const Term& model, const Term& name);

// clear_autosave/2 (Model, File): after Model was saved to File, its logs
// are deleted and its only log is File's name with .vrx (make_auto_name),
// any file of that name deleted too.  The only pending header is then
// [top_level_is(Model)]: the records after a save carry the identifier
// their restore needs.  Nothing for a model that is not top-level.
void clear_autosave(const Term& model, const Term& file);

// renew_autosave/1 (Model): a top-level model emptied in place (File >
// new, or a load into it that failed) starts a fresh log at once, as a new
// model has one: its logs are deleted and forgotten, its only log is the
// preferences folder's one named after its caption (a file left at that
// name deleted), and its only pending header [top_level_is(Model)].  Its
// ring is kept, so the moves it holds stay undoable; each record of the
// log holds whole facts, so a restore into a fresh model gives back what
// the records after the emptying made.  Nothing for a model that is not
// top-level.
void renew_autosave(const Term& model);

// scrub_autosave/1 (Model): forgets every log of Model, oldest first,
// deleting each file the front end reports as existing, and drops the
// records held for it.  Nothing for a model that is not top-level.
void scrub_autosave(const Term& model);

// Start-up: model editing reaches new_autosave/2 through its hook.
void provide_autosave_logs();

}  // namespace eng
