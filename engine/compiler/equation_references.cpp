/*
 * Rewrites the references in a model equation: input names, table and channel terms, fragment
 * calls and library macros. resolve_references hands subexpressions, top down, to process_expr,
 * which tries the rules in a fixed order and answers with the new term and a mark for rewriting it
 * again. The rules share one context, sub(Pairs, Fragments, Patterns), and change it as they go by
 * claiming fragment levels and extending the open pattern list. A fragment call leads back through
 * process_references to resolve_references for its arguments.
 */
#include "compiler/equation_references.h"

#include <vector>

#include "editing/parameters.h"
#include "equations/macro_table.h"
#include "equations/subexpression_rewrite.h"
#include "expressions/formal_parameter_marker.h"
#include "expressions/path_helpers.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "support/array_types.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom sub_name("sub");
const Atom instance("instance");
const Atom input_pair("input_pair");
const Atom input("input");
const Atom in_hierarchy("in_hierarchy");
const Atom none("none");
const Atom function_class("function");
const Atom dies_of("dies_of");
const Atom latency("latency");
const Atom reset("reset...");
const Atom table("table");
const Atom table_const("table_const");
const Atom channel_is("channel_is");
const Atom traffic("traffic");
const Atom ceil_name("ceil");
const Atom minus("-");
const Atom element("element");
const Atom makearray("makearray");
const Atom set_name("set");
const Atom loop("loop");
const Atom frags("frags");
const Atom yes("yes");
const Atom place_in("place_in");
const Atom index_name("index");
const Atom fragment_expansion("fragment_expansion");
const Atom units_key("units");
const Atom value_key("value");
const Atom empty("");

// The pairs are input_pair(Name, Source, Target, Replacement) terms and the fragments frags(Level,
// Mark) terms, Mark being unset until a call claims the level. The patterns form an open list that
// nested contexts share, so a pattern found inside an argument also reaches the outer equation.
struct Context {
    Term pairs, fragments, patterns;
};

std::optional<Context> read_context(const Term& context) {
    const Term c = context.deref();
    if (!c.is_compound(sub_name, 3)) return std::nullopt;
    return Context{c.arg(0), c.arg(1), c.arg(2)};
}

// The open fields let this match a listed pattern whatever it holds there; target then takes that
// pattern's fourth field.
Term pattern_for(const Term& node, const Term& target) {
    return Term::compound(instance, {Term::var(), node, Term::var(), target, Term::var()});
}

// A `how` of 1 marks a new term that is to be rewritten in its turn, 0 one that is finished.
bool answer(const Term& new_term, const Term& again, const Term& value, int64_t how) {
    return unify(new_term, value) && unify(again, Term::integer(how));
}

// Rule 1 for one name: the first pair of that name whose source has a
// host.  The pattern names the host's instance when `through_host`, else
// the source's.  Empty when no pair of that name has a hosted source.
std::optional<Term> replacement_for(const Context& ctx, const Term& name, bool through_host) {
    std::vector<Term> pairs;
    if (!list_to_vector(ctx.pairs, pairs)) return std::nullopt;
    for (const Term& p : pairs) {
        const Term pair = p.deref();
        if (!pair.is_compound(input_pair, 4)) continue;
        // There is one scope per pair, so a pair given up on releases its bindings before the next
        // is tried.
        TrailScope attempt;
        if (!unify(pair.arg(0), name)) continue;
        const Term host = Term::var();
        if (!get_host(pair.arg(1), host)) continue;
        // For a source S hosted by H, dies_of(x) and latency(x) look for the pattern of H, a plain
        // x for that of S.
        const Term named = through_host ? host.deref() : pair.arg(1).deref();
        if (!look_up_pattern(ctx.patterns, pattern_for(named, pair.arg(2)))) continue;
        attempt.keep();
        return pair.arg(3);
    }
    return std::nullopt;
}

bool is_parameter_name(const Term& t) { return get_solo_list_depth(t).has_value(); }

