// Stand-ins for the presses on a diagram element and on its caption, which
// the entry goals hand on to; replaced by the presses on objects.
#pragma once

#include "terms/term.h"

namespace eng {

// click_obj/4 (X, Y, Element, ClickCode) and click_text/4 (same): fail.
bool click_obj(const Term& x, const Term& y, const Term& element, const Term& code);
bool click_text(const Term& x, const Term& y, const Term& element, const Term& code);

}  // namespace eng
