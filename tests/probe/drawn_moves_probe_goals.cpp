// Probe goals over moving and redrawing drawn items, canvas growth and
// window fitting, and the links that follow an element (reached through
// the drawing's hook, as the drawing reaches it).
#include "diagram/canvas_growth.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Gives the probe access to the functions that move and redraw drawn items and that grow or fit
// canvases. The lambdas pass the goal's arguments on as terms and return the function's own
// result, except for the link-following entry, which goes through a hook and reports success
// itself. Both groups are registered by one function, whose address the static object at the end
// hands to ProbeArea.
void register_drawn_move_goals() {
    register_probe_goal("move_text", 2, [](const Term& g) { return move_text(g.arg(0), g.arg(1)); });
    register_probe_goal("tag_movable", 1, [](const Term& g) { return tag_movable(g.arg(0)); });
    register_probe_goal("mark_model", 2, [](const Term& g) { return mark_model(g.arg(0), g.arg(1)); });
    // With arity 0 there is nothing to read, so the goal parameter is left unnamed.
    register_probe_goal("untag_all", 0, [](const Term&) { return untag_all(); });
    register_probe_goal("shift_marked", 2, [](const Term& g) { return shift_marked(g.arg(0), g.arg(1)); });
    register_probe_goal("move_display", 2, [](const Term& g) { return move_display(g.arg(0), g.arg(1)); });
    register_probe_goal("shift_model", 3,
                        [](const Term& g) { return shift_model(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("move_group", 2, [](const Term& g) { return move_group(g.arg(0), g.arg(1)); });
    register_probe_goal("update_link_route", 1, [](const Term& g) { return update_link_route(g.arg(0)); });
    register_probe_goal("reroute_display", 1, [](const Term& g) { return reroute_display(g.arg(0)); });
    register_probe_goal("redisplay", 1, [](const Term& g) { return redisplay(g.arg(0)); });
    register_probe_goal("redisplay_border", 1, [](const Term& g) { return redisplay_border(g.arg(0)); });
}

void register_canvas_growth_goals() {
    register_probe_goal("expand_canvas", 2, [](const Term& g) { return expand_canvas(g.arg(0), g.arg(1)); });
    register_probe_goal("grow_to_scale", 5, [](const Term& g) {
        return grow_to_scale(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("adjust_toplevel_windows", 2,
                        [](const Term& g) { return adjust_toplevel_windows(g.arg(0), g.arg(1)); });
    register_probe_goal("refatten_toplevels", 2,
                        [](const Term& g) { return refatten_toplevels(g.arg(0), g.arg(1)); });
    register_probe_goal("adjust_submodel_internals", 1,
                        [](const Term& g) { return adjust_submodel_internals(g.arg(0)); });
    // The lambda returns true whenever the hook call returns, so success here says only that the
    // call completed, not that any link was changed.
    register_probe_goal("make_links_follow", 1, [](const Term& g) {
        hooks::make_links_follow(g.arg(0));
        return true;
    });
}

// Both groups have to be called from here, since this is the only function whose address is handed
// over below.
void register_drawn_moves_probe_goals() {
    register_drawn_move_goals();
    register_canvas_growth_goals();
}

// Takes the function's address and does not call it at this point; what happens with it is up to
// ProbeArea's constructor, which runs during static initialisation.
const ProbeArea area(&register_drawn_moves_probe_goals);

}  // namespace
}  // namespace eng::probe
