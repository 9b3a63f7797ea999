// The autosave log of a top-level model: which file its finished moves are
// appended to, and the header that the first record carries.  Stands in
// for the session's undo ring and autosave until that subsystem provides
// them: a new model's log is recorded, nothing is written yet.
#pragma once

#include "terms/term.h"

namespace eng {

// new_autosave/2 (Model, Name): records the log PrefsDir/Name.vrx of Model
// (autosave_file_is/2, after any it has) and the pending header
// [top_level_is(Model)] (translation_info/2).  Always succeeds.
void new_autosave(const Term& model, const Term& name);

// Start-up: model editing reaches it through its hook.
void provide_autosave_logs();

}  // namespace eng
