// Probe goals over the selection colours: do_colours/2, the halo and the
// marking of what a deletion takes along.  Directions (`from`, `to`) and
// reference states (`base`, `seln`) are atoms; a goal given another atom
// fails.
#include <optional>
#include <vector>

#include "editing/model_lookups.h"
#include "interaction/deletion_marking.h"
#include "interaction/halo.h"
#include "interaction/selection_colours.h"
#include "probe.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Exposes colouring, halo and deletion-marking routines to probe scripts, turning direction and
// reference atoms into typed values before any walk starts. WalkArgs carries the two together, and
// walk_args yields it only when both atoms are known. Goals then take one of three shapes: effects
// wrapped by effect, tests whose bool is the goal's result, and relations that hand answers to a
// continuation. chain_step gives the two link-adjusting steps the third shape.
struct WalkArgs {
    WalkDirection dir;
    Reference ref;
};

// One empty result covers either bad atom, so callers need a single test. For example, `from` with
// `base` gives a pair, while `from` with an unknown reference gives nullopt.
std::optional<WalkArgs> walk_args(const Term& dir, const Term& ref) {
    const std::optional<WalkDirection> d = walk_direction(dir);
    const std::optional<Reference> r = reference_state(ref);
    if (!d || !r) return std::nullopt;
    return WalkArgs{*d, *r};
}

// A chain step as a relation: each section handed out, unified with Reached.
template <class Step>
bool chain_step(Step step, const Term& g, Cont k) {
    // The reference is argument 3 here because argument 2 is Reached; the plain walk goals below
    // have it at 2.
    const std::optional<WalkArgs> a = walk_args(g.arg(1), g.arg(3));
    if (!a) return false;
    // The lambda holds g and k by reference, so step has to call it before returning. The
    // unification is passed to offer as a function, to be run there together with k, and offer's
    // answer goes back to step.
    return step(g.arg(0), a->dir, a->ref,
                [&](const Term& section) { return offer([&] { return unify(g.arg(2), section); }, k); });
}

void register_selection_goals() {
    register_probe_goal("do_colours", 2, [](const Term& g) { return do_colours(g.arg(0), g.arg(1)); });
    register_probe_relation("lit_by", 2, [](const Term& g, Cont k) { return lit_by(g.arg(0), g.arg(1), k); });
    register_probe_goal("update_halo", 1, effect([](const Term& g) { update_halo(g.arg(0)); }));
    register_probe_goal("highlight_deletes", 2,
                        effect([](const Term& g) { highlight_deletes(g.arg(0), deletion_mode(g.arg(1))); }));
    register_probe_goal("normalize_deletes", 2,
                        effect([](const Term& g) { normalize_deletes(g.arg(0), deletion_mode(g.arg(1))); }));
}

void register_walk_goals() {
    // The walk runs for its effects and, as its callers expect, fails.
    register_probe_goal("recursive_highlight", 4, [](const Term& g) {
        // An unknown atom skips the walk, yet the goal fails in both cases. A script therefore
        // learns nothing from the failure itself and has to look at the state, for instance
        // through lit_obj_is/2.
        if (const std::optional<WalkArgs> a = walk_args(g.arg(1), g.arg(2)))
            recursive_highlight(g.arg(0), a->dir, a->ref, deletion_mode(g.arg(3)));
        return false;
    });
    register_probe_goal("change_delete_status", 3, [](const Term& g) {
        const std::optional<WalkArgs> a = walk_args(g.arg(1), g.arg(2));
        // The test of `a` must stay on the left, since it guards the dereferences on the right.
        return a && change_delete_status(g.arg(0), a->dir, a->ref);
    });
    register_probe_goal("match_delete_status", 3, [](const Term& g) {
        const std::optional<WalkArgs> a = walk_args(g.arg(1), g.arg(2));
        // Unlike change_delete_status, which gets its first argument as a term, this routine works
        // on the items taken out of a list.
        return a && match_delete_status(lookups::list_items(g.arg(0)), a->dir, a->ref);
    });
    register_probe_relation("adjust_link_backwards", 4,
                            [](const Term& g, Cont k) { return chain_step(adjust_link_backwards, g, k); });
    register_probe_relation("adjust_link_forwards", 4,
                            [](const Term& g, Cont k) { return chain_step(adjust_link_forwards, g, k); });
    register_probe_goal("bring_dependents_into_line", 2, [](const Term& g) {
        // The goal succeeds whether or not the reference was recognised; only the call depends on
        // it.
        if (const std::optional<Reference> r = reference_state(g.arg(1)))
            bring_dependents_into_line(lookups::list_items(g.arg(0)), *r);
        return true;
    });
    register_probe_goal("keep_only_if_links_stay", 2, [](const Term& g) {
        const std::optional<Reference> r = reference_state(g.arg(1));
        return r && keep_only_if_links_stay(g.arg(0), *r);
    });
    register_probe_goal("at_def_con", 2, [](const Term& g) {
        const std::optional<Reference> r = reference_state(g.arg(1));
        return r && at_def_con(g.arg(0), *r);
    });
    register_probe_goal("to_def_con", 2, [](const Term& g) {
        const std::optional<Reference> r = reference_state(g.arg(1));
        return r && to_def_con(g.arg(0), *r);
    });
}

void register_query_goals() {
    register_probe_goal("depends_on_links", 1, [](const Term& g) { return depends_on_links(g.arg(0)); });
    register_probe_relation("get_visible", 2,
                            [](const Term& g, Cont k) { return get_visible(g.arg(0), g.arg(1), k); });
    register_probe_relation("local_ends", 3,
                            [](const Term& g, Cont k) { return local_ends(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_relation("doomed", 1, [](const Term& g, Cont k) { return doomed(g.arg(0), k); });
    // The highlight levels the walks set, held only as session facts.
    register_probe_relation("lit_obj_is", 2, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

void register_selection_colours_probe_goals() {
    register_selection_goals();
    register_walk_goals();
    register_query_goals();
}

const ProbeArea area(&register_selection_colours_probe_goals);

}  // namespace
}  // namespace eng::probe
