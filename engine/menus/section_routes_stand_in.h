// Stand-in for the menu commands' re-routing of link chains until they
// are built: it accepts a list of sections and draws nothing.  Model
// editing reaches it through its hook.
#pragma once

#include "terms/term.h"

namespace eng {

// reroute_sections/1 (Sections): true for a proper list of sections (arcs
// of the model), false for anything else; draws nothing yet.
bool reroute_sections(const Term& sections);

// Start-up: fills model editing's hook.
void provide_section_routes_stand_in();

}  // namespace eng
