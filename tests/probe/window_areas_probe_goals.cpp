// Probe goals over window areas and frames: the window's model kept with
// the window, links re-attached at a border, the modes that cross borders,
// the frame a drag is read in, a dragged outline, and snapping and moving
// stored positions between frames.
#include "interaction/boundary_resize.h"
#include "interaction/drag_frames.h"
#include "interaction/snapping.h"
#include "interaction/window_areas.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes the functions on window areas, drag frames and snapping callable as goals, with the
// arguments passed on by position. None of them takes a continuation, so a goal runs its function
// once. Functions that return a bool decide whether the goal succeeds, and those that return
// nothing go through effect. The three groups are registered by one function, which the ProbeArea
// object at the end receives.
void register_window_area_goals() {
    register_probe_goal("resize_top_win", 3,
                        [](const Term& g) { return resize_top_win(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("adjust_display_area", 2,
                        [](const Term& g) { return adjust_display_area(g.arg(0), g.arg(1)); });
    register_probe_goal("tweak_link_connections", 2,
                        effect([](const Term& g) { tweak_link_connections(g.arg(0), g.arg(1)); }));
    // The two mode checks have arity 0, so the goal term is left unnamed; their answer depends on
    // state held elsewhere, not on arguments.
    register_probe_goal("multi_level_mode", 0, [](const Term&) { return multi_level_mode(); });
    register_probe_goal("multi_object_mode", 0, [](const Term&) { return multi_object_mode(); });
}

void register_drag_frame_goals() {
    register_probe_goal("update_context", 4,
                        [](const Term& g) { return update_context(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // The declared arity must match the highest index read: six arguments here mean g.arg(0) to
    // g.arg(5).
    register_probe_goal("check_exits", 6, [](const Term& g) {
        return check_exits(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("check_entries", 5, [](const Term& g) {
        return check_entries(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("update_object_boundary", 4, [](const Term& g) {
        return update_object_boundary(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
}

void register_snapping_goals() {
    register_probe_goal("resnap", 2, effect([](const Term& g) { resnap(g.arg(0), g.arg(1)); }));
    // Unlike resnap above, align returns a bool, so a probe can see it fail; wrapping it in effect
    // would lose that result.
    register_probe_goal("align", 1, [](const Term& g) { return align(g.arg(0)); });
    register_probe_goal("adjust_posn", 2, effect([](const Term& g) { adjust_posn(g.arg(0), g.arg(1)); }));
    register_probe_goal("relative_coord_attribute", 1,
                        [](const Term& g) { return relative_coord_attribute(g.arg(0)); });
    register_probe_goal("move_boxes", 2, effect([](const Term& g) { move_boxes(g.arg(0), g.arg(1)); }));
}

void register_window_areas_probe_goals() {
    register_window_area_goals();
    register_drag_frame_goals();
    register_snapping_goals();
}

const ProbeArea area(&register_window_areas_probe_goals);

}  // namespace
}  // namespace eng::probe
