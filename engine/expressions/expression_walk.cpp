/*
 * Runs an expression through a fixed table of rules and lets the first one that takes it decide.
 * Each rule gets the whole call and answers not_taken, succeeded or failed; its results travel
 * back as bindings of the call's output terms, which walk_result makes. A trail scope drops those
 * bindings when the walk fails or raises, and a shared counter limits how deeply walks may nest.
 */
#include "expressions/expression_walk.h"

#include "expressions/aggregates.h"
#include "expressions/array_constants.h"
#include "expressions/array_construction.h"
#include "expressions/call_rules.h"
#include "expressions/element_access.h"
#include "expressions/intermediate_references.h"
#include "expressions/local_bindings.h"
#include "expressions/model_properties.h"
#include "expressions/number_literals.h"
#include "expressions/parameter_references.h"
#include "expressions/state_arrays.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom part_result("part_result");

// A number, or a name that stands for one.
RuleOutcome compile_number(const WalkCall& call) {
    const Term value = Term::var(), units = Term::var();
    if (!decode_number(call.expr, call.comp, call.phase, value, units)) return RuleOutcome::not_taken;
    const Term nil(atoms::nil);
    // A number is valid in every context and needs no blocks or waits, so three parts are [] and
    // the intermediates pass through unchanged.
    return walk_result(call, units, call.inst_in, nil, nil, nil, value) ? RuleOutcome::succeeded
                                                                        : RuleOutcome::failed;
}

using Rule = RuleOutcome (*)(const WalkCall&);

// The rules in the order they are tried.
constexpr Rule rules[] = {
    compile_reuse,
    compile_parameter_reference,
    compile_aggregate,
    compile_number,
    compile_array_constant,
    compile_model_property,
    refuse_makearray_arity,
    compile_array_construction,
    compile_state_array,
    compile_element,
    compile_special_form,
    compile_application,
};

// How many walks may be open inside one another: an expression nested
// deeper, or a form that keeps turning into itself, is refused before it
// can exhaust the stack.
constexpr int max_walk_depth = 1000;
int open_walks = 0;

class WalkDepth {
public:
    WalkDepth() {
        // The test comes before the increment because a constructor that throws gets no destructor
        // call; a refused walk must leave the count as it was.
        if (open_walks >= max_walk_depth)
            raise_exception(Term::compound("expression_too_deep", {Term::integer(max_walk_depth)}));
        ++open_walks;
    }
    ~WalkDepth() { --open_walks; }
    WalkDepth(const WalkDepth&) = delete;
    WalkDepth& operator=(const WalkDepth&) = delete;
};

}  // namespace

// The copy holds the same output terms, so a walk on it binds the original call's outputs.
WalkCall with_expression(const WalkCall& call, const Term& expr) {
    WalkCall next = call;
    next.expr = expr;
    return next;
}

bool walk_result(const WalkCall& call, const Term& units, const Term& inst_out, const Term& value_context,
                 const Term& makes, const Term& extra, const Term& value) {
    // When a later unification fails, the earlier bindings stay until make_intermediates undoes
    // them.
    return unify(call.units, units) && unify(call.inst_out, inst_out) &&
           unify(call.result, Term::compound(part_result, {value_context, makes, extra, value}));
}

bool make_intermediates(const WalkCall& call) {
    const WalkDepth depth;
    // One scope spans all the rules, so a rule that answers not_taken must itself leave no binding
    // for the next.
    TrailScope undo;
    for (Rule rule : rules) {
        const RuleOutcome outcome = rule(call);
        if (outcome == RuleOutcome::not_taken) continue;
        if (outcome == RuleOutcome::failed) return false;
        undo.keep();
        return true;
    }
    raise_exception(Term::compound("undecipherable_operand", {call.expr, call.comp}));
}

}  // namespace eng
