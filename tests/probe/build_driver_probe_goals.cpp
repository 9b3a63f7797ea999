// Probe goals over the build driver, the pre-build checks and the program
// build.
#include "compiler/build_driver.h"
#include "compiler/build_services.h"
#include "compiler/prebuild_checks.h"
#include "compiler/program_reuse.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

void register_build_driver_probe_goals() {
    // The services of later folders a build calls, as their providers
    // (or stand-ins) fill them.
    register_probe_goal("select_all_in", 2, [](const Term& g) {
        hooks::select_all_in(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("finish_move", 2, [](const Term& g) {
        hooks::finish_move(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("compile", 4,
                        [](const Term& g) { return compile(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // build_instances/10: Rebuild is 1 when a level set it, else left open;
    // Built is not made.
    register_probe_goal("build_instances", 10, [](const Term& g) {
        bool rebuild = g.arg(5).deref().is_int() && g.arg(5).deref().as_int() == 1;
        const auto result = build_instances(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), rebuild, g.arg(9));
        return result && (!rebuild || unify(g.arg(5), Term::integer(1))) && unify(g.arg(6), result->functions) &&
               unify(g.arg(7), result->libraries);
    });
    register_probe_goal("build_sub_instances", 9, [](const Term& g) {
        bool rebuild = g.arg(5).deref().is_int() && g.arg(5).deref().as_int() == 1;
        const auto result = build_sub_instances(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), rebuild);
        return result && (!rebuild || unify(g.arg(5), Term::integer(1))) && unify(g.arg(6), result->functions) &&
               unify(g.arg(7), result->libraries);
    });
    register_probe_relation("check_level_for_reds", 3, [](const Term& g, Cont k) {
        return check_level_for_reds(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_relation("defines_membership", 2,
                            [](const Term& g, Cont k) { return defines_membership(g.arg(0), g.arg(1), k); });
    register_probe_relation("list_user_fns", 2,
                            [](const Term& g, Cont k) { return list_user_fns(g.arg(0), g.arg(1), k); });
    register_probe_goal("delete_prog", 2, [](const Term& g) {
        delete_prog(g.arg(0), text_arg(g.arg(1)));
        return true;
    });
}

const ProbeArea area(&register_build_driver_probe_goals);

}  // namespace
}  // namespace eng::probe
