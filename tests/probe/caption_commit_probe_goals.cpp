// Probe goals over the caption commit and the Edit menu: the commit with
// its checks, name storing and default-name rewriting (the caption refresh
// it relies on is registered with the window titles, the caption focus
// with the colours and captions), the Edit menu's context and entries,
// and the selection entries.  The two menu context facts are read as
// relations: menu_submodel_will_be/3 and menu_submodel_is/2.
#include "interaction/caption_commit.h"
#include "interaction/default_references.h"
#include "interaction/edit_menu.h"
#include "interaction/selection_abilities.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_caption_goals() {
    register_probe_goal("finish_old_edit", 1, [](const Term& g) { return finish_old_edit(g.arg(0)); });
    register_probe_relation("cannot_call_in", 3,
                            [](const Term& g, Cont k) { return cannot_call_in(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("change_name", 2, [](const Term& g) { return change_name(g.arg(0), g.arg(1)); });
    register_probe_goal("update_default_refs_in_eqns", 1,
                        effect([](const Term& g) { update_default_refs_in_eqns(g.arg(0)); }));
    register_probe_goal("update_role", 4,
                        [](const Term& g) { return update_role(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("swap_def_params", 4,
                        [](const Term& g) { return swap_def_params(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_edit_menu_goals() {
    register_probe_goal("adjust_edit_menu", 3,
                        effect([](const Term& g) { adjust_edit_menu(g.arg(0), g.arg(1), g.arg(2)); }));
    register_probe_goal("bar_edit_menu", 1, [](const Term& g) { return bar_edit_menu(g.arg(0)); });
    register_probe_relation("menu_submodel_will_be", 3, [](const Term& g, Cont k) {
        return menu_submodel_will_be(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_relation("menu_submodel_is", 2,
                            [](const Term& g, Cont k) { return menu_submodel_is(g.arg(0), g.arg(1), k); });
    register_probe_goal("set_selection_abilities", 1,
                        effect([](const Term& g) { set_selection_abilities(g.arg(0)); }));
}

void register_caption_commit_probe_goals() {
    register_caption_goals();
    register_edit_menu_goals();
}

const ProbeArea area(&register_caption_commit_probe_goals);

}  // namespace
}  // namespace eng::probe
