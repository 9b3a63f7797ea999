/*
 * Completes a pointer release by trying its rows in order and stopping at the first that succeeds.
 * The rows read the gesture's state from the session and the fact store, and a move they end goes
 * through finish_move, directly or by update_runnable.
 */
#include "interaction/release_services_stand_in.h"

#include "interaction/new_links.h"
#include "interaction/pointer_drag.h"
#include "interaction/release.h"
#include "model/class_catalogue.h"
#include "session/gesture_state.h"
#include "session/interaction_phase.h"
#include "session/move_end.h"
#include "session/session_state.h"
#include "terms/fact_store.h"

namespace eng {

namespace {

// A component the press has already placed: the release only ends the move.
bool complete_placed_addition() {
    const Term cls = Term::var();
    TrailScope undo;
    if (!doing_add(cls)) return false;
    // Comes before the node and class checks, so these facts go even when this row then fails and
    // the next one is tried.
    facts().retractall(Term::compound("instant_link", {Term::var()}));
    const Term node = Term::var();
    if (!get_current_node(node)) return false;
    if (!is_primitive(cls) || is_class_of_sort(cls, Term::atom("line"))) return false;
    return update_runnable(node);
}

bool complete_move() {
    const Term moving = Term::var();
    TrailScope undo;
    if (!get_mode(Term::atom("select")) || !get_moving_obj(moving)) return false;
    initialize_phase();
    // The retract is test and reset in one, so a press that moved nothing ends without
    // finish_move.
    if (facts().retract(Term::atom("moved_something"))) finish_move(moving, Term::integer(0));
    return true;
}

bool end_plain_gesture() {
    for (const char* phase : {"barge", "moving", "moving_text", "moving_start", "moving_finish"})
        if (get_phase(Term::atom(phase))) {
            initialize_phase();
            return true;
        }
    return false;
}

}  // namespace


bool unclick_obj() { return complete_placed_addition() || complete_move() || end_plain_gesture(); }

}  // namespace eng
