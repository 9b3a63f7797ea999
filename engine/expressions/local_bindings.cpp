#include "expressions/local_bindings.h"

#include <optional>

#include "equations/subexpression_rewrite.h"
#include "expressions/context_paths.h"
#include "expressions/subexpression_tests.h"
#include "expressions/trigger_magnitudes.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom ready("ready"), trigger_magnitude("trigger_magnitude"), dummy("dummy"), int_("int");

RuleOutcome outcome(bool succeeded) { return succeeded ? RuleOutcome::succeeded : RuleOutcome::failed; }

// Closes an open list at its end.
void close_list(const Term& list) {
    Term rest = list.deref();
    while (rest.is_compound(atoms::dot, 2)) rest = rest.arg(1).deref();
    if (rest.is_var()) unify(rest, Term(atoms::nil));
}

RuleOutcome compile_ready(const WalkCall& call, const Term& x) {
    const Term extra = Term::var();
    if (!replace_subexps(x, just_inputs, extra)) return RuleOutcome::failed;
    close_list(extra);
    const Term nil(atoms::nil);
    return outcome(walk_result(call, Term(int_), call.inst_in, nil, nil, extra, Term::integer(1)));
}

RuleOutcome compile_trial_magnitude(const WalkCall& call) {
    const Term units = Term::var(), dims = Term::var();
    if (!units_for_trigger_mag(call.comp, Term::compound(atoms::minus, {units, dims}))) return RuleOutcome::failed;
    const Term loops = Term::var();
    if (!make_inds_for(dims, Term::var(), loops, Term::var())) return RuleOutcome::failed;
    const Term nil(atoms::nil);
    return outcome(walk_result(call, units, call.inst_in, loops, nil, nil, Term::integer(1)));
}

}  // namespace

RuleOutcome compile_special_form(const WalkCall& call) {
    const Term& expr = call.expr.deref();
    if (expr.is_compound(ready, 1)) return compile_ready(call, expr.arg(0));
    if (expr.is_compound(trigger_magnitude, 1) && expr.arg(0).deref().is_atom(atoms::empty) &&
        call.phase.deref().is_atom(dummy))
        return compile_trial_magnitude(call);
    return RuleOutcome::not_taken;
}

}  // namespace eng
