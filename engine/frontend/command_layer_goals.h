// The goals of the command layer that the front end may send: the module
// declarations and the three display updates.
#pragma once

namespace eng {

// Registers sys_module/2, sys_use_module/1, sys_meta_predicate/1,
// update_tk_variable/3, tk_clear_graph/1 and tk_update_sim_display/3.  A
// goal gives its first answer.
void register_command_layer_goals();

}  // namespace eng
