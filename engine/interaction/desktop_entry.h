// The front end's half of MakeDesktopNode: while the engine waits for that
// command's answer, the front end calls tk_make_desktop_node/1.
#pragma once

#include "terms/term.h"

namespace eng {

// tk_make_desktop_node/1 (Hidden): makes a top-level model, with a new
// window when Hidden is 0, else with a hidden window named dummy and the
// next five-digit number of that prefix; hands {Node Window} back through
// fromProlog.  A model whose hand-back fails goes again.
bool tk_make_desktop_node(const Term& hidden);

// Start-up: tk_make_desktop_node/1 becomes a goal of the front end.
void provide_desktop_entry();

}  // namespace eng
