// Probe goals over the helpers of the upgrade steps for model text of
// program versions 5.0 to 6.0, and the interaction services they use (the
// nearest point of a route is registered with the pointer geometry).  The
// steps themselves are reached through the model text reader's probe goals.
#include "interaction/drawn_routes.h"
#include "interaction/propagation.h"
#include "modelfiles/later_upgrades.h"
#include "probe.h"
#include "terms/unify.h"
#include "text/code_lists.h"

namespace eng::probe {
namespace {

void register_later_upgrades_probe_goals() {
    register_probe_goal("posn_if_needed", 2, [](const Term& g) { return posn_if_needed(g.arg(0), g.arg(1)); });
    register_probe_goal("floatify_large_ints", 3,
                        [](const Term& g) { return floatify_large_ints(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("dequote_ET", 2, [](const Term& g) { return unify(g.arg(1), dequote_ET(g.arg(0))); });
    register_probe_goal("dequote_ET_units", 2,
                        [](const Term& g) { return unify(g.arg(1), dequote_ET_units(g.arg(0))); });
    register_probe_goal("dequote_role_ETs", 2, [](const Term& g) { return dequote_role_ETs(g.arg(0), g.arg(1)); });
    register_probe_goal("update_per_record_bracket_style", 1,
                        [](const Term& g) { return update_per_record_bracket_style(g.arg(0)); });
    register_probe_goal("replace_substrings", 4, [](const Term& g) {
        const auto old_text = code_list_text(g.arg(0)), text = code_list_text(g.arg(1)),
                   new_text = code_list_text(g.arg(2));
        return old_text && text && new_text && unify(g.arg(3), code_list(replace_substrings(*old_text, *text, *new_text)));
    });
    register_probe_goal("relativize_centre", 4,
                        [](const Term& g) { return relativize_centre(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_posn_around", 3,
                        [](const Term& g) { return get_posn_around(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("spread_dims", 1, [](const Term& g) { return spread_dims(g.arg(0)); });
}

const ProbeArea area(&register_later_upgrades_probe_goals);

}  // namespace
}  // namespace eng::probe
