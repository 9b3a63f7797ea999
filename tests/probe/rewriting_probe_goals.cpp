// Probe goals over term rewriting, renaming in equation text and macros.
// Texts are code lists, which may hold the marker -1 between the two passes
// of a renaming.  The rewrite callbacks are plain goals, so that
// replace_subexps/7 reaches them through the goal table.
#include "equations/macro_table.h"
#include "equations/name_substitution.h"
#include "equations/subexpression_rewrite.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Makes rewriting, renaming and macro routines callable from probe scripts by adapting between
// goal terms and C++ values. Each registered lambda picks its arguments by position, counted from
// 0, and calls one routine. Text arguments pass through codes_arg on the way in and codes_term on
// the way out, where the result is unified with the goal's last argument. An unbound text raises
// an instantiation error before the list test is reached; a bound non-list raises a type error
// instead.
Codes codes_arg(const Term& t) {
    std::vector<Term> items;
    if (t.is_var()) throw_instantiation_error();
    if (!list_to_vector(t, items)) throw_type_error("codes", t);
    Codes out;
    for (const Term& item : items) {
        if (!item.is_int()) throw_type_error("integer", item);
        // No range check is made, so the marker -1 passes through like an ordinary code.
        out.push_back(static_cast<int>(item.as_int()));
    }
    return out;
}

// The reverse of codes_arg: the codes 97, -1 become the list [97, -1], and no codes give the empty
// list.
Term codes_term(const Codes& codes) {
    std::vector<Term> items;
    for (int code : codes) items.push_back(Term::integer(code));
    return Term::list(items);
}

// A test callback: expands what expand_library expands, with Again the
// datum; rejects unbound terms and everything else.
bool expand_macro_step(const Term& datum, const Term& sub, const Term& new_term, const Term& again) {
    if (sub.is_var()) return false;
    const std::optional<Term> expansion = expand_library(sub);
    // The order matters: a missing expansion ends the test before it is dereferenced, and Again is
    // bound to the datum only once New has unified.
    return expansion && unify(new_term, *expansion) && unify(again, datum);
}

void register_rewriter_goals() {
    register_probe_goal("replace_subexps", 7, [](const Term& g) {
        return replace_subexps(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    register_probe_goal("replace_all_subexps", 7, [](const Term& g) {
        return replace_all_subexps(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
    });
    register_probe_goal("clobber_local_vars", 3,
                        [](const Term& g) { return unify_found(g.arg(2), clobber_local_vars(g.arg(0), g.arg(1))); });
}

void register_renaming_goals() {
    register_probe_goal("update_substrings", 4, [](const Term& g) {
        return unify(g.arg(3), codes_term(update_substrings(codes_arg(g.arg(0)), g.arg(1), g.arg(2))));
    });
    register_probe_goal("elide", 3, [](const Term& g) {
        // Both texts are converted before elide runs. If both are malformed, C++ does not fix
        // which of the two errors is raised.
        return unify(g.arg(2), codes_term(elide(codes_arg(g.arg(0)), codes_arg(g.arg(1)))));
    });
    register_probe_goal("inflate", 3, [](const Term& g) {
        return unify(g.arg(2), codes_term(inflate(codes_arg(g.arg(0)), codes_arg(g.arg(1)))));
    });
    register_probe_goal("starts_name", 1, [](const Term& g) { return starts_name(codes_arg(g.arg(0))); });
}

void register_macro_goals() {
    register_probe_goal("add_macro", 3,
                        [](const Term& g) { return unify_found(g.arg(2), add_macro(g.arg(0), g.arg(1))); });
    register_probe_goal("shed_dummy_args", 2, [](const Term& g) { return unify(g.arg(1), shed_dummy_args(g.arg(0))); });
    // expand_library may come back empty, as expand_macro_step allows for, so the result goes
    // through unify_found and not plain unify.
    register_probe_goal("expand_library", 2, [](const Term& g) { return unify_found(g.arg(1), expand_library(g.arg(0))); });
    register_probe_goal("get_solo_list_depth", 2,
                        [](const Term& g) { return unify_found(g.arg(1), get_solo_list_depth(g.arg(0))); });
    register_probe_goal("free_params", 4,
                        [](const Term& g) { return free_params(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("expand_macro_step", 4,
                        [](const Term& g) { return expand_macro_step(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_rewriting_probe_goals() {
    register_rewriter_goals();
    register_renaming_goals();
    register_macro_goals();
}

// Each probe file can call its object `area` because the unnamed namespace keeps the name local.
const ProbeArea area(&register_rewriting_probe_goals);

}  // namespace
}  // namespace eng::probe
