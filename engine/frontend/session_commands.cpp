/*
 * Sends the commands that close windows and end the session through safe_tcl_eval and drops the
 * replies, so true means only that the call came back without raising.
 */
#include "frontend/session_commands.h"

#include "frontend/command_door.h"

namespace eng {

bool tk_certain_death(const Term& window) {
    safe_tcl_eval(Term::list({Term::atom("CertainDeathNode"), window}));
    return true;
}

bool tk_kill_window(const Term& window) {
    safe_tcl_eval(Term::list({Term::atom("ZapWindow"), window}));
    return true;
}

bool exit_RYN() {
    safe_tcl_eval(Term::list({Term::atom("exit_vorela")}));
    return true;
}

}  // namespace eng
