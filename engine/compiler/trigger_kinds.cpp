/*
 * Fills in a KindChoice for a function node: its kind and expression, the stores that must come
 * before the main instance and the trigger patterns for the tail. event_kind splits further on the
 * parameter code, and squirt_kind goes straight to the magnitude form. A store and the expression
 * that uses it are linked by sharing one target term; the state and alarm kinds also read
 * choice.name, which must therefore be set before the call. No trail scope is opened here, so
 * undoing bindings after a false result is left to the caller.
 */
#include "compiler/instance_tree.h"
#include "compiler/trigger_kinds.h"

#include "compiler/component_settings.h"
#include "compiler/lookup_conditions.h"
#include "compiler/state_rules.h"
#include "model/captions.h"
#include "model/parameter_kinds.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt");
const Atom minus("-");
const Atom comma(",");
const Atom equals("=");
const Atom not_equal("!=");
const Atom choose("choose");
const Atom trigger_magnitude("trigger_magnitude");
const Atom state("state");
const Atom init_function("init_function");
const Atom internal("internal");
const Atom none("none");
const Atom magnitude("magnitude");
const Atom limit("limit");
const Atom function_kind("function");
const Atom id_function("id_function");
const Atom al_function("al_function");
const Atom hist("hist");
const Atom pipe("pipe");
const Atom diffs("diffs");
const Atom class_template("class_template");
const Atom delay("delay");
const Atom after("after");
const Atom event("event");
const Atom with_phase("with_phase");
const Atom check_limit("check_limit");
const Atom result("result");
const Atom min_name("min");
const Atom max_name("max");
const Atom int_type("int");
const Atom boolean("boolean");
const Atom quoted_false("\"false\"");
const Atom sm("sm");
const Atom fm_loop("fm_loop");
const Atom al_action("al_action");
const Atom al_spec("al_spec");
const Atom no_antecedents("no_antecedents_for_derived");

// (trigger_magnitude('') = Trig, Then)
Term with_trigger(const FunctionNodeView& view, const Term& then) {
    return Term::compound(
        comma, {Term::compound(equals, {Term::compound(trigger_magnitude, {Term()}), view.trig}), then});
}

// choose(Trig != 0, Value, Else) under the trigger.
Term triggered(const FunctionNodeView& view, const Term& value, const Term& otherwise) {
    const Term test = Term::compound(not_equal, {view.trig, Term::integer(0)});
    return with_trigger(view, Term::compound(choose, {test, value, otherwise}));
}

// With the trigger fixed at 1 the test Trig != 0 would always hold, so condition_kind leaves out
// both the test and the trigger patterns.
bool untriggered(const FunctionNodeView& view) { return view.trig.is_int() && view.trig.as_int() == 1; }

// An internal store of the node, beside it in its level.
Term store_target(const FunctionNodeView& view, const Term& units) {
    // Each call makes a new name variable, so a store and the expression that refers to it must
    // use the term from one and the same call.
    return Term::compound(elt, {view.path, Term::var(), Term::compound(minus, {units, view.dims})});
}

bool limit_kind(const FunctionNodeView& view, KindChoice& choice) {
    const Term clamped = Term::var();
    // The atom result is clamped in place of a value, so the nesting of the returned term shows
    // which bounds the node has.
    if (!apply_minmax(view.node, Term(result), clamped)) return false;
    // The bounds read back from the clamp's fixed shapes.
    Term rest = clamped.deref(), lower = Term::integer(0), upper = Term::integer(0);
    // min(10, max(2, result)) gives upper 10, lower 2 and bounds 2 + 1 = 3, the case with int
    // units below; max(2, result) alone gives lower 2 and bounds 1. The min layer has to come off
    // first, as max lies inside it. An absent bound keeps the value 0, which bounds tells apart
    // from a real 0.
    int64_t bounds = 0;
    if (rest.is_compound(min_name, 2)) {
        upper = rest.arg(0);
        bounds += 2;
        rest = rest.arg(1).deref();
    }
    if (rest.is_compound(max_name, 2)) {
        lower = rest.arg(0);
        bounds += 1;
    }
    const Term hist_units = Term(diffs);
    const Term hist_target = store_target(view, hist_units);
    // One variable serves both with_phase and check_limit, so a phase given to either reaches the
    // other.
    const Term phase = Term::var();
    choice.kind = Term(limit);
    choice.expr = Term::compound(
        with_phase, {phase, Term(atoms::nil),
                     Term::compound(check_limit, {view.equation, lower, upper, Term::integer(bounds), phase,
                                                  hist_target})});
    choice.units = Term(bounds == 3 ? int_type : boolean);
    choice.before_main.push_back(instance_term(Term(internal), Term::compound(hist, {view.node}), Term(none), hist_target,
                                      Term::compound(minus, {hist_units, view.dims})));
    return true;
}

