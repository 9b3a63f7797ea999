/*
 * Builds the instance terms of two node kinds whose value is driven by a function feeding them
 * through an arc. Each builder finds that function, makes a target and an expression, and unifies
 * the results with `instances` and `patterns`. The function's target is one shared variable or
 * term in both the expression and the pattern, so matching the pattern with the function's
 * instance fills in the expression. A discrete input selects a direct expression, and otherwise
 * the expression is wrapped in with_phase. Bindings are kept only when an instance was built.
 */
#include "compiler/instance_tree.h"
#include "compiler/channel_instances.h"

#include <optional>

#include "compiler/component_settings.h"
#include "model/containment.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt");
const Atom minus("-");
const Atom to("to");
const Atom from("from");
const Atom function_kind("function");
const Atom init_function("init_function");
const Atom internal("internal");
const Atom loss("loss");
const Atom st("st");
const Atom none("none");
const Atom diffs("diffs");
const Atom real("real");
const Atom boolean("boolean");
const Atom discrete("discrete");
const Atom with_phase("with_phase");
const Atom stage_incr("stage_incr");
const Atom loses("loses");
const Atom rand_name("rand");
const Atom plus("+");
const Atom less("<");

// Units and dimensions travel as one term Units-Dims; a scalar has the empty list as its
// dimensions.
Term pair(const Term& units, const Term& dims) { return Term::compound(minus, {units, dims}); }

Term random_draw() { return Term::compound(rand_name, {Term::integer(0), Term::integer(1)}); }

// The start of the chain of the first arc that ends at the node.
std::optional<Term> feeding_node(const Term& node) {
    const Term arc = Term::var(), start = Term::var();
    // The scope is never kept, so the search leaves no bindings behind; the start found is read
    // out before the undo.
    TrailScope undo;
    if (!is_connector(arc, Term::compound(to, {Term::compound(from, {Term::var()}), node})) ||
        !initiates(arc, start))
        return std::nullopt;
    return start.deref();
}

// The continuation accepts at once, so the search ends at the first discrete input pair.
bool has_discrete_input(const Term& fn) {
    const Term pair = Term::var();
    return generate_input_pair(fn, Term(discrete), pair, [] { return true; });
}

// Only the kind and the node are fixed; the two fresh variables match whatever the function's
// instance holds there.
Term function_pattern(const Term& fn, const Term& fn_target) {
    return Term::list({instance_term(Term(function_kind), fn, Term::var(), fn_target, Term::var())});
}

// A scalar value in the loss's own submodel.
bool value_beside(const Term& fn, const Term& node) {
    // The dimensions must be the empty list, so an array value is refused. Both nodes must also be
    // atoms with the same container, and a function without a container is refused too.
    const Term units = Term::var(), dims = Term::var();
    if (!get_units(fn, units, dims) || !dims.deref().is_nil()) return false;
    if (!fn.deref().is_atom() || !node.deref().is_atom()) return false;
    const auto fn_container = container_of(fn.deref().as_atom());
    return fn_container && fn_container == container_of(node.deref().as_atom());
}

}  // namespace

// Without a feeding function the node is passed over. Otherwise three instances are made: the
// value itself, its initial value as a random draw, and an internal st(Node) that has no
// expression.
KindOutcome channel_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                             const Term& patterns) {
    const auto fn = feeding_node(node);
    if (!fn) return KindOutcome::passed;
    TrailScope undo;
    const Term target = Term::compound(elt, {path, Term::var(), pair(Term::integer(1), Term(atoms::nil))});
    const Term rate_dims = pair(Term(diffs), Term(atoms::nil));
    // Shared by the stage_incr term and the internal instance, so both refer to the same element
    // once its variable is bound.
    const Term rate_target = Term::compound(elt, {path, Term::var(), rate_dims});
    const Term fn_target = Term::var();
    Term expr;
    if (has_discrete_input(*fn)) {
        // With a discrete input the function's value is added to the target directly, with no
        // phase involved.
        expr = Term::compound(plus, {target, fn_target});
    } else {
        const Term phase = Term::var();
        const Term zero = Term::integer(0);
        // The phase variable appears here and in the enclosing with_phase, so binding it once sets
        // both.
        const Term increment = Term::compound(stage_incr, {rate_target, phase, fn_target, zero, zero, zero});
        expr = Term::compound(with_phase, {phase, Term(atoms::nil), Term::compound(plus, {target, increment})});
    }
    const Term real_scalar = pair(Term(real), Term(atoms::nil));
    const Term made = Term::list({instance_term(cls, node, expr, target, real_scalar),
                                  instance_term(Term(init_function), node, random_draw(), target, real_scalar),
                                  instance_term(Term(internal), Term::compound(st, {node}), Term(none), rate_target, rate_dims)});
    // If `instances` unifies but `patterns` does not, the scope takes back the bindings of the
    // first step as well.
    if (!unify(instances, made) || !unify(patterns, function_pattern(*fn, fn_target))) return KindOutcome::passed;
    undo.keep();
    return KindOutcome::built;
}

// A missing function passes the node over, while a function whose value is no scalar or lies in
// another submodel is a failure. The class argument is not used, since the instance always gets
// the kind loss.
KindOutcome loss_instance(const Term& /*cls*/, const Term& node, const Term& path, const Term& instances,
                          const Term& patterns) {
    const auto fn = feeding_node(node);
    if (!fn) return KindOutcome::passed;
    if (!value_beside(*fn, node)) return KindOutcome::failed;
    TrailScope undo;
    // The units are left open but the dimensions are fixed as empty, so the pattern only fits a
    // scalar function value.
    const Term fn_target = Term::compound(elt, {path, Term::var(), pair(Term::var(), Term(atoms::nil))});
    Term expr;
    if (has_discrete_input(*fn)) {
        // The function's value acts as a probability: against 0.3 a draw of 0.2 gives true and a
        // draw of 0.8 gives false.
        expr = Term::compound(less, {random_draw(), fn_target});
    } else {
        const Term phase = Term::var();
        // The same phase variable stands in with_phase and in loses, which takes the function's
        // value in place of a direct comparison with a draw.
        expr = Term::compound(with_phase, {phase, Term(atoms::nil), Term::compound(loses, {fn_target, phase})});
    }
    const Term boolean_scalar = pair(Term(boolean), Term(atoms::nil));
    const Term target = Term::compound(elt, {path, Term::var(), boolean_scalar});
    if (!unify(instances, Term::list({instance_term(Term(loss), node, expr, target, boolean_scalar)})) ||
        !unify(patterns, function_pattern(*fn, fn_target)))
        return KindOutcome::failed;
    undo.keep();
    return KindOutcome::built;
}

}  // namespace eng
