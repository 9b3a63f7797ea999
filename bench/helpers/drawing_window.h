// A window that draws, as a session has it: every kind drawn to any depth
// and every section of a link shown, as the front end's full detail sets
// them.
#pragma once

#include "session/session_windows.h"
#include "terms/term.h"

namespace eng::bench {

// Window shows model, drawing all of it.
inline void open_drawing_window(const Term& window, const Term& model) {
    for (const char* kind :
         {"ghost_link", "influence", "variable", "flow", "compartment", "submodel", "caption", "text"})
        set_display_depth(window, Term::atom(kind), Term::integer(32));
    set_display_depth(window, Term::atom("sections"), Term::atom("showAll"));
    create_window(window, model);
}

}  // namespace eng::bench
