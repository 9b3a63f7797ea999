// Probe goals over the array forms of equations: constant tables, and the
// selection of array loops by element indices.
#include "expressions/array_constants.h"
#include "expressions/element_access.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_array_forms_probe_goals() {
    register_probe_goal("table_constant_data", 5, [](const Term& g) {
        return table_constant_data(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_relation("select_loops_from", 4, [](const Term& g, Cont k) {
        return select_loops_from(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_goal("match_index_units", 6, [](const Term& g) {
        return match_index_units(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
}

const ProbeArea area(&register_array_forms_probe_goals);

}  // namespace
}  // namespace eng::probe
