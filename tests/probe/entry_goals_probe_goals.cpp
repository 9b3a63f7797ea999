// Probe goals over the entry goals' own relations: window resize notes,
// export bounds, the selection entries and window focus, the release with
// its band rule.  The tk_ goals themselves are engine goals.
#include "interaction/release.h"
#include "interaction/selection_abilities.h"
#include "interaction/window_resizes.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_window_goals() {
    register_probe_relation("resizing_windows", 1,
                            [](const Term& g, Cont k) { return resizing_windows(g.arg(0), k); });
    register_probe_goal("finish_window_resize", 0, effect([](const Term&) { finish_window_resize(); }));
    register_probe_goal("bound_all_boxes", 2, [](const Term& g) { return bound_all_boxes(g.arg(0), g.arg(1)); });
}

void register_focus_goals() {
    register_probe_goal("prioritize_window", 1, effect([](const Term& g) { prioritize_window(g.arg(0)); }));
    register_probe_goal("embrace", 2, [](const Term& g) { return embrace(g.arg(0), g.arg(1)); });
    register_probe_goal("abandon", 0, [](const Term&) { return abandon(); });
    register_probe_goal("abandon_eqn", 0, effect([](const Term&) { abandon_eqn(); }));
    register_probe_goal("remove_highlights", 0, effect([](const Term&) { remove_highlights(); }));
    register_probe_goal("run_settings_tweaked", 1, effect([](const Term& g) { run_settings_tweaked(g.arg(0)); }));
}

void register_release_goals() {
    register_probe_goal("unclick", 0, [](const Term&) { return unclick(); });
    register_probe_goal("update_runnable", 1, [](const Term& g) { return update_runnable(g.arg(0)); });
    // The band rule works by its effects; its outcome carries no meaning.
    register_probe_goal("select_bagged", 3,
                        effect([](const Term& g) { select_bagged(g.arg(0), g.arg(1), g.arg(2)); }));
}

void register_entry_goals_probe_goals() {
    register_window_goals();
    register_focus_goals();
    register_release_goals();
}

const ProbeArea area(&register_entry_goals_probe_goals);

}  // namespace
}  // namespace eng::probe
