// Drawing links: one flow, squirt, influence, relation section or ghost
// link in one window at one depth: its arrow, the bow tie of a flow or
// squirt, and its caption, in that order.
#pragma once

#include "terms/term.h"

namespace eng {

// display_link_in/4 (Window, Link, Depth, Translation): draws the link.
// Fails, sending nothing, when the link is not shown here; fails when the
// route, the arrow or the caption fails after that (commands sent stay).
bool display_link_in(const Term& window, const Term& link, const Term& depth, const Term& translation);

}  // namespace eng
