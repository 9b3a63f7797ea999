// Probe goals over the ordering of blocks into instruction lists: the
// whole-model ordering, one level in one phase, phase sections, new
// contexts and the small helpers of the level tree.
#include "compiler/assignment_order.h"
#include "compiler/block_order.h"
#include "compiler/deeper_levels.h"
#include "compiler/phase_order.h"
#include "probe.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Unifies a goal's argument with a list of blocks, each block compared by
// identity: the blocks of a cycle are cyclic terms.
bool unify_blocks(const Term& out, const std::vector<Term>& blocks) {
    // The mark is taken before the first match, so either failure path can undo bindings made by
    // earlier elements of the list.
    const TrailMark m = trail().mark();
    Term o = out.deref();
    std::size_t i = 0;
    // Each tail is dereferenced because it may be a bound variable. The walk stops at an unbound
    // tail, and i then counts the blocks already matched.
    for (; i < blocks.size() && !o.is_var(); ++i, o = o.arg(1).deref()) {
        if (!o.is_cons() || !match_entry(o.arg(0), blocks[i])) {
            trail().undo_to(m);
            return false;
        }
    }
    // Whatever is left of the list must equal the unmatched blocks. With three blocks and the
    // argument [A|T], A is matched in the loop and T is bound to a list of the last two. When all
    // the blocks are matched the remainder is empty, so a longer list fails here.
    if (unify(o, Term::list(std::span<const Term>(blocks.data() + i, blocks.size() - i)))) return true;
    trail().undo_to(m);
    return false;
}

// Turns a list argument into a vector. A failed conversion ends in an exception, so a caller never
// receives a partly filled vector.
std::vector<Term> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) {
        if (list.is_var()) throw_instantiation_error();
        throw_type_error("list", list.deref());
    }
    return out;
}

// Numbers are read through int_arg and list inputs through items. Ordered blocks go back through
// unify_blocks and not plain unify, because they may be cyclic.
void register_block_order_probe_goals() {
    register_probe_goal("order_all_assignments", 3, [](const Term& g) {
        const auto ordered = order_all_assignments(int_arg(g.arg(0)), g.arg(1));
        return ordered && unify_blocks(g.arg(2), *ordered);
    });
    register_probe_goal("order_assignments", 5, [](const Term& g) {
        const Level level = level_from_term(g.arg(2));
        const auto ordered = order_assignments(int_arg(g.arg(0)), g.arg(1), level, items(g.arg(3)));
        return ordered && unify_blocks(g.arg(4), *ordered);
    });
    register_probe_goal("add_phase_conditions", 4, [](const Term& g) {
        PhaseLists lists;
        // The first argument is a list of lists: [[a,b],[c]] gives two entries, of two blocks and
        // one. An inner element that is not a list raises the error from items.
        for (const Term& l : items(g.arg(0))) lists.push_back(items(l));
        const auto wrapped = add_phase_conditions(lists, int_arg(g.arg(1)), items(g.arg(2)));
        return wrapped && unify_blocks(g.arg(3), *wrapped);
    });
    register_probe_goal("relevant", 3, [](const Term& g) { return unify(g.arg(2), relevant(int_arg(g.arg(0)), g.arg(1))); });
    register_probe_goal("get_vmsps", 2, [](const Term& g) { return unify(g.arg(1), get_vmsps(g.arg(0))); });
    register_probe_goal("delayable", 1, [](const Term& g) { return delayable(g.arg(0)); });
    register_probe_goal("get_pass_ends", 3, [](const Term& g) {
        // One optional result carries both ends, so the goal fails before touching its outputs
        // when there is none.
        const auto ends = get_pass_ends(g.arg(0));
        return ends && unify(g.arg(1), ends->start) && unify(g.arg(2), ends->end);
    });
    register_probe_goal("ptr_to_last_vm", 3,
                        [](const Term& g) { return unify(g.arg(2), ptr_to_last_vm(g.arg(0), int_arg(g.arg(1)))); });
    register_probe_goal("decode_loop", 3, [](const Term& g) { return decode_loop(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("made_in", 3, [](const Term& g) { return made_in(g.arg(0), g.arg(1), items(g.arg(2))); });
}

const ProbeArea area(&register_block_order_probe_goals);

}  // namespace
}  // namespace eng::probe
