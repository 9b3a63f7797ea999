// Stand-in for the completion of moves and additions at a release, until
// the pointer interaction provides it; it is replaced in place by its real
// version.
#pragma once

#include "terms/term.h"

namespace eng {

// unclick_obj/0: the release that no rubber band or start choice took, by
// the first row that applies:
// - a pending addition (doing_add/1) of a class that is primitive and no
//   line, which the press has placed: every instant_link/1 is forgotten
//   and the move of the current node ends with finish_move(Node, 1);
// - mode `select` with a moving object: phase peruse, and, when
//   moved_something/0 holds, it is taken away and the move ends with
//   finish_move(Object, 0);
// - phase barge, moving, moving_text, moving_start or moving_finish:
//   phase peruse;
// - otherwise it fails.
bool unclick_obj();

}  // namespace eng
