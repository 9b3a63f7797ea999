// Commands about models and runs: a finished move changed a model, a run
// is scrubbed, a closed model's helper windows go, and the three display
// updates that the front end may ask for by goal.  Each sends one command
// of plain words and lets the reply go; a front-end error raises.
#pragma once

#include "terms/term.h"

namespace eng {

bool tk_alter_model(const Term& model);                                   // AlterModel <model>
bool tk_scrub_run(const Term& model, const Term& flag);                   // ScrubRun <model> <flag>
bool tk_kill_helpers(const Term& model);                                  // DestroyHelpers <model>
bool update_tk_variable(const Term& a, const Term& b, const Term& c);     // UpdateDisplay <a> <b> <c>
bool tk_clear_graph(const Term& a);                                       // ClearGraph <a>
bool tk_update_sim_display(const Term& a, const Term& b, const Term& c);  // UpdateTimes <a> <b> <c>

}  // namespace eng
