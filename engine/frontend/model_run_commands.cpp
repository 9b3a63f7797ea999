/*
 * Puts a command word and its arguments into one list and passes it to send_command, whose result
 * each function returns as its own.
 */
#include "frontend/model_run_commands.h"

#include "frontend/command_parts.h"

namespace eng {
namespace {

bool send(std::initializer_list<Term> words) { return send_command(Term::list(words)); }

}  // namespace

bool tk_alter_model(const Term& model) { return send({Term::atom("AlterModel"), model}); }

bool tk_scrub_run(const Term& model, const Term& flag) { return send({Term::atom("ScrubRun"), model, flag}); }

bool tk_kill_helpers(const Term& model) { return send({Term::atom("DestroyHelpers"), model}); }

// The arguments enter the list in this order and just as given: nothing here brackets or escapes
// them.
bool update_tk_variable(const Term& a, const Term& b, const Term& c) {
    return send({Term::atom("UpdateDisplay"), a, b, c});
}

bool tk_clear_graph(const Term& a) { return send({Term::atom("ClearGraph"), a}); }

bool tk_update_sim_display(const Term& a, const Term& b, const Term& c) {
    return send({Term::atom("UpdateTimes"), a, b, c});
}

}  // namespace eng
