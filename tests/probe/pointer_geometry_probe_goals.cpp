// Probe goals over the pointer geometry: approaches to routes, bow-tie,
// kink, spline and caption drags, the compass grid, hit tests, regions and
// box bounds.  The relations with several answers are also given whole to
// findall/3.
#include "diagram/box_bounds.h"
#include "diagram/compass_grid.h"
#include "diagram/hit_tests.h"
#include "diagram/pointer_drags.h"
#include "diagram/route_approaches.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_route_approach_goals() {
    // register_probe_relation stores a relation twice: as a goal whose k accepts the first answer,
    // and in the table that solve searches for findall/3. Registered with register_probe_goal
    // instead, it would give findall/3 one answer at most.
    register_probe_relation("any_distance", 3,
                            [](const Term& g, Cont k) { return any_distance(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_relation("closest_centre", 5, [](const Term& g, Cont k) {
        return closest_centre(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    register_probe_goal("get_caption_anchor", 2, [](const Term& g) { return get_caption_anchor(g.arg(0), g.arg(1)); });
}

void register_drag_goals() {
    // A drag goal takes no continuation, so it gives one answer at most, and findall/3 over it
    // collects a list of no more than one element.
    register_probe_goal("adjust_bowtie", 2, [](const Term& g) { return adjust_bowtie(g.arg(0), g.arg(1)); });
    register_probe_goal("adjust_kink", 2, [](const Term& g) { return adjust_kink(g.arg(0), g.arg(1)); });
    register_probe_goal("adjust_spline", 2, [](const Term& g) { return adjust_spline(g.arg(0), g.arg(1)); });
    register_probe_goal("update_text_position", 3,
                        [](const Term& g) { return update_text_position(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("find_new_box", 5, [](const Term& g) {
        return find_new_box(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

void register_compass_goals() {
    // The arity counts the terms of the goal only; k is a seventh argument of map and comes from
    // whoever runs the relation. The arity must be one more than the highest g.arg used: g.arg(5)
    // needs 6.
    register_probe_relation("map", 6, [](const Term& g, Cont k) {
        return map(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), k);
    });
    register_probe_goal("slice", 4, [](const Term& g) { return slice(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_hit_test_goals() {
    // k is called while the bindings of an answer are in force, and solve undoes them when k says
    // no. A caller that keeps an answer must copy it inside k, as findall/3 does with copy_term.
    register_probe_relation("targets", 5, [](const Term& g, Cont k) {
        return targets(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    register_probe_relation("inside", 3, [](const Term& g, Cont k) { return inside(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("inside_shape", 4,
                        [](const Term& g) { return inside_shape(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("inside_range", 3, [](const Term& g) { return inside_range(g.arg(0), g.arg(1), g.arg(2)); });
    // This is a goal with a single answer while get_overlaps below is a relation, so only the
    // second can give findall/3 several answers to collect.
    register_probe_goal("get_inclusions", 3,
                        [](const Term& g) { return get_inclusions(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_relation("get_overlaps", 3,
                            [](const Term& g, Cont k) { return get_overlaps(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("get_closest_edge", 4,
                        [](const Term& g) { return get_closest_edge(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_box_bound_goals() {
    register_probe_goal("fits_inside", 2, [](const Term& g) { return fits_inside(g.arg(0), g.arg(1)); });
    register_probe_relation("contains_box", 2,
                            [](const Term& g, Cont k) { return contains_box(g.arg(0), g.arg(1), k); });
    register_probe_relation("in_box", 3, [](const Term& g, Cont k) { return in_box(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("unite_boxes", 4,
                        [](const Term& g) { return unite_boxes(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("exclude_boxes", 5, [](const Term& g) {
        return exclude_boxes(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("get_inner_bound", 3,
                        [](const Term& g) { return get_inner_bound(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("get_outer_bound", 4,
                        [](const Term& g) { return get_outer_bound(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

// No pair of name and arity occurs twice among these groups, so their order has no effect on which
// function a goal reaches.
void register_pointer_geometry_probe_goals() {
    register_route_approach_goals();
    register_drag_goals();
    register_compass_goals();
    register_hit_test_goals();
    register_box_bound_goals();
}

// The unnamed namespace keeps the name area local to this file, so the other probe files can use
// the same name without a clash at link time.
const ProbeArea area(&register_pointer_geometry_probe_goals);

}  // namespace
}  // namespace eng::probe
