// Probe goals for dimension specs, index types and submodel dimensions, and
// for is_toplevel/1, under the relations' own names and arities.  A quoting
// mode is the atom quoted or bare.
#include "equations/dimension_specs.h"
#include "equations/enum_types.h"
#include "equations/submodel_dimensions.h"
#include "model/containment.h"
#include "terms/error.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Registers the dimension, index type and containment functions as probe goals, with one
// conversion: a quoting mode arrives as a term and is turned into a Quoting value by the helper
// here. The conversion happens while the call's arguments are evaluated, so a bad mode raises an
// error before the function itself starts. Other arguments pass through as terms.
Quoting quoting_arg(const Term& t) {
    // Checked first so that an unbound mode is reported as an instantiation error and not as a
    // domain error.
    if (t.is_var()) throw_instantiation_error();
    if (auto q = quoting_named(t)) return *q;
    // Any other bound term ends here: foo would raise domain_error(quoting, foo). Control must not
    // come back from this call, as no return follows it.
    raise_exception(error_term(Term::compound("domain_error", {Term::atom("quoting"), t.deref()})));
}

void register_dimensions_probe_goals() {
    register_probe_goal("get_actual_size", 6, [](const Term& g) {
        return get_actual_size(g.arg(0), g.arg(1), quoting_arg(g.arg(2)), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("get_actual_sizes", 6, [](const Term& g) {
        return get_actual_sizes(g.arg(0), g.arg(1), quoting_arg(g.arg(2)), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("enum_type_ref", 6, [](const Term& g) {
        return enum_type_ref(g.arg(0), g.arg(1), quoting_arg(g.arg(2)), g.arg(3), g.arg(4), g.arg(5));
    });
    // The five-argument form has no quoting mode, so its third argument stays a term, unlike index
    // 2 of the six-argument form above.
    register_probe_goal("enum_type_ref", 5, [](const Term& g) {
        return enum_type_ref(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("resolve_enum_type", 5, [](const Term& g) {
        return resolve_enum_type(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("dequote", 2, [](const Term& g) { return dequote(g.arg(0), g.arg(1)); });
    register_probe_relation("name_matches", 3,
                            [](const Term& g, Cont k) { return name_matches(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("get_node_size", 4, [](const Term& g) {
        return get_node_size(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("get_node_size", 2, [](const Term& g) { return get_node_size(g.arg(0), g.arg(1)); });
    register_probe_goal("get_all_dims", 2, [](const Term& g) { return get_all_dims(g.arg(0), g.arg(1)); });
    // Even with a single argument this is a relation, because is_toplevel takes the continuation
    // k.
    register_probe_relation("is_toplevel", 1, [](const Term& g, Cont k) { return is_toplevel(g.arg(0), k); });
}

const ProbeArea area(&register_dimensions_probe_goals);

}  // namespace
}  // namespace eng::probe
