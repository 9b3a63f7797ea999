// Probe goals over the naming of the instance tree, the class bodies with
// get_pointer, and the metadata table.  Writers write into a stream of
// output_of/3.
#include "codegen/class_bodies.h"
#include "codegen/instance_naming.h"
#include "codegen/metadata_table.h"
#include "codegen/program_identifiers.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// Registers a goal whose first argument is the target language; the goal
// fails for any language but c and tcl.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        return language && fn(*language, g);
    });
}

bool unify_list(const Term& out, const std::optional<std::vector<Term>>& items) {
    return items && unify(out, Term::list(*items));
}

void register_naming_goals() {
    register_in_language("declare_structure", 4, [](Language l, const Term& g) {
        return unify_found(g.arg(3), declare_structure(l, g.arg(1), g.arg(2)));
    });
    register_in_language("declare_submodel_structures", 4, [](Language l, const Term& g) {
        return unify_found(g.arg(3), declare_submodel_structures(l, g.arg(1), g.arg(2)));
    });
    register_in_language("make_assoc_loop_names", 4, [](Language l, const Term& g) {
        return make_assoc_loop_names(l, g.arg(1), g.arg(2), g.arg(3));
    });
    register_in_language("invent_ptr_names", 6, [](Language l, const Term& g) {
        return invent_ptr_names(l, g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    // A made counter n_made(N) has no submodel name to take here: only
    // declare_structure/4 names it.
    register_in_language("name_components", 4, [](Language l, const Term& g) {
        return unify_found(g.arg(3), name_components(l, g.arg(1), g.arg(2)));
    });
    // initial_used_names(Procedures, Used): the used-names list a program
    // file starts with.
    register_probe_goal("initial_used_names", 2, [](const Term& g) {
        std::vector<Term> procedures;
        if (!list_to_vector(g.arg(0), procedures)) throw_type_error("list", g.arg(0));
        return unify(g.arg(1), initial_used_names(procedures));
    });
}

void register_class_body_goals() {
    // Rest unbound: the root call, the closing lines given back; Rest = 1:
    // a nested call, which writes them and then fails.
    register_in_language("generate_main_decls", 4, [](Language l, const Term& g) {
        OutputStream& out = probe_output_stream(g.arg(3));
        if (g.arg(2).deref().is_var()) return unify_list(g.arg(2), generate_main_decls(l, g.arg(1), out));
        if (!g.arg(2).deref().is_int() || g.arg(2).deref().as_int() != 1) return false;
        write_nested_class(l, g.arg(1), out);
        return false;
    });
    register_probe_goal("extract_instances", 2,
                        [](const Term& g) { return unify_list(g.arg(1), extract_instances(g.arg(0))); });
    register_probe_goal("pick_types", 3,
                        [](const Term& g) { return unify_list(g.arg(2), pick_types(g.arg(0), g.arg(1))); });
    register_probe_goal("template_type", 3, [](const Term& g) {
        if (!g.arg(0).deref().is_atomic() || !g.arg(1).deref().is_atomic()) throw_instantiation_error();
        return unify(g.arg(2), template_type(g.arg(0), g.arg(1)));
    });
}

void register_metadata_table_goals() {
    register_in_language("insert_metadata", 4, [](Language l, const Term& g) {
        return insert_metadata(l, g.arg(1), g.arg(2), probe_output_stream(g.arg(3)));
    });
    register_in_language("generate_metadata", 6, [](Language l, const Term& g) {
        return generate_metadata(l, g.arg(1), g.arg(2), int_arg(g.arg(3)), g.arg(4), probe_output_stream(g.arg(5)));
    });
}

void register_instance_naming_probe_goals() {
    register_naming_goals();
    register_class_body_goals();
    register_metadata_table_goals();
}

const ProbeArea area(&register_instance_naming_probe_goals);

}  // namespace
}  // namespace eng::probe