bool input_name(const Context& ctx, const Term& sub, const Term& new_term, const Term& again) {
    // This has to come before the name test below, which answers whatever it accepts and so would
    // keep the later rules from seeing this atom.
    if (sub.is_atom(reset)) return false;
    if (sub.is_compound(dies_of, 1) && is_parameter_name(sub.arg(0))) {
        // Without a replacement dies_of goes on to the later tests, unlike latency, which then
        // gives its bare argument: latency(x) becomes x.
        if (const auto r = replacement_for(ctx, sub.arg(0), true))
            return answer(new_term, again, Term::compound(dies_of, {*r}), 0);
    }
    if (sub.is_compound(latency, 1) && is_parameter_name(sub.arg(0))) {
        const auto r = replacement_for(ctx, sub.arg(0), true);
        return answer(new_term, again, r ? *r : sub.arg(0), 0);
    }
    if (!is_parameter_name(sub)) return false;
    const auto r = replacement_for(ctx, sub, false);
    // A name without a replacement is still answered, as itself, so the later rules are not tried
    // on it.
    return answer(new_term, again, r ? *r : sub, 0);
}

bool rewrite_again(const Term& sub, const Term& new_term, const Term& again) {
    // table(a, b) becomes element(element(table_const(1), a), b). The result no longer contains
    // the outer table functor, so the rule does not match its own output.
    if (const auto ref = build_table_ref(Term::compound(table_const, {Term::integer(1)}), sub))
        return answer(new_term, again, *ref, 1);
    // The atom test ends the repetition: channel_is(c) becomes channel_is(latency(c)), which no
    // longer matches, and latency(c) is left to input_name.
    if (sub.is_compound(channel_is, 1) && sub.arg(0).is_atom())
        return answer(new_term, again, Term::compound(channel_is, {Term::compound(latency, {sub.arg(0)})}), 1);
    if (sub.is_compound(traffic, 1) && sub.arg(0).is_atom()) {
        const Term c = sub.arg(0);
        // traffic(c) becomes ceil(c - latency(c)); both c and latency(c) are then matters for
        // input_name.
        return answer(new_term, again,
                      Term::compound(ceil_name, {Term::compound(minus, {c, Term::compound(latency, {c})})}), 1);
    }
    return false;
}

// The fragment function a call names: its result caption and parameter
// captions.
struct FragmentFunction {
    Term result_caption, param_captions;
};
std::optional<FragmentFunction> fragment_function(Atom name) {
    const Term result = Term::var(), params = Term::var();
    const Term fact = Term::compound(fragment_expansion, {Term::var(), Term::var(), Term(name), result, params});
    // The captions are read out while the fact is still bound; the scope drops the bindings on
    // return.
    TrailScope undo;
    if (!facts().first(fact)) return std::nullopt;
    return FragmentFunction{result.deref(), params.deref()};
}

// The call's arguments; f('') stands for f without arguments.
std::vector<Term> call_arguments(const Term& call) {
    if (call.arity() == 1 && call.arg(0).is_atom(empty)) return {};
    std::vector<Term> args;
    for (unsigned i = 0; i < call.arity(); ++i) args.push_back(call.arg(i));
    return args;
}

// The first fragment level not yet claimed, now claimed.
std::optional<Term> claim_level(const Term& fragments) {
    std::vector<Term> levels;
    if (!list_to_vector(fragments, levels)) return std::nullopt;
    for (const Term& f : levels) {
        const Term d = f.deref();
        // An unset mark means the level is free. Two calls in one expression thus take the first
        // and the second level, in the order list_fragments_for_use gave them.
        if (d.is_compound(frags, 2) && d.arg(1).is_var()) {
            bind(d.arg(1), Term(yes));
            return d.arg(0).deref();
        }
    }
    return std::nullopt;
}

std::optional<Term> own_refinement(const Term& node, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!get_av_pair(node, Term::integer(0), Term(key), value)) return std::nullopt;
    return value.deref();
}

// How a fragment call ended: no fragment call (the next rule is tried),
// rewritten, or failed after its claim (the call stays as it is).
enum class Fragment { not_one, rewritten, failed };

