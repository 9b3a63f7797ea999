// Probe goals over the Edit menu's commands: rescaling and flipping a
// submodel's contents, the submodel dialog and enumerated types, rerouting
// link sections (reroute_sections/1 is reached through model editing's
// hook, registered with the interface records) and the Edit-menu target.
#include "menus/edit_commands.h"
#include "menus/rescaling.h"
#include "menus/section_routes.h"
#include "menus/submodel_properties.h"
#include "probe.h"
#include "terms/fact_store.h"

namespace eng::probe {
namespace {

void register_edit_commands_probe_goals() {
    register_probe_goal("refatten", 2, [](const Term& g) { return refatten(g.arg(0), g.arg(1)); });
    register_probe_goal("flip_innards", 2, [](const Term& g) { return flip_innards(g.arg(0), g.arg(1)); });
    register_probe_goal("set_properties", 2, [](const Term& g) { return set_properties(g.arg(0), g.arg(1)); });
    register_probe_goal("change_enum_type", 2, [](const Term& g) { return change_enum_type(g.arg(0), g.arg(1)); });
    register_probe_goal("separate_type_from_mems", 2,
                        [](const Term& g) { return separate_type_from_mems(g.arg(0), g.arg(1)); });
    register_probe_goal("full_section", 4,
                        [](const Term& g) { return full_section(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("continuation", 4,
                        [](const Term& g) { return continuation(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("get_edit_model", 3,
                        [](const Term& g) { return get_edit_model(g.arg(0), g.arg(1), g.arg(2)); });
}

// The Edit menu's rows, one goal each, until the menu's dispatch table
// reaches them; and the class-to-add facts they leave.
void register_edit_row_goals() {
    register_probe_goal("edit_add_component", 2,
                        [](const Term& g) { return edit_add_component(g.arg(0), g.arg(1)); });
    register_probe_goal("edit_reroute", 1, [](const Term& g) { return edit_reroute(g.arg(0)); });
    register_probe_goal("edit_snap", 1, [](const Term& g) { return edit_snap(g.arg(0)); });
    register_probe_goal("edit_delete", 1, [](const Term& g) { return edit_delete(g.arg(0)); });
    register_probe_goal("edit_select_all", 1, [](const Term& g) { return edit_select_all(g.arg(0)); });
    register_probe_goal("edit_deselect_all", 1, [](const Term& g) { return edit_deselect_all(g.arg(0)); });
    register_probe_goal("edit_invert_selection", 1, [](const Term& g) { return edit_invert_selection(g.arg(0)); });
    register_probe_goal("edit_properties", 1, [](const Term& g) { return edit_properties(g.arg(0)); });
    register_probe_goal("edit_flip", 2, [](const Term& g) { return edit_flip(g.arg(0), g.arg(1)); });
    register_probe_goal("instant_link", 1,
                        [](const Term& g) { return facts().first(Term::compound("instant_link", {g.arg(0)})); });
}

void register_all_edit_commands_goals() {
    register_edit_commands_probe_goals();
    register_edit_row_goals();
}

const ProbeArea area(&register_all_edit_commands_goals);

}  // namespace
}  // namespace eng::probe
