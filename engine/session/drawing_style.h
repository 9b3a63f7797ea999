// The diagram style of the editing session, style_is/1: `sd` until
// another is set.
#pragma once

#include "terms/term.h"

namespace eng {

// change_style/1 (Style): Style becomes the style, whatever it is.
void change_style(const Term& style);

// The style: the first style_is/1 fact, else `sd`.  get_style/1 (in model
// editing, through its hook) unifies its argument with it.
Term session_style();

// Start-up: model editing reads the style through its hook.
void provide_drawing_style();

}  // namespace eng
