/*
 * Compiles an application by finding the position of its last target, walking its arguments,
 * working out units and value, and handing these with the combined context to walk_result.
 * Application holds what is known before the walk and Walked what the walk binds, so the unit
 * rules all read the same two records. ordinary_result tries the rules in a fixed order and the
 * first that answers wins; when none does, no_rule_applies chooses the error. The trying_units
 * fact carries the last signature row tried from signature_rule to that choice.
 */
#include "expressions/call_rules.h"

#include <optional>
#include <string>
#include <vector>

#include "equations/macro_table.h"
#include "equations/units.h"
#include "equations/value_types.h"
#include "expressions/argument_walk.h"
#include "expressions/context_paths.h"
#include "expressions/fragment_calls.h"
#include "expressions/name_positions.h"
#include "expressions/operand_types.h"
#include "expressions/subexpression_tests.h"
#include "model/node_vocabulary.h"
#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom times("*"), divide("/"), plus("+"), power("^"), twice_plus("++"), sqrt_a("sqrt");
const Atom sofar("sofar"), default_a("default"), any("any"), const_ratio("const_ratio"), real("real");
const Atom int_a("int"), dummy("dummy"), empty(""), time_a("time"), later("later"), this_step("this_step");
const Atom graph("graph"), stop("stop"), stage_incr("stage_incr"), check_limit("check_limit");
const Atom trying_units("trying_units"), table_data_is("table_data_is"), made_at("made_at");
const Atom enumerate_a("enumerate"), macro_arrow("-->"), uses_local_fns("uses_local_fns"), of_a("of");

// The four special forms walk only some of their arguments and have fixed result units; call goes
// through the unit rules.
enum class Form { call, graph, stop, stage_incr, check_limit };

struct Typed {
    Term units;
    Term value;
};

// The arguments after their walk.
struct Walked {
    // These terms start as variables for make_subexps to bind. The two vectors are copies of units
    // and values, filled only after that walk succeeds.
    Term units = Term::var();
    Term inst_out = Term::var();
    Term context = Term::var();
    Term makes = Term::var();
    Term extras = Term::var();
    Term values = Term::var();
    std::vector<Term> unit_list;
    std::vector<Term> value_list;
};

// call is held by reference, so an Application must not outlive the WalkCall it was made from.
// lowered is set only for ordinary calls; the special forms never read it.
struct Application {
    const WalkCall& call;
    Term expr;
    Atom name;  // as written
    std::vector<Term> args;
    Form form;
    Term position;
    Atom lowered;
};

Term int_term(std::size_t n) { return Term::integer(static_cast<int64_t>(n)); }

Term applied(Atom name, const std::vector<Term>& args) {
    return args.empty() ? Term(name) : Term::compound(name, std::span<const Term>(args));
}

// Only the letters A to Z change, whatever the locale, so SIN and Sin both look up as sin and
// other bytes stay as they are.
Atom lowered_name(Atom name) {
    std::string text = name.text();
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return Atom::from_internal(text);
}

// The position of the last target in the names in use, the name added at
// an open end when it is not there.
std::optional<Term> position_number(const WalkCall& call) {
    // An empty target list has no last element; the answer is then nothing, which
    // compile_application reports as not_taken.
    Term t = call.targets.deref();
    if (!t.is_cons()) return std::nullopt;
    Term last;
    for (; t.is_cons(); t = t.arg(1).deref()) last = t.arg(0);
    const std::optional<int64_t> position = name_position(call.name_gen, last);
    if (!position) return std::nullopt;
    return Term::integer(*position);
}

// For stage_incr and check_limit the phase argument must unify with the current phase; a term
// written for another phase is compiled as an ordinary call. A binding made by that unification
// stays.
Form form_of(const Term& e, const Term& phase) {
    if (e.is_compound(graph, 1) && !e.arg(0).is_atom(empty)) return Form::graph;
    if (e.is_compound(stop, 1)) return Form::stop;
    if (e.is_compound(stage_incr, 6) && unify(e.arg(1), phase)) return Form::stage_incr;
    if (e.is_compound(check_limit, 6) && unify(e.arg(4), phase)) return Form::check_limit;
    return Form::call;
}

// The arguments a special form walks; an ordinary call walks them all.
std::vector<Term> walked_args(const Application& app) {
    // The order chosen here is the order of the walked values that special_result reads: for
    // check_limit, v[1] is the sixth argument, not the second.
    const std::vector<Term>& a = app.args;
    switch (app.form) {
        case Form::graph:
        case Form::stop: return {a[0]};
        case Form::stage_incr: return {a[0], a[2]};
        case Form::check_limit: return {a[0], a[5]};
        case Form::call: break;
    }
    return a;
}

