// Probe goals over the parameter names of a component's inputs, their
// stored roles with the renumbering of references, and the settings of a
// submodel and of the levels of the model tree.
#include "editing/inherited_settings.h"
#include "editing/parameter_names.h"
#include "editing/stored_roles.h"
#include "editing/submodel_settings.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_parameter_name_goals() {
    register_probe_goal("get_input_info", 2, [](const Term& g) { return get_input_info(g.arg(0), g.arg(1)); });
    register_probe_goal("decide_param_names", 1, [](const Term& g) { return decide_param_names(g.arg(0)); });
    register_probe_goal("already_used_in", 2, [](const Term& g) { return already_used_in(g.arg(0), g.arg(1)); });
    // Registered as a relation because link_uses hands its answers to k: run as a plain goal it
    // stops at the first, while findall/3 turns each one down and so sees them all.
    register_probe_relation("link_uses", 2, [](const Term& g, Cont k) { return link_uses(g.arg(0), g.arg(1), k); });
    register_probe_goal("generate_new_name", 2, [](const Term& g) { return generate_new_name(g.arg(0), g.arg(1)); });
    register_probe_goal("name_from_role_texts", 3,
                        [](const Term& g) { return name_from_role_texts(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_stored_role_goals() {
    register_probe_goal("update_links_and_vars", 1, [](const Term& g) { return update_links_and_vars(g.arg(0)); });
    register_probe_goal("make_role", 2, [](const Term& g) { return make_role(g.arg(0), g.arg(1)); });
    register_probe_goal("sort_for_link", 4,
                        [](const Term& g) { return sort_for_link(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("make_role_first", 1, [](const Term& g) { return make_role_first(g.arg(0)); });
    register_probe_goal("roll_ref", 4, [](const Term& g) {
        // int_arg raises an error for an unbound or non-integer argument, so a wrong call does not
        // look like a mere failure. If several are wrong, C++ leaves open which one is reported,
        // since the order of evaluating arguments is not fixed.
        return unify(g.arg(3), Term::integer(roll_ref(int_arg(g.arg(0)), int_arg(g.arg(1)), int_arg(g.arg(2)))));
    });
    register_probe_goal("roll_match", 4, [](const Term& g) {
        // Only the middle two arguments must be integers; the first goes to roll_match as the term
        // it is, and the result is a term already.
        return unify(g.arg(3), roll_match(g.arg(0), int_arg(g.arg(1)), int_arg(g.arg(2))));
    });
}

void register_submodel_setting_goals() {
    register_probe_goal("get_disag_params", 2, [](const Term& g) { return get_disag_params(g.arg(0), g.arg(1)); });
    register_probe_goal("fatness_for", 2, [](const Term& g) {
        const auto fatness = fatness_for(g.arg(0));
        // An empty result makes the goal fail before it is dereferenced; a value goes back as a
        // float term.
        return fatness && unify(g.arg(1), Term::flt(*fatness));
    });
    register_probe_goal("dequote_atom", 2, [](const Term& g) { return unify(g.arg(1), dequote_atom(g.arg(0))); });
    register_probe_goal("time_step_for", 3, [](const Term& g) { return time_step_for(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("enum_types_for", 3,
                        [](const Term& g) { return enum_types_for(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("get_all_enum_types", 2, [](const Term& g) { return get_all_enum_types(g.arg(0), g.arg(1)); });
    register_probe_goal("merge_defns", 3, [](const Term& g) { return merge_defns(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("use_units_in", 2, [](const Term& g) { return use_units_in(g.arg(0), g.arg(1)); });
}

void register_parameter_names_probe_goals() {
    register_parameter_name_goals();
    register_stored_role_goals();
    register_submodel_setting_goals();
}

// Constructing this object appends the registrar to the list that main runs. Nothing refers to it
// by name, so if this file were put in a static library the linker could leave it out, goals and
// all.
const ProbeArea area(&register_parameter_names_probe_goals);

}  // namespace
}  // namespace eng::probe
