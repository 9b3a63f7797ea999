/*
 * Binds six goal names, each with a fixed arity, to the functions that carry them out, passing the
 * goal's arguments on by position.
 */
#include "frontend/command_layer_goals.h"

#include "terms/goals.h"
#include "frontend/model_run_commands.h"
#include "support/module_declarations.h"

namespace eng {

void register_command_layer_goals() {
    // Accepts whatever answer it is given, so a declaration stops at its first one. The handlers
    // hold copies, since they outlive this call.
    const auto first = [] { return true; };
    register_goal("sys_module", 2, [first](const Term& g) { return sys_module(g.arg(0), g.arg(1), first); });
    register_goal("sys_use_module", 1, [first](const Term& g) { return sys_use_module(g.arg(0), first); });
    register_goal("sys_meta_predicate", 1, [first](const Term& g) { return sys_meta_predicate(g.arg(0), first); });
    register_goal("update_tk_variable", 3,
                  [](const Term& g) { return update_tk_variable(g.arg(0), g.arg(1), g.arg(2)); });
    register_goal("tk_clear_graph", 1, [](const Term& g) { return tk_clear_graph(g.arg(0)); });
    register_goal("tk_update_sim_display", 3,
                  [](const Term& g) { return tk_update_sim_display(g.arg(0), g.arg(1), g.arg(2)); });
}

}  // namespace eng