bool walk_args(const WalkCall& call, const std::vector<Term>& args, const Term& context0, Walked& w) {
    const ArgumentWalk walk{Term::list(args), call.comp,    call.targets,  call.context, call.path_sub, call.inst_in,
                            call.build_loops, call.phase,   call.name_gen, w.units,      w.inst_out,    Term::var(),
                            context0,         w.context,    w.makes,       w.extras,     w.values};
    if (!make_subexps(walk)) return false;
    list_to_vector(w.units, w.unit_list);
    list_to_vector(w.values, w.value_list);
    return true;
}

// A call evaluated per instance starts its contexts from the reference path.
Term starting_context(const WalkCall& call, const Term& expr) {
    // The scope is left without keep, so whatever the test binds is undone and only its answer
    // counts.
    TrailScope test;
    return individuates_instances(call.inst_in, expr, Term::var(), Term::var()) ? call.context : Term(atoms::nil);
}

// A pure test: its bindings are undone, so a rule that asks and then declines leaves the units
// untouched for the rules after it.
bool promotes_to(const Term& units, const Term& type) {
    TrailScope test;
    return promote_unit(units, type);
}

// Each form puts the target's position into its value: graph and stop_on_id take it first,
// stage_incr last, and check_limit just before the phase argument. Arguments that were not walked
// are passed on as written.
Typed special_result(const Application& app, const Walked& w) {
    const std::vector<Term>& v = w.value_list;
    const std::vector<Term>& a = app.args;
    const Term& p = app.position;
    switch (app.form) {
        case Form::graph: return {Term::integer(1), Term::compound(graph, {p, v[0]})};
        case Form::stop: return {Term(int_a), Term::compound("stop_on_id", {p, v[0]})};
        case Form::stage_incr: return {Term(real), Term::compound(stage_incr, {v[0], a[1], v[1], a[3], a[4], a[5], p})};
        default: return {Term(int_a), Term::compound(check_limit, {v[0], a[1], a[2], a[3], p, a[4], v[1]})};
    }
}

// R1: products and quotients with at least one dimensioned operand.
std::optional<Typed> product_rule(const Application& app, const Walked& w) {
    // Any other number of operands is left to the signature rows.
    if ((app.lowered != times && app.lowered != divide) || w.unit_list.size() != 2) return std::nullopt;
    const Term& u1 = w.unit_list[0];
    const Term& u2 = w.unit_list[1];
    for (const Term& u : {u1, u2})
        if (u.is_var() || inherently_bound(u)) return std::nullopt;
    const Term value = applied(app.lowered, w.value_list);
    // any absorbs the other operand's units, and is settled before the promotion tests so that it
    // is not taken for a plain number or a dimension.
    if (u1.is_atom(any) || u2.is_atom(any)) return Typed{Term(any), value};
    const Term one = Term::integer(1);
    const bool plain1 = promotes_to(u1, one), plain2 = promotes_to(u2, one);
    // Two plain numbers are declined here, so 2 * 3 gets its result type from a signature row.
    if (plain1 && plain2) return std::nullopt;
    if (!plain1 && !plain2) {
        // With two dimensioned operands the sorted product or quotient yields both the result
        // units and a factor; the value is multiplied by the factor so that it agrees with those
        // units.
        const SortedUnits sorted = sort_units(Term::compound(app.lowered, {u1, u2}));
        return Typed{sorted.merged, Term::compound(times, {sorted.factor, value})};
    }
    const Term& dimensioned = plain1 ? u2 : u1;
    // Only a plain number over a dimensioned one inverts the units: 6 / (2 s) is in 1/s, while (6
    // s) / 2 and 6 * (2 s) stay in s.
    if (app.lowered == divide && plain1) return Typed{Term::compound(divide, {one, dimensioned}), value};
    return Typed{dimensioned, value};
}

[[noreturn]] void unusable_exponent(const Application& app, const Walked& w) {
    raise_exception(Term::compound("mismatched_units", {Term(power), app.expr, Term::list(w.unit_list),
                                                        Term::list({Term(real), Term(const_ratio)})}));
}

// The integer an exponent evaluates to, if any.
std::optional<Term> integer_exponent(const Term& exponent) {
    // An exponent that cannot be evaluated and one that evaluates to a non-integer such as 2.5
    // both give nothing, so the caller can raise an error that names the units or the expression.
    try {
        const Term n = evaluate(exponent);
        if (n.is_int()) return n;
    } catch (const EngineError&) {
    }
    return std::nullopt;
}

