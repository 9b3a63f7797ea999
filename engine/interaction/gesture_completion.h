// Completing the gesture at the release, once no rubber band or start
// choice took it: a pending addition (a link drawn to its finish, a
// submodel box dragged out, a component the press placed), a move in
// select mode (a quick drag put down with its check, a dragged border),
// a ghost dropped in ghost mode, or a gesture that only returns to peruse.
// Each completion ends the move as its own undo step, except a link whose
// finish is refused: it is given up, and ends no move.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// What a quick drag needs of the press and that the release clears before
// the completion runs: the mark ghostly_move(X, Y) and the moving sets
// (currently_moving_set/1 facts), as they stood.
struct QuickDrag {
    Term x, y;
    std::vector<Term> moving_sets;
};

// The quick drag in progress, if any; its mark is taken away here, so
// that no later drag skips the overlap check whatever the release does.
std::optional<QuickDrag> take_quick_drag();

// unclick_obj/0: the first row that applies:
// 3. doing_add/1 gives a class C (every instant_link/1 is forgotten, then
//    the current node N is taken): a link class is completed by phase
//    (dragging: the link tied from its origin to the terminator of the
//    line finish object, the sections around it rerouted; barge: the
//    refused start's colour restored); a submodel in phase dragging wraps
//    the pending outline through attempt_new_component/2; any other
//    primitive class was placed by the press.  finish_move(N, 1).  A
//    finish refused (the line finish object `none`, or no room for the
//    end cloud of a flow or squirt on a submodel) gives the link up with
//    the start its press made (abandon_pending_link/0) and ends no move:
//    what waited for the next move end stays pending.
// 4. Mode select with a moving object M: a quick drag is moved back to its
//    press point and put down once more with the check (the warning
//    overlap(drag, selection) when refused), or a dragged border sets the
//    canvas region of the windows showing M; phase peruse; when
//    moved_something/0 held, finish_move(M, 0).
// 5. Mode ghost, phase dragging: the first lit object is the start; each
//    target at level 2 and then a new component at the middle of the
//    pending outline is tried as its ghost, for each ghost type in turn;
//    bad_ghost when none could be made.  finish_move(N, 1).
// 6. Phase barge, moving, moving_text, moving_start or moving_finish:
//    phase peruse.
// Fails when no row applies, or a completion fails after it committed.
bool unclick_obj();

// unclick_obj/0 given the quick drag that the release took before it
// cleared the press's facts and tags; row 4 restores them for its moves.
bool unclick_obj(const std::optional<QuickDrag>& quick);

}  // namespace eng
