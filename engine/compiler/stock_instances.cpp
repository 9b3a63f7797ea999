/*
 * Builds the terms a compartment adds to the instance tree and decides how a failed attempt is
 * reported. The parameter code picks the init node first, because units, dimensions and bounds are
 * all read from it; the default, the flow and squirt changes and the level expression are then
 * assembled from those. The pieces are tied together by shared unbound variables: the level and
 * its initial value use one target term, the rate store and stage_incr another.
 * compartment_instance wraps the attempt in a trail scope, so bindings survive only when the whole
 * build succeeds.
 */
#include "compiler/instance_tree.h"
#include "compiler/stock_instances.h"

#include <optional>
#include <vector>

#include "compiler/compartment_rates.h"
#include "compiler/component_settings.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt");
const Atom minus("-");
const Atom of("of");
const Atom to("to");
const Atom from("from");
const Atom influence("influence");
const Atom compartment("compartment");
const Atom init_function("init_function");
const Atom internal("internal");
const Atom st("st");
const Atom none("none");
const Atom diffs("diffs");
const Atom with_phase("with_phase");
const Atom stage_incr("stage_incr");
const Atom plus_plus("++");
const Atom flow("flow");
const Atom squirt("squirt");
const Atom min_val("min_val");
const Atom max_val("max_val");

// The start of the first influence chain that ends at the node.
std::optional<Term> influence_source(const Term& node) {
    std::optional<Term> source;
    const Term arc = Term::var();
    // A callback that returns false lets the search go on to the next connector, so an arc of
    // another type, or one without a start, is skipped.
    is_connector(arc, Term::compound(to, {Term::compound(from, {Term::var()}), node}), [&] {
        const Term start = Term::var();
        TrailScope undo;
        if (!has_type(arc, Term(influence)) || !initiates(arc, start)) return false;
        // The start is read before the scope closes, since the binding of the variable goes with
        // it.
        source = start.deref();
        return true;
    });
    return source;
}

// A bound of the node, '' counting as none.
std::optional<Term> bound(const Term& node, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_class_refinement(node, Term::compound(of, {Term(key), value})) || value.deref().is_atom(Atom(""))) {
        return std::nullopt;
    }
    return value.deref();
}

// Returns false at the first step that does not hold; committed tells the caller whether that
// failure is final, so it has to be set before the steps that may fail. Bindings made on the way
// are left for the caller's trail scope to undo.
bool build(const Term& node, const Term& path, const Term& instances, const Term& patterns, bool& committed) {
    const Term code = Term::var();
    if (!is_parameter(node, code) || !code.deref().is_int()) return false;
    const int64_t p = code.deref().as_int();
    Term init = node.deref();
    if (p == 0) {
        committed = true;
        const auto source = influence_source(node);
        if (!source) return false;
        init = *source;
    }
    const Term units = Term::var(), dims = Term::var();
    if (!get_units(init, units, dims)) return false;
    const Term units_dims = Term::compound(minus, {units, dims});
    // The name is a fresh variable, and this same term goes into the init_function instance, the
    // level expression and the main instance, so a name given to one is given to all three.
    const Term target = Term::compound(elt, {path, Term::var(), units_dims});
    const Term rate_dims = Term::compound(minus, {Term(diffs), dims});
    const Term rate_target = Term::compound(elt, {path, Term::var(), rate_dims});
    // Code 0 takes its initial value from the function node's instance
    // through the pattern below; codes 1 and 2 have their default.
    const Term initial = Term::var();
    // Code 1 stays uncommitted, so a missing default or a later failure passes the node on, where
    // the other codes fail for good.
    if (p != 1) committed = true;
    if (p != 0 && !choose_default_value(node, units, code, initial)) return false;
    const Term init_instance = instance_term(Term(init_function), init, initial, target, units_dims);
    const Term flow_change = Term::var(), flow_patterns = Term::var();
    const Term squirt_change = Term::var(), squirt_patterns = Term::var();
    if (!change_due_to(Term(flow), node, units, dims, flow_change, flow_patterns) ||
        !change_due_to(Term(squirt), node, units, dims, squirt_change, squirt_patterns))
        return false;
    const auto lower = bound(init, min_val), upper = bound(init, max_val);
    // A node with just a max_val of 50 gives 0 + 2 = 2, and the increment carries 2, 0, 50. The 0
    // in the lower place is a filler, which bounds tells apart from a real lower bound of 0.
    const int64_t bounds = (lower ? 1 : 0) + (upper ? 2 : 0);
    const Term phase = Term::var();
    const Term increment = Term::compound(stage_incr, {rate_target, phase, flow_change, Term::integer(bounds),
                                                       lower ? *lower : Term::integer(0),
                                                       upper ? *upper : Term::integer(0)});
    const Term level = Term::compound(
        plus_plus, {Term::compound(plus_plus, {target, increment}), squirt_change});
    const Term store = instance_term(Term(internal), Term::compound(st, {node}), Term(none), rate_target, rate_dims);
    const Term main = instance_term(Term(compartment), node,
                           Term::compound(with_phase, {phase, Term(atoms::nil), level}), target, units_dims);
    std::vector<Term> made;
    // Code 0 keeps init_instance out of the instances because its value is still unbound; it heads
    // the patterns below all the same.
    if (p != 0) made.push_back(init_instance);
    made.push_back(store);
    made.push_back(main);
    std::vector<Term> all{init_instance}, part;
    list_to_vector(flow_patterns, part);
    all.insert(all.end(), part.begin(), part.end());
    part.clear();
    list_to_vector(squirt_patterns, part);
    all.insert(all.end(), part.begin(), part.end());
    return unify(instances, Term::list(made)) && unify(patterns, Term::list(all));
}

}  // namespace

KindOutcome compartment_instance(const Term& /*cls*/, const Term& node, const Term& path, const Term& instances,
                                 const Term& patterns) {
    TrailScope undo;
    bool committed = false;
    if (build(node, path, instances, patterns, committed)) {
        undo.keep();
        return KindOutcome::built;
    }
    // Either way the scope rolls back what build bound, so another alternative starts from
    // unchanged terms.
    return committed ? KindOutcome::failed : KindOutcome::passed;
}

}  // namespace eng