// R3: powers by a constant exponent and square roots of reducible units.
std::optional<Typed> power_rule(const Application& app, const Walked& w) {
    const std::vector<Term>& u = w.unit_list;
    const std::vector<Term>& v = w.value_list;
    Term exponent;
    // sqrt(X) is treated as X^(1/2), so both share the root code below. A power whose exponent
    // does not promote to const_ratio is left to the signature rows.
    if (app.lowered == power && u.size() == 2 && promotes_to(u[1], Term(const_ratio)))
        exponent = v[1];
    else if (app.lowered == sqrt_a && u.size() == 1)
        exponent = Term::compound(divide, {Term::integer(1), Term::integer(2)});
    else
        return std::nullopt;
    const Term& base = u[0].deref();
    // A base without dimension needs no unit arithmetic; 3^2 goes on to the signature rows.
    if (base.is_var() || (base.is_int() && base.as_int() == 1)) return std::nullopt;
    if (!get_conversion(Term::integer(1), base, base)) return std::nullopt;
    const Term& e = exponent.deref();
    if (e.is_compound(divide, 2)) {
        // A quotient N/D is split so that the units keep whole exponents: raise by N first, then
        // take the root of degree D. For m to the 4/2, m^4 has the square root m^2, while taking
        // the root of m first would find none.
        const std::optional<Term> degree = integer_exponent(e.arg(1));
        // The degree must be an integer of at least 1, so 1/0 and 1/(-2) both end in this error.
        if (!degree || degree->as_int() < 1)
            raise_exception(Term::compound("no_nth_root_for_units", {base, e.arg(1)}));
        if (!integer_exponent(e.arg(0))) unusable_exponent(app, w);
        const Term raised = Term::var();
        raise_units(base, e.arg(0), raised);
        const std::optional<UnitsRoot> root = extract_units_root(raised, *degree);
        // Units without such a root are not an error yet: the signature rows still get their turn.
        if (!root) return std::nullopt;
        // The root's factor scales the base inside the power, before the exponent is applied,
        // because it belongs to the base's units.
        return Typed{root->root, Term::compound(power, {Term::compound(times, {root->factor, v[0]}), e})};
    }
    // An exponent not written as a quotient must be an integer: 2 passes, while 0.5 raises the
    // error although 1/2 is accepted above.
    if (!integer_exponent(e)) unusable_exponent(app, w);
    const Term units = Term::var();
    raise_units(base, e, units);
    return Typed{units, applied(app.lowered, v)};
}

// R6: the first signature row whose parameter types the arguments' units fit.
std::optional<Typed> signature_rule(const Application& app, const Walked& w) {
    // One fresh variable for each argument limits the search to rows of this arity;
    // first_row_arity passes a bare variable instead, to see a row of whatever length.
    std::vector<Term> types;
    for (std::size_t i = 0; i < w.unit_list.size(); ++i) types.push_back(Term::var());
    const Term arg_types = Term::list(types), found = Term::var(), result_type = Term::var();
    const Term arg_units = Term::list(w.unit_list);
    std::optional<Typed> typed;
    fn_or_op(Term(app.lowered), found, result_type, arg_types, [&] {
        // The previous fact goes before each try, so at most one is kept. When every row fails,
        // the last one tried is left for no_rule_applies to report.
        facts().retractall(Term::compound(trying_units, {Term::var(), Term::var()}));
        facts().assertz(Term::compound(trying_units, {Term(app.lowered), arg_types}));
        const Term units = Term::var(), scales = Term::var();
        // Returning false moves on to the next row; returning true ends the search with the first
        // row that fits.
        if (!try_units(result_type, arg_types, arg_units, units, scales)) return false;
        std::vector<Term> scale_list, scaled;
        list_to_vector(scales, scale_list);
        for (std::size_t i = 0; i < scale_list.size() && i < w.value_list.size(); ++i) {
            const Term s = Term::var();
            // Each value is brought to the units its parameter expects before the call is built
            // around it.
            apply_scale_factor(scale_list[i], w.value_list[i], s);
            scaled.push_back(s);
        }
        // The function name comes from the row found, not from the call as written.
        typed = Typed{units, applied(found.deref().as_atom(), scaled)};
        return true;
    });
    return typed;
}

