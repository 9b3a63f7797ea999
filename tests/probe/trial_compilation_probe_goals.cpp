// Probe goals over the trial compilation of an equation: the bracket check
// of a name, the expansion of names into parameter references, and the
// trial compile itself.
#include "dialog/bracket_checks.h"
#include "dialog/parameter_expansion.h"
#include "dialog/trial_compilation.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_trial_compilation_probe_goals() {
    register_probe_goal("check_param_brackets", 4,
                        [](const Term& g) { return check_param_brackets(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("explain_brackets", 5, [](const Term& g) {
        return explain_brackets(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("expand_params", 4,
                        [](const Term& g) { return expand_params(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("test_eqn", 8, [](const Term& g) {
        return test_eqn(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
}

const ProbeArea area(&register_trial_compilation_probe_goals);

}  // namespace
}  // namespace eng::probe
