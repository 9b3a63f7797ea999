// Requests to the front end that close windows and end the session.
#pragma once

#include "terms/term.h"

namespace eng {

// tk_certain_death/1: "CertainDeathNode Window"; the front end removes the
// window's model (calling back tk_certain_death_node/1) before it answers.
bool tk_certain_death(const Term& window);

// tk_kill_window/1: "ZapWindow Window".
bool tk_kill_window(const Term& window);

// exit_RYN/0: "exit_vorela", once, when every window is closed.
bool exit_RYN();

}  // namespace eng