bool magnitude_kind(const FunctionNodeView& view, KindChoice& choice) {
    // An empty list raises an error naming the node's caption, where a false result would only say
    // that the kind does not fit.
    if (view.discrete_pairs.is_nil()) {
        const Term caption = Term::var();
        caption_for(view.node, caption);
        raise_exception(Term::compound(no_antecedents, {caption}));
    }
    choice.kind = Term(magnitude);
    const Term e = view.equation.deref();
    Term value = e;
    // An after/2 equation gains a third argument, the target of a pipe store made ahead of the
    // main instance. Its class_template leaves the second argument open. Other equations pass
    // through unchanged and need no store.
    if (e.is_compound(after, 2)) {
        const Term pipe_units = Term::compound(class_template, {Term(delay), Term::var()});
        const Term pipe_target = store_target(view, pipe_units);
        value = Term::compound(after, {e.arg(0), e.arg(1), pipe_target});
        choice.before_main.push_back(instance_term(Term(internal), Term::compound(pipe, {view.node}), Term(none),
                                          pipe_target, Term::compound(minus, {pipe_units, view.dims})));
    }
    choice.expr = Term::compound(event, {value, view.trig});
    choice.tail = view.trigger_patterns;
    return true;
}

}  // namespace

bool state_kind(const FunctionNodeView& view, KindChoice& choice) {
    const Term chosen = Term::var(), initial = Term::var();
    // choosify delivers the state expression and the initial value separately: the first is
    // evaluated under the trigger, the second becomes an init_function instance on the host.
    if (!choosify(view.equation, Term(state), chosen, initial)) return false;
    choice.kind = Term(state);
    choice.expr = with_trigger(view, chosen);
    // The initial value is stored where the value is: the main instance's
    // own target, its name shared.
    const Term units_dims = Term::compound(minus, {view.units, view.dims});
    const Term target = Term::compound(elt, {view.path, choice.name, units_dims});
    choice.before_main.push_back(instance_term(Term(init_function), view.host, initial, target, units_dims));
    return true;
}

// Code 1 selects the limit form and every other integer code the magnitude form. A node without an
// integer code is refused before choice is touched.
bool event_kind(const FunctionNodeView& view, KindChoice& choice) {
    const Term code = Term::var();
    if (!is_parameter(view.node, code) || !code.deref().is_int()) return false;
    if (code.deref().as_int() == 1) return limit_kind(view, choice);
    return magnitude_kind(view, choice);
}

bool squirt_kind(const FunctionNodeView& view, KindChoice& choice) { return magnitude_kind(view, choice); }

bool condition_kind(const FunctionNodeView& view, KindChoice& choice) {
    const Term lookup = Term::var();
    // The outcome of this test runs through the whole function: a lookup replaces the equation by
    // the term found, commits, takes the id_function kind and gives 0 when not triggered, where a
    // plain condition gives a quoted false.
    const bool is_lookup = is_lookup_cond(view.equation, lookup);
    const Term value = is_lookup ? lookup.deref() : view.equation;
    choice.commits = is_lookup;
    choice.kind = Term(is_lookup ? id_function : function_kind);
    if (untriggered(view)) {
        choice.expr = value;
        return true;
    }
    choice.expr = triggered(view, value, is_lookup ? Term::integer(0) : Term(quoted_false));
    choice.tail = view.trigger_patterns;
    return true;
}

bool alarm_kind(const FunctionNodeView& view, KindChoice& choice) {
    const Term path = view.path.deref();
    // The head of the path must be an sm entry with an fm_loop. An empty path or another kind of
    // loop fails before anything is bound.
    if (!path.is_cons()) return false;
    const Term entry = path.arg(0).deref();
    if (!entry.is_compound(sm, 4) || !entry.arg(3).is_compound(fm_loop, 4)) return false;
    const Term action = Term::var();
    // This writes into the path's own loop entry. The same action variable goes into al_spec
    // below, so filling it in one place fills it in the other. If the slot already holds a term
    // that does not match, the kind fails.
    if (!unify(entry.arg(3).deref().arg(2), Term::compound(al_action, {choice.name, action}))) return false;
    choice.kind = Term(al_function);
    choice.expr = Term::compound(al_spec, {view.equation, view.trig, action});
    choice.tail = view.trigger_patterns;
    return true;
}

// Unlike condition_kind, this keeps the trigger test even when the trigger is the constant 1, and
// the value is 0 when the trigger is 0.
bool triggered_channel_kind(const FunctionNodeView& view, KindChoice& choice) {
    choice.kind = Term(function_kind);
    choice.expr = triggered(view, view.equation, Term::integer(0));
    choice.tail = view.trigger_patterns;
    return true;
}

}  // namespace eng
