// Probe goals over presses on the canvas: the grid pitch and snapping,
// adding at a point, and the stand-ins they call.
#include "interaction/addition_checks.h"
#include "interaction/canvas_press.h"
#include "interaction/grid_snapping.h"
#include "interaction/menu_hooks.h"
#include "interaction/placement.h"
#include "interaction/new_links.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Lets a probe drive the handling of canvas presses step by step, from the grid and snapping
// through placing elements to the press itself. The goals share whatever state the called
// functions keep, so the order in which a probe calls them can matter. Functions that return a
// verdict pass it on, and those that do not are wrapped to succeed.
void register_grid_goals() {
    // Registered as a relation: the continuation k is handed to grid_pitch_is, which reports
    // through it instead of through a result unified here.
    register_probe_relation("grid_pitch_is", 2,
                            [](const Term& g, Cont k) { return grid_pitch_is(g.arg(0), g.arg(1), k); });
    // A goal without arguments has nothing to read, so the term parameter is left unnamed.
    register_probe_goal("check_snap", 0, [](const Term&) {
        check_snap();
        return true;
    });
    register_probe_goal("set_snap", 0, [](const Term&) {
        set_snap();
        return true;
    });
    register_probe_goal("snap_to_grid", 2, [](const Term& g) { return snap_to_grid(g.arg(0), g.arg(1)); });
}

// insert_variable/5 is reached through the model editing's hook, registered
// with the border links.
void register_placement_goals() {
    register_probe_goal("insert", 4, [](const Term& g) { return insert(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("add_at_point", 5,
                        [](const Term& g) { return add_at_point(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    // No verdict comes back from do_linear, so the goal succeeds once the call returns.
    register_probe_goal("do_linear", 2, [](const Term& g) {
        do_linear(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("attempt_addition", 6, [](const Term& g) {
        return attempt_addition(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
}

// Presses are registered at three depths of detail, with three, six and seven arguments, so a
// probe can enter at click or go straight to click_in or click_on_sub with the further arguments
// given by hand.
void register_canvas_goals() {
    register_probe_goal("click", 3, [](const Term& g) { return click(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("click_in", 6, [](const Term& g) {
        return click_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("click_on_sub", 7, [](const Term& g) {
        return click_on_sub(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    // Returns true after the call, so a probe sees the effect of save_params only through later
    // goals.
    register_probe_goal("save_params", 3, [](const Term& g) {
        save_params(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    register_probe_goal("check_same_desktop", 1, [](const Term& g) { return check_same_desktop(g.arg(0)); });
    register_probe_goal("new_selection", 1, [](const Term& g) { return new_selection(g.arg(0)); });
    register_probe_goal("check_drawing_at_depth", 4, [](const Term& g) {
        return check_drawing_at_depth(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("doing_add", 1, [](const Term& g) { return doing_add(g.arg(0)); });
    register_probe_goal("make_terminator", 3, [](const Term& g) {
        make_terminator(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    // This goes through the hook, so the provider in place when the goal runs decides what
    // happens.
    register_probe_goal("set_cursor_for", 1, [](const Term& g) {
        hooks::set_cursor_for(g.arg(0));
        return true;
    });
}

// ProbeArea is given a single function, so a new group of goals must be called from here to be
// registered.
void register_canvas_presses_probe_goals() {
    register_grid_goals();
    register_placement_goals();
    register_canvas_goals();
}

const ProbeArea area(&register_canvas_presses_probe_goals);

}  // namespace
}  // namespace eng::probe