// The call's value is read from the node in the claimed level that bears the function's result
// caption. Claiming waits until the name is known to be a fragment function, so other compounds
// use up no level. After the claim every problem gives failed, and the undo in process_expr frees
// the level again.
Fragment fragment_call(const Context& ctx, const Term& sub, const Term& new_term, const Term& again) {
    if (!sub.is_compound()) return Fragment::not_one;
    const auto fn = fragment_function(sub.name());
    if (!fn) return Fragment::not_one;
    const auto level = claim_level(ctx.fragments);
    if (!level) return Fragment::not_one;
    const Term result = Term::var();
    if (!with_capt(result, Term::var(), *level, fn->result_caption)) return Fragment::failed;
    const auto units = own_refinement(result, units_key);
    if (!units) return Fragment::failed;
    const Term target = Term::var();
    // If the result node already has a pattern, target takes its value. Otherwise it stays unset
    // in both the new pattern and the input term below, so setting it later completes both.
    if (!look_up_pattern(ctx.patterns, pattern_for(result.deref(), target))) return Fragment::failed;
    std::vector<Term> args = call_arguments(sub), captions;
    if (!list_to_vector(fn->param_captions, captions) || captions.size() != args.size()) return Fragment::failed;
    // This starts unset and travels in the context slot that otherwise holds the fragments. The
    // first argument's marker sets it to the shared loops, and the markers of further arguments
    // must agree.
    const Term shared = Term::var();
    const Term arg_context = Term::compound(sub_name, {ctx.pairs, shared, ctx.patterns});
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!process_references(args[i], captions[i], *level, arg_context)) return Fragment::failed;
    const Term read = Term::compound(input, {Term(in_hierarchy), target, Term(none), *units});
    // Two shared loops give element(element(input(...), place_in(1)), place_in(2)). A call without
    // arguments leaves the loops unset and the read as it is.
    const auto selected = pick_elt_from(read, shared, Term(place_in));
    return selected && answer(new_term, again, *selected, 0) ? Fragment::rewritten : Fragment::failed;
}

bool library_macro(const Term& sub, const Term& new_term, const Term& again) {
    // The body is answered with 1 so that names and calls inside it go through these same rules.
    const auto body = expand_library(sub);
    return body && answer(new_term, again, *body, 1);
}

// The order of the rules decides: a term accepted as a name is never expanded as a macro. A
// fragment call that failed ends the search too, so no macro of that name is put in its place.
bool process(const Term& context, const Term& sub, const Term& new_term, const Term& again) {
    const auto ctx = read_context(context);
    if (!ctx) return false;
    const Term s = sub.deref();
    if (input_name(*ctx, s, new_term, again) || rewrite_again(s, new_term, again)) return true;
    switch (fragment_call(*ctx, s, new_term, again)) {
        case Fragment::rewritten: return true;
        case Fragment::failed: return false;
        case Fragment::not_one: break;
    }
    return library_macro(s, new_term, again);
}

}  // namespace

bool process_expr(const Term& context, const Term& sub, const Term& new_term, const Term& again) {
    // A rule that does not apply may have bound something on its way (a
    // claimed level, a pattern added): nothing of it stays.
    TrailScope undo;
    if (!process(context, sub, new_term, again)) return false;
    undo.keep();
    return true;
}

std::optional<ResolvedEquation> resolve_references(const Term& equation, const Term& context) {
    // Outer terms must come first: latency(c), dies_of(c) and fragment calls are recognised whole,
    // before the names inside them are replaced.
    const auto rewritten = replace_subexps(equation, process_expr, context, Term::atom("top_down"));
    if (!rewritten) return std::nullopt;
    return ResolvedEquation{rewritten->pairs, rewritten->result};
}

