// The drawing style of the editing session: `sd` until the front end sets
// another.  Stands in for the session's own state until that subsystem
// provides it.
#pragma once

#include "terms/term.h"

namespace eng {

// change_style/1 (Style): makes Style the current drawing style; fails for
// anything but an atom.
bool change_style(const Term& style);

// Start-up: model editing reads the style through its hook; change_style/1
// becomes a goal of the front end.
void provide_drawing_style();

}  // namespace eng
