// Probe goals over the diagram geometry: drawing styles and link ends,
// component boxes and graphical attributes, view translations, outline
// crossings, drawing depths and overlap tests.
#include "diagram/component_boxes.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_styles.h"
#include "diagram/outline_crossings.h"
#include "diagram/view_translations.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes the diagram's style, box, translation, crossing and depth functions callable as probe
// goals. Arguments go through as terms in their original order, with no conversion or unification
// in the lambdas, so inputs and results alike travel inside the goal. Three entries are relations,
// which also pass on the continuation k; the others simply return the function's result. The five
// groups meet in one function, whose address the static object at the end gives to ProbeArea.
void register_style_goals() {
    register_probe_goal("use_style_for", 2, [](const Term& g) { return use_style_for(g.arg(0), g.arg(1)); });
    register_probe_goal("draw_style_for", 2, [](const Term& g) { return draw_style_for(g.arg(0), g.arg(1)); });
    register_probe_goal("density_for", 2, [](const Term& g) { return density_for(g.arg(0), g.arg(1)); });
    register_probe_goal("get_boundary_end", 2, [](const Term& g) { return get_boundary_end(g.arg(0), g.arg(1)); });
    // k travels beside the goal's own arguments, so the arity is 3 while has_outer_equiv is called
    // with four values.
    register_probe_relation("has_outer_equiv", 3,
                            [](const Term& g, Cont k) { return has_outer_equiv(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("connected_at", 2, [](const Term& g) { return connected_at(g.arg(0), g.arg(1)); });
}

// get_shape is the one entry in this group that needs a continuation; the other four return their
// result directly.
void register_box_goals() {
    register_probe_relation("get_shape", 3,
                            [](const Term& g, Cont k) { return get_shape(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("set_shape", 3, [](const Term& g) { return set_shape(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("change_shape", 3, [](const Term& g) { return change_shape(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("clear_shape", 2, [](const Term& g) { return clear_shape(g.arg(0), g.arg(1)); });
    register_probe_goal("make_bounding_box", 5, [](const Term& g) {
        return make_bounding_box(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

// The arguments are all passed as terms, so the compiler cannot notice two of them in the wrong
// order. translate and untranslate both take three, and exchanging their calls would still build.
void register_translation_goals() {
    register_probe_goal("translate_between", 4,
                        [](const Term& g) { return translate_between(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("add_to_translation", 3,
                        [](const Term& g) { return add_to_translation(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("add_boxes_to_translation", 4, [](const Term& g) {
        return add_boxes_to_translation(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("subtract_from_translation", 3,
                        [](const Term& g) { return subtract_from_translation(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("translate", 3, [](const Term& g) { return translate(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("untranslate", 3, [](const Term& g) { return untranslate(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("rel_translate", 3, [](const Term& g) { return rel_translate(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("gnumber", 1, [](const Term& g) { return gnumber(g.arg(0)); });
}

void register_crossing_goals() {
    // Seven arguments put the last index at 6. With a registered arity of 6, g.arg(6) would read
    // beyond the goal's last argument.
    register_probe_goal("crossing_point", 7, [](const Term& g) {
        return crossing_point(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    register_probe_goal("get_box_crossing", 4,
                        [](const Term& g) { return get_box_crossing(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_circle_crossings", 7, [](const Term& g) {
        return get_circle_crossings(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    register_probe_goal("get_submodel_corner_radius", 3,
                        [](const Term& g) { return get_submodel_corner_radius(g.arg(0), g.arg(1), g.arg(2)); });
    // The only relation among the crossing entries: k goes to get_cloud_centres, and the lambda
    // neither calls it nor inspects the result.
    register_probe_relation("get_cloud_centres", 3,
                            [](const Term& g, Cont k) { return get_cloud_centres(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("middle", 2, [](const Term& g) { return middle(g.arg(0), g.arg(1)); });
}

void register_depth_goals() {
    // The same name is registered twice, here with arity 3 and next with arity 4. The calls differ
    // in the same way, so this form supplies no fourth term.
    register_probe_goal("draws_at", 3, [](const Term& g) { return draws_at(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("draws_at", 4, [](const Term& g) { return draws_at(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("right_section", 2, [](const Term& g) { return right_section(g.arg(0), g.arg(1)); });
    register_probe_goal("interferes", 2, [](const Term& g) { return interferes(g.arg(0), g.arg(1)); });
    register_probe_goal("near", 2, [](const Term& g) { return near(g.arg(0), g.arg(1)); });
    register_probe_goal("line_dir_change_radius_is", 1,
                        [](const Term& g) { return line_dir_change_radius_is(g.arg(0)); });
}

// No group relies on another having run first, so their order can change; leaving one out would
// drop its goals from the probe.
void register_diagram_geometry_probe_goals() {
    register_style_goals();
    register_box_goals();
    register_translation_goals();
    register_crossing_goals();
    register_depth_goals();
}

// The object is not used again in this file. It exists for what its constructor does with the
// address, which is the only route to the functions above.
const ProbeArea area(&register_diagram_geometry_probe_goals);

}  // namespace
}  // namespace eng::probe
