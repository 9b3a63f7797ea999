// Probe goals over the value types, unit promotion, the match of argument
// units against signatures, and the built-in function table.
#include "equations/builtin_functions.h"
#include "equations/value_types.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Forwards goals on value types, unit promotion, signature matching and built-in functions to the
// C++ functions of the same names. The arguments go through unchanged and nothing is unified here,
// so any binding is made by the called function. Relations also hand over the continuation k and
// can answer repeatedly; the goals give a single yes or no.
void register_value_types_probe_goals() {
    register_probe_relation("uses_as", 2, [](const Term& g, Cont k) { return uses_as(g.arg(0), g.arg(1), k); });
    register_probe_relation("promote_unit", 2,
                            [](const Term& g, Cont k) { return promote_unit(g.arg(0), g.arg(1), k); });
    register_probe_relation("value", 1, [](const Term& g, Cont k) { return value(g.arg(0), k); });
    register_probe_relation("promote_arg", 4, [](const Term& g, Cont k) {
        return promote_arg(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    // Registered as a goal because the function takes no continuation: the caller gets one result
    // and cannot ask for another.
    register_probe_goal("physical_if_defined", 3,
                        [](const Term& g) { return physical_if_defined(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("try_units", 5,
                        [](const Term& g) { return try_units(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_relation("describes_unit", 2,
                            [](const Term& g, Cont k) { return describes_unit(g.arg(0), g.arg(1), k); });
    register_probe_relation("builtin", 4, [](const Term& g, Cont k) {
        return builtin(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
}

const ProbeArea area(&register_value_types_probe_goals);

}  // namespace
}  // namespace eng::probe
