/*
 * Gives the moving tag to an element and its contents in each window found for it, collecting
 * windows and parts first and then marking every pairing of the two.
 */
#include "interaction/moving_tag_stand_in.h"

#include <vector>

#include "diagram/window_drawing.h"
#include "frontend/canvas_editing.h"
#include "model/drawing_containment.h"
#include "terms/unify.h"

namespace eng {

void tag_movable(const Term& element) {
    std::vector<Term> windows, inside;
    const Term window = Term::var(), part = Term::var();
    find_relevant_windows(element, window, Term::var(), Term::var(), [&] {
        windows.push_back(window.deref());
        // Returning false refuses the answer, which makes the search go on until all windows are
        // collected.
        return false;
    });
    if (windows.empty()) return;
    contains(element, part, [&] {
        inside.push_back(part.deref());
        return false;
    });
    for (const Term& w : windows)
        for (const Term& p : inside) mark_obj(w, p);
}

}  // namespace eng
