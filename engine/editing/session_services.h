// What model editing asks of the editing session, a later folder: the
// drawing style.  The session (or its stand-in) fills these hooks at
// start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// The current drawing style: the style last set, `sd` when none has been.
extern Hook<Atom()> current_style;

}  // namespace eng::hooks

namespace eng {

// get_style/1 (Style): Style is the current drawing style; with Style
// given a test.
bool get_style(const Term& style);

}  // namespace eng
