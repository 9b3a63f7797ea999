// Probe goals over the generic helpers: relation mapping and answer
// collection, atom and list helpers, unique names, identifier generation,
// text utilities and expression helpers.  Texts are code lists.
//
// A relation whose goal argument C++ callers pass as a callable takes a goal
// term here, run through the goal table as all/3's term-level form runs its
// relation: one answer per call.  A relation with several answers gives the
// first that unifies with the goal's arguments.
#include "equations/expression_substitution.h"
#include "support/answer_sets.h"
#include "support/atom_helpers.h"
#include "support/expression_helpers.h"
#include "support/identifier_generation.h"
#include "support/relation_mapping.h"
#include "support/text_utils.h"
#include "support/unique_names.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"

namespace eng::probe {
namespace {

// The continuation for relations that can have several answers: by returning true it accepts the
// answer it is called for, so the bindings made for that answer stay in the goal's arguments.
const auto first_answer = [] { return true; };


void register_mapping_goals() {
    register_probe_goal("all", 3, [](const Term& g) { return all(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("foreach", 3, [](const Term& g) { return foreach(g.arg(0), g.arg(1), g.arg(2)); });
    // The goal term is turned into the callable that any_setof expects: it runs the goal, and if
    // that succeeds calls k while the bindings are in place, so that the template in argument 0
    // can be read with them. As the goal is run once for each call of the lambda, a goal that
    // could succeed in three ways still offers one answer.
    register_probe_goal("any_setof", 3, [](const Term& g) {
        const Term& goal = g.arg(1);
        // The reference captured here points into g, which outlives the collecting call. The
        // collected result is unified only after collection has ended.
        return unify(g.arg(2), any_setof(g.arg(0), [&goal](Cont k) { return call_goal(goal) && k(); }));
    });
    // Same adapter as for any_setof; the collector is the only difference, so a change to how
    // goals are run belongs in both places.
    register_probe_goal("mybagof", 3, [](const Term& g) {
        const Term& goal = g.arg(1);
        return unify(g.arg(2), mybagof(g.arg(0), [&goal](Cont k) { return call_goal(goal) && k(); }));
    });
    register_probe_goal("replace_in_list", 4, [](const Term& g) {
        return unify(g.arg(3), replace_in_list(g.arg(0), g.arg(1), g.arg(2)));
    });
    // delete_member reports its answers through a continuation, and first_answer makes the goal
    // settle for one.
    register_probe_goal("delete_member", 3,
                        [](const Term& g) { return delete_member(g.arg(0), g.arg(1), g.arg(2), first_answer); });
    register_probe_goal("unify_all", 2, [](const Term& g) { return unify_all(g.arg(0), g.arg(1)); });
    register_probe_goal("wrap", 3, [](const Term& g) { return wrap(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_atom_and_list_goals() {
    // The three-argument form gets its third term passed in, so it can bind or check it itself.
    // The two-argument form below returns its result, which is then matched with the goal's last
    // argument. The two registrations share a name and are told apart by arity.
    register_probe_goal("append_atoms", 3, [](const Term& g) { return append_atoms(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("append_atoms", 2, [](const Term& g) { return unify_found(g.arg(1), append_atoms(g.arg(0))); });
    // The same pairing of arities as for append_atoms: three terms passed straight in, or one term
    // in and the result matched afterwards.
    register_probe_goal("merge_lists", 3, [](const Term& g) { return merge_lists(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("merge_lists", 2, [](const Term& g) { return unify_found(g.arg(1), merge_lists(g.arg(0))); });
    register_probe_goal("split_lists", 3,
                        [](const Term& g) { return unify_found(g.arg(2), split_lists(g.arg(0), g.arg(1))); });
    register_probe_goal("delall", 3, [](const Term& g) { return unify_found(g.arg(2), delall(g.arg(0), g.arg(1))); });
    register_probe_goal("get_ground_part", 2,
                        [](const Term& g) { return unify_found(g.arg(1), get_ground_part(g.arg(0))); });
    // The result goes to plain unify and not unify_found, as purge gives a term in every case it
    // returns.
    register_probe_goal("purge", 3, [](const Term& g) { return unify(g.arg(2), purge(g.arg(0), g.arg(1))); });
    // Arguments 0 to 2 are inputs, and the rewritten expression is built in full before it is
    // compared with argument 3. A goal that already holds the expected expression therefore works
    // as a check.
    register_probe_goal("substitute_in_expr", 4, [](const Term& g) {
        return unify(g.arg(3), substitute_in_expr(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("swap_matches", 4,
                        [](const Term& g) { return swap_matches(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("list_of", 3, [](const Term& g) { return list_of(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("lower", 2, [](const Term& g) { return unify(g.arg(1), lower(g.arg(0))); });
    register_probe_goal("upper", 2, [](const Term& g) { return unify(g.arg(1), upper(g.arg(0))); });
    register_probe_goal("sp_is", 2, [](const Term& g) { return sp_is(g.arg(0), g.arg(1)); });
}

void register_name_goals() {
    // Both arities stop at the first name that is accepted, through the same continuation.
    register_probe_goal("unique_name", 3,
                        [](const Term& g) { return unique_name(g.arg(0), g.arg(1), g.arg(2), first_answer); });
    register_probe_goal("unique_name", 2,
                        [](const Term& g) { return unique_name(g.arg(0), g.arg(1), first_answer); });
    // The middle argument has to be an integer, since it is read by int_arg before build_name
    // runs; the other two are passed as terms.
    register_probe_goal("build_name", 4, [](const Term& g) {
        return unify(g.arg(3), build_name(g.arg(0), int_arg(g.arg(1)), g.arg(2)));
    });
    register_probe_goal("wake", 0, [](const Term&) { return wake(); });
    register_probe_goal("generate_name", 4,
                        [](const Term& g) { return generate_name(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // The five-argument form calls a separate overload and is registered on its own, because a
    // goal's arity picks the entry and there are no default arguments at term level.
    register_probe_goal("generate_name", 5, [](const Term& g) {
        return generate_name(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("ensure_unused", 4,
                        [](const Term& g) { return ensure_unused(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("something_used_in", 2,
                        [](const Term& g) { return something_used_in(g.arg(0), g.arg(1)); });
    register_probe_goal("nuke_unless_grounded", 2,
                        [](const Term& g) { return nuke_unless_grounded(g.arg(0), g.arg(1)); });
    register_probe_goal("nuke_if_grounded", 1, [](const Term& g) { return nuke_if_grounded(g.arg(0)); });
    // The three integers must be known when the goal is called; only the fourth argument may be
    // left open.
    register_probe_goal("count_to", 4, [](const Term& g) {
        // Each number offered is tried against the fourth argument. If that is unbound, the first
        // number offered is taken; if it is already 3, an offer of 2 is turned down by the failed
        // unification and an offer of 3 is accepted.
        return count_to(int_arg(g.arg(0)), int_arg(g.arg(1)), int_arg(g.arg(2)),
                        [&g](int64_t n) { return unify(g.arg(3), Term::integer(n)); });
    });
}

void register_text_utility_goals() {
    // The path is matched as a term, while folder and file are texts and are matched as code
    // lists. A text that cannot be split gives no parts, and the goal then fails before a result
    // is unified.
    register_probe_goal("split_path_chars", 4, [](const Term& g) {
        const auto parts = split_path_chars(text_arg(g.arg(0)));
        return parts && unify(g.arg(1), parts->path) && unify_codes(g.arg(2), parts->folder) &&
               unify_codes(g.arg(3), parts->file);
    });
    register_probe_goal("replace_char", 4,
                        [](const Term& g) { return unify_found(g.arg(3), replace_char(g.arg(0), g.arg(1), g.arg(2))); });
    register_probe_goal("alphanumeric_only", 3,
                        [](const Term& g) { return unify(g.arg(2), Term(alphanumeric_only(g.arg(0), g.arg(1)))); });
    register_probe_goal("trim_nonprinters", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), trim_nonprinters(text_arg(g.arg(0)))); });
    register_probe_goal("prints", 1, [](const Term& g) { return prints(static_cast<int>(int_arg(g.arg(0)))); });
    // One character code goes in and one comes out, so the result is matched as an integer.
    // continuer_only below works on a whole text and answers with a code list.
    register_probe_goal("starter_only", 3, [](const Term& g) {
        return unify(g.arg(2), Term::integer(starter_only(static_cast<int>(int_arg(g.arg(0))), g.arg(1))));
    });
    register_probe_goal("continuer_only", 3,
                        [](const Term& g) { return unify_codes(g.arg(2), continuer_only(text_arg(g.arg(0)), g.arg(1))); });
    // The first argument is passed on as a term, so this goal does not need it to be bound. The
    // second must be an integer, as it is read before uppercase is called.
    register_probe_goal("uppercase", 2,
                        [](const Term& g) { return uppercase(g.arg(0), static_cast<int>(int_arg(g.arg(1)))); });
    register_probe_goal("lowercase", 2,
                        [](const Term& g) { return lowercase(g.arg(0), static_cast<int>(int_arg(g.arg(1)))); });
}

void register_support_probe_goals() {
    register_mapping_goals();
    register_atom_and_list_goals();
    register_name_goals();
    register_text_utility_goals();
}

// Hands the four groups above to the probe during static initialization, through the one function
// that calls them.
const ProbeArea area(&register_support_probe_goals);

}  // namespace
}  // namespace eng::probe