// Resolves one argument of a fragment call and records it as the equation of the parameter node
// with the given caption. Here the middle slot of the context holds the loops shared by the call's
// arguments, not fragment levels.
bool process_references(const Term& arg, const Term& param_caption, const Term& level, const Term& context) {
    const Term c = context.deref();
    if (!c.is_compound(sub_name, 3)) return false;
    TrailScope undo;
    const Term param = Term::var();
    if (!with_capt(param, Term::var(), level, param_caption)) return false;
    // Calls inside the argument draw on the parameter's own levels, with fresh marks, while pairs
    // and patterns stay those of the outer equation.
    const Term inner = Term::compound(sub_name, {c.arg(0), list_fragments_for_use(param), c.arg(2)});
    const auto resolved = resolve_references(arg, inner);
    if (!resolved) return false;
    const auto marker = own_refinement(param, value_key);
    // The marker's second field holds the shared loops, its first the parameter's further ones.
    // This unification must precede regenerate_makearrays, which would leave the expression
    // unwrapped while the shared loops are unset.
    if (!marker || !is_formal_parameter(*marker) || !unify(marker->arg(1), c.arg(1))) return false;
    const auto arrays = regenerate_makearrays(resolved->result, c.arg(1));
    if (!arrays) return false;
    std::vector<Term> shared, extra;
    if (!list_to_vector(c.arg(1), shared) || !list_to_vector(marker->arg(0), extra)) return false;
    // Shared loops are numbered first: one shared and two extra loops give index(1) for the shared
    // one, then index(2) and index(3). Only the shared ones were wrapped in makearray; the extra
    // ones index into the argument itself.
    shared.insert(shared.end(), extra.begin(), extra.end());
    const auto selected = pick_elt_from(*arrays, Term::list(shared), Term(index_name));
    if (!selected) return false;
    const Term equation_of = Term::compound(instance, {Term(function_class), param.deref(), *selected,
                                                       Term::var(), Term::var()});
    // An equation already listed that unifies with this one is used again; otherwise this one is
    // appended.
    if (!look_up_pattern(c.arg(2), equation_of)) return false;
    undo.keep();
    return true;
}

Term list_fragments_for_use(const Term& node) {
    std::vector<Term> levels;
    if (!node.deref().is_atom()) return Term(atoms::nil);
    const Term part = Term::var();
    has_part(node, part, [&] {
        levels.push_back(part.deref());
        // Returning false asks for the next part, so the walk collects them all.
        return false;
    });
    // claim_level takes levels in list order, so sorting makes the match of calls to levels
    // independent of the order in which has_part finds them.
    sort_terms(levels, true);
    std::vector<Term> out;
    for (const Term& l : levels) out.push_back(Term::compound(frags, {l, Term::var()}));
    return Term::list(out);
}

std::optional<Term> pick_elt_from(const Term& expr, const Term& loops, const Term& key) {
    if (loops.is_var()) return expr;
    std::vector<Term> entries;
    if (!list_to_vector(loops, entries)) return std::nullopt;
    if (!key.deref().is_atom()) return std::nullopt;
    Term out = expr;
    // Numbers count from 1 and the first loop is applied innermost: two loops with key index give
    // element(element(e, index(1)), index(2)).
    for (std::size_t k = 1; k <= entries.size(); ++k)
        out = Term::compound(element, {out, Term::compound(key.deref().as_atom(), {Term::integer(int64_t(k))})});
    return out;
}

std::optional<Term> regenerate_makearrays(const Term& expr, const Term& loops) {
    if (loops.is_var()) return expr;
    std::vector<Term> entries;
    if (!list_to_vector(loops, entries)) return std::nullopt;
    Term out = expr;
    // Going backwards makes the first loop the outermost array: sizes N then M give
    // makearray(makearray(e, M), N), so index(1) from pick_elt_from selects along N.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Term e = it->deref();
        if (!e.is_compound(set_name, 2) || !e.arg(1).is_compound(loop, 2)) return std::nullopt;
        out = Term::compound(makearray, {out, e.arg(1).arg(0)});
    }
    return out;
}

std::optional<Term> build_table_ref(const Term& base, const Term& table_term) {
    const Term t = table_term.deref();
    if (t.is_atom(table)) return base;
    if (!t.is_compound() || t.name() != table) return std::nullopt;
    if (t.arity() == 1 && t.arg(0).is_atom(empty)) return base;
    Term out = base;
    // Each index wraps the result so far, so the first argument selects from the base itself.
    for (unsigned i = 0; i < t.arity(); ++i) out = Term::compound(element, {out, t.arg(i)});
    return out;
}

bool look_up_pattern(const Term& patterns, const Term& pattern) {
    Term rest = patterns.deref();
    while (rest.is_cons()) {
        // Unifying can fill open fields on both sides, which is how a caller's unset target
        // receives the value of a listed pattern.
        if (unify(rest.arg(0), pattern)) return true;
        rest = rest.arg(1).deref();
    }
    // A list with a closed end cannot grow, so a pattern it lacks makes the lookup fail.
    if (!rest.is_var()) return false;
    // Binding the old tail extends the list in place for every holder of it, and the new unset
    // tail keeps it open for the next pattern.
    bind(rest, Term::cons(pattern, Term::var()));
    return true;
}

}  // namespace eng
