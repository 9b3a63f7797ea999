// Probe goals over the update marking, the steps and loop checks, and the
// search for a circle of blocks.
#include "compiler/block_order.h"
#include "compiler/circle_search.h"
#include "compiler/loop_checks.h"
#include "compiler/update_instructions.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Unifies a goal's argument with a list of blocks, each block compared by
// identity: two blocks of a cycle are cyclic terms.
bool unify_block_list(const Term& out, const Term& blocks) {
    Term o = out.deref();
    Term b = blocks.deref();
    const TrailMark m = trail().mark();
    for (; b.is_cons() && !o.is_var(); o = o.arg(1).deref(), b = b.arg(1).deref()) {
        if (!o.is_cons() || !match_entry(o.arg(0), b.arg(0))) {
            trail().undo_to(m);
            return false;
        }
    }
    if (unify(o, b)) return true;
    trail().undo_to(m);
    return false;
}

void register_loop_checks_probe_goals() {
    register_probe_goal("mark_update_insts", 2, [](const Term& g) {
        const auto marked = mark_update_insts(g.arg(0));
        return marked && unify_block_list(g.arg(1), *marked);
    });
    register_probe_goal("mark_limit_checks", 2,
                        [](const Term& g) { return unify_block_list(g.arg(1), mark_limit_checks(g.arg(0))); });
    // The pass argument is read by nobody: both passes mark alike.
    register_probe_goal("mark_unstepped", 4,
                        [](const Term& g) { return unify_block_list(g.arg(2), mark_unstepped(g.arg(0), g.arg(1))); });
    register_probe_goal("update_antes_to_step", 2, [](const Term& g) {
        update_antes_to_step(g.arg(0), g.arg(1));
        return true;
    });
    register_probe_goal("check_functions", 3, [](const Term& g) {
        check_functions(g.arg(0), g.arg(1), g.arg(2));
        return true;
    });
    register_probe_goal("find_circle", 2, [](const Term& g) { return unify_block_list(g.arg(1), find_circle(g.arg(0))); });
    register_probe_relation("order", 2, [](const Term& g, Cont k) { return order(g.arg(0), g.arg(1), k); });
    register_probe_goal("not_yet_ordered", 1, [](const Term& g) { return not_yet_ordered(g.arg(0)); });
}

const ProbeArea area(&register_loop_checks_probe_goals);

}  // namespace
}  // namespace eng::probe