// The order matters: the product and power rules must see dimensioned operands before the
// signature rows do, and they decline plain numbers so that those still reach the rows.
std::optional<Typed> ordinary_result(const Application& app, const Walked& w) {
    if (auto typed = product_rule(app, w)) return typed;
    const std::vector<Term>& u = w.unit_list;
    const std::vector<Term>& v = w.value_list;
    // The result takes the first operand's units without comparing them with the second's, and ++
    // is compiled as an ordinary +.
    if (app.lowered == twice_plus && u.size() == 2) return Typed{u[0], Term::compound(plus, {v[0], v[1]})};
    if (auto typed = power_rule(app, w)) return typed;
    if (app.lowered == sofar && u.size() == 1) return Typed{u[0], v[0]};
    // The argument serves only for its units; its value is replaced by 0.
    if (app.lowered == default_a && u.size() == 1) return Typed{u[0], Term::integer(0)};
    return signature_rule(app, w);
}

// Accepting the first row ends the search at once. Nothing means that the name has no row at all,
// while 0 means a row whose parameter types do not form a list.
std::optional<std::size_t> first_row_arity(Atom lowered) {
    std::optional<std::size_t> arity;
    const Term arg_types = Term::var();
    fn_or_op(Term(lowered), Term::var(), Term::var(), arg_types, [&] {
        const auto types = entries_of(arg_types);
        arity = types ? types->size() : 0;
        return true;
    });
    return arity;
}

// The category and head arity of the first macro whose head bears the name.
std::optional<std::pair<Term, std::size_t>> macro_named(Atom name) {
    std::optional<std::pair<Term, std::size_t>> found;
    const Term category = Term::var(), definition = Term::var();
    // The head is compared with the name as written, not lowered, and its dummy arguments are shed
    // first so that they do not count in the arity reported.
    macro_expansion(category, definition, [&] {
        const Term& d = definition.deref();
        if (!d.is_compound(macro_arrow, 2)) return false;
        const Term head = shed_dummy_args(d.arg(0));
        if (!(head.is_atom() || head.is_compound()) || head.name() != name) return false;
        // The category is copied inside the callback so that the answer does not depend on a
        // binding made for this search.
        found = std::make_pair(copy_term(category), static_cast<std::size_t>(head.arity()));
        return true;
    });
    return found;
}

// Entries have the form Name/N and both parts must match: f/2 does not answer for f called with
// three arguments. The list is read before the scope undoes its binding.
bool listed_as_local(const Term& comp, Atom name, std::size_t n) {
    const Term list = Term::var();
    TrailScope look;
    if (!has_class_refinement(comp, Term::compound(of_a, {Term(uses_local_fns), list}))) return false;
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) {
        const Term& entry = l.arg(0).deref();
        if (entry.is_compound(divide, 2) && entry.arg(0).is_atom(name) && entry.arg(1).is_int() &&
            entry.arg(1).as_int() == static_cast<int64_t>(n))
            return true;
    }
    return false;
}

// The tests run from the closest match to none. A trying_units fact with n types shows that a row
// of this arity was tried, so the units are at fault. Otherwise a row or macro of the same name
// means a wrong count: a name whose first row takes one argument, called with two, reports 2 and
// 1. Retracting the fact also binds the fresh types to those of the row, for the message.
[[noreturn]] void no_rule_applies(const Application& app, const Walked& w) {
    const std::size_t n = w.unit_list.size();
    std::vector<Term> types;
    for (std::size_t i = 0; i < n; ++i) types.push_back(Term::var());
    const Term tried = Term::compound(trying_units, {Term(app.lowered), Term::list(types)});
    if (facts().retract(tried))
        raise_exception(Term::compound("mismatched_units", {Term(app.lowered), app.expr, Term::list(w.unit_list),
                                                            tried.arg(1)}));
    if (const auto k = first_row_arity(app.lowered))
        raise_exception(Term::compound("wrong_no_of_args", {app.expr, Term::compound("-", {Term::atom("built"),
                                                                                         Term::atom("in")}),
                                                            Term(app.name), int_term(n), int_term(*k)}));
    if (const auto macro = macro_named(app.name))
        raise_exception(Term::compound("wrong_no_of_args", {app.expr, macro->first, Term(app.name), int_term(n),
                                                            int_term(macro->second)}));
    if (listed_as_local(app.call.comp, app.name, n))
        raise_exception(Term::compound("lost_user_defined_fn", {app.expr, Term(app.name), int_term(n)}));
    raise_exception(Term::compound("no_such_function", {app.expr, Term(app.name)}));
}

// The prerequisites of the application: `time` in front for a value that
// changes every step; those of sofar(X) marked as values of an earlier pass.
std::optional<Term> prerequisites(const Application& app, const Term& extras) {
    Term out = extras;
    {
        // The scope undoes what the test binds; out is declared outside it and keeps the added
        // entry.
        TrailScope test;
        if (changeable(Term(atoms::nil), app.expr, Term::var(), Term::var())) out = Term::cons(Term(time_a), out);
    }
    if (!app.expr.is_compound(sofar, 1)) return out;
    bool looping = false;
    // One looping entry in the context is enough for the mark later; without one it is this_step.
    // Inside a loop, made_at(T, S) thus becomes made_at(later(T), S).
    for (Term c = app.call.context.deref(); c.is_cons() && !looping; c = c.arg(1).deref()) looping = loops(c.arg(0));
    const Term mark(looping ? later : this_step);
    std::vector<Term> marked;
    for (Term l = out.deref(); l.is_cons(); l = l.arg(1).deref()) {
        const Term m = Term::var();
        // A single prerequisite that cannot be marked fails the whole application, so none is
        // dropped silently.
        if (!dissociate(mark, l.arg(0), m)) return std::nullopt;
        marked.push_back(m);
    }
    return Term::list(marked);
}

bool apply(const WalkCall& call, const Term& expr, const Term& position) {
    Application app{call, expr, expr.name(), {}, Form::call, position, Atom()};
    for (unsigned i = 0; i < expr.arity(); ++i) app.args.push_back(expr.arg(i));
    app.form = form_of(expr, call.phase);
    // Checked before the walk, so this error comes ahead of any that the graph's argument might
    // raise.
    if (app.form == Form::graph && call.phase.is_atom(dummy) &&
        !facts().first(Term::compound(table_data_is, {Term::var()})))
        raise_exception(Term::compound("missing_graph_or_table_data", {expr}));
    const Term context0 = starting_context(call, expr);
    if (app.form == Form::call) {
        if (app.args.size() == 1 && app.args[0].is_atom(empty)) app.args.clear();
        app.lowered = lowered_name(app.name);
        // Fragments are looked up before the walk because apply_fragment takes the arguments as
        // written. Their units and value come back through the callback and bypass the unit rules,
        // but still get their prerequisites here. Finding one in any phase other than dummy is an
        // error.
        if (const auto fragment = fragment_named(expr, app.name, app.args.size())) {
            if (!call.phase.is_atom(dummy))
                raise_exception(
                    Term::compound("lost_user_defined_fn", {expr, Term(app.name), int_term(app.args.size())}));
            return apply_fragment(call, *fragment, Term::list(app.args), context0, [&](const FragmentResult& r) {
                const auto extras = prerequisites(app, r.extras);
                return extras && walk_result(call, r.units, r.inst_out, r.context, r.makes, *extras, r.value);
            });
        }
    }
    Walked w;
    if (!walk_args(call, walked_args(app), context0, w)) return false;
    // This comes before the units are worked out, so a failure here ends the rule quietly, before
    // no_rule_applies could raise.
    const auto extras = prerequisites(app, w.extras);
    if (!extras) return false;
    std::optional<Typed> typed;
    if (app.form != Form::call)
        typed = special_result(app, w);
    else
        typed = ordinary_result(app, w);
    // Only an ordinary call can get here without a result, since special_result answers for every
    // other form.
    if (!typed) no_rule_applies(app, w);
    return walk_result(call, typed->units, w.inst_out, w.context, w.makes, *extras, typed->value);
}

}  // namespace

// Marking twice with the same mark changes nothing, as in nested uses of sofar. A different mark
// is wrapped around the first: this_step on made_at(later(T), S) gives
// made_at(this_step(later(T)), S).
bool dissociate(const Term& mark, const Term& prereq, const Term& marked) {
    const Term& p = prereq.deref();
    if (p.is_compound(enumerate_a, 1)) return unify(marked, p);
    if (!p.is_compound(made_at, 2)) return false;
    const Term& target = p.arg(0).deref();
    const Term& m = mark.deref();
    if (!m.is_atom()) return false;
    if (target.is_compound(m.as_atom(), 1)) return unify(marked, p);
    return unify(marked, Term::compound(made_at, {Term::compound(m.as_atom(), {target}), p.arg(1)}));
}

// Numbers, variables and calls without a target position are declined. Once the position is known
// the rule is committed, and a failure is reported as failed, not as not_taken.
RuleOutcome compile_application(const WalkCall& call) {
    const Term& expr = call.expr.deref();
    if (!expr.is_atom() && !expr.is_compound()) return RuleOutcome::not_taken;
    const auto position = position_number(call);
    if (!position) return RuleOutcome::not_taken;
    return apply(call, expr, *position) ? RuleOutcome::succeeded : RuleOutcome::failed;
}

}  // namespace eng
