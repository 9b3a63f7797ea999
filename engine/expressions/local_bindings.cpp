#include "expressions/local_bindings.h"

#include <optional>
#include <vector>

#include "equations/enum_types.h"
#include "equations/subexpression_rewrite.h"
#include "equations/value_types.h"
#include "expressions/context_paths.h"
#include "expressions/intermediate_references.h"
#include "expressions/subexpression_tests.h"
#include "expressions/trigger_magnitudes.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom ready("ready"), trigger_magnitude("trigger_magnitude"), flatten("flatten"), dummy("dummy"), int_("int");
const Atom param("param"), arr("arr"), make_inter("make_inter"), instance("instance"), internal("internal"),
    inter("inter"), sm("sm"), vm_loop("vm_loop"), const_int("const_int"), const_ratio("const_ratio");

RuleOutcome outcome(bool succeeded) { return succeeded ? RuleOutcome::succeeded : RuleOutcome::failed; }

// Closes an open list at its end.
void close_list(const Term& list) {
    Term rest = list.deref();
    while (rest.is_compound(atoms::dot, 2)) rest = rest.arg(1).deref();
    if (rest.is_var()) unify(rest, Term(atoms::nil));
}

// Walks Expr with the call's other arguments, from the intermediates Inst.
bool walk(const WalkCall& call, const Term& expr, const Term& inst, const Term& units, const Term& inst_out,
          const Term& result) {
    WalkCall next = with_expression(call, expr);
    next.inst_in = inst;
    next.units = units;
    next.inst_out = inst_out;
    next.result = result;
    return make_intermediates(next);
}

// The units a local takes from its value: a constant's type widened to the
// type of values it stands for, int for an integer, 1 for a ratio.
Term widened(const Term& units) {
    Term u = units;
    while (u.deref().is_atom(const_int) || u.deref().is_atom(const_ratio)) {
        const Term next = Term::var();
        Term found;
        uses_as(u, next, [&] {
            found = copy_term(next);
            return true;
        });
        u = found;
    }
    return u;
}

// What the left-hand side of a local binding declares.
struct Local {
    Term key;
    bool reference = false;        // the left-hand side is a reference
    Term units = Term::var();
    Term loops = Term::var();      // the loops the value must end
    Term own_loops = Term::var();  // the loops of its own dimensions
    Term dims = Term::var();       // the intermediate's dimensions
};

// The dimension sizes and index types of a plain name: one open size per
// pair of brackets; for the trigger magnitude, its own dimensions.
bool declared_sizes(const WalkCall& call, const Term& name, Term& sizes, Term& types) {
    if (name.deref().is_compound(trigger_magnitude, 1) && name.deref().arg(0).deref().is_atom(atoms::empty)) {
        const Term dims = Term::var();
        if (!units_for_trigger_mag(call.comp, Term::compound(atoms::minus, {Term::var(), dims}))) return false;
        std::vector<Term> specs, ss, ts;
        if (!list_to_vector(dims, specs)) return false;
        for (const Term& spec : specs) {
            const Term size = Term::var(), type = Term::var();
            if (!enum_type_ref(spec, call.comp, size, type, Term::var())) return false;
            ss.push_back(size);
            ts.push_back(type);
        }
        sizes = Term::list(ss);
        types = Term::list(ts);
        return true;
    }
    const auto skeleton = get_solo_list_depth(name);
    if (!skeleton) return false;
    sizes = Term::list(analyze_array(*skeleton).sizes);
    types = Term::var();
    return true;
}

std::optional<Local> declared(const WalkCall& call, const Term& name) {
    const Term& n = name.deref();
    if (n.is_compound(param, 5) && n.arg(0).is_compound(arr, 3)) {
        Local local{n.arg(0).arg(1)};
        local.reference = true;
        local.units = n.arg(1);
        local.loops = n.arg(2);
        return local;
    }
    Local local{name};
    Term sizes, types;
    if (!declared_sizes(call, name, sizes, types) || !make_inds_for(sizes, types, local.own_loops, Term::var()))
        return std::nullopt;
    if (!get_dims_from_loops(append_lists(Term::list({local.own_loops, call.build_loops})), local.dims, Term::var()))
        return std::nullopt;
    return local;
}

// List without the one cell that holds Entry itself (the same term, not an
// equal one); the cells after it are shared.
Term without(const Term& list, const Term& entry) {
    std::vector<Term> front;
    for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref()) {
        const Term& item = p.arg(0).deref();
        if (item.is_compound() && item.compound_cell() == entry.deref().compound_cell())
            return Term::list(front, p.arg(1));
        front.push_back(p.arg(0));
    }
    return list;
}

// Name = E, Rest: E becomes the intermediate Name, registered before E is
// compiled, and Rest is compiled with it in the list.
RuleOutcome compile_local_binding(const WalkCall& call, const Term& name, const Term& e, const Term& rest) {
    const std::optional<Local> local = declared(call, name);
    if (!local) return RuleOutcome::failed;
    const Term entry = Term::compound(
        instance, {Term(internal), Term::compound(inter, {copy_term(call.context), Term::var(), local->own_loops}),
                   local->key, Term::var(), Term::compound(atoms::minus, {Term::var(), local->dims})});

    const Term e_units = Term::var(), l1 = Term::var(), e_result = Term::var();
    if (!walk(call, Term::compound(make_inter, {e, local->key}), Term::cons(entry, call.inst_in), e_units, l1,
              e_result))
        return RuleOutcome::failed;
    // A value of other dimensions than the name declares is registered by
    // itself; the entry made in advance is then left without a storage
    // name, and must not reach the program as a variable.
    const Term l1_kept = entry.deref().arg(3).is_var() ? without(l1, entry) : l1;
    const Term e_loops = Term::var();
    if (!get_model_and_loops(e_result.deref().arg(0), call.context, e_loops, Term::var()) ||
        !unify_some_tail(local->loops, e_loops))
        return RuleOutcome::failed;
    // A reference the trial compile made for a local carries no units of
    // its own: its references in Rest then read the value's units, as a
    // plain name reads them from its intermediate in a build.
    if (local->reference && local->units.deref().is_var()) unify(local->units, e_units);
    const Term local_units = local->reference ? local->units : widened(e_units);

    const Term units = Term::var(), inst_out = Term::var(), result = Term::var();
    if (!walk(call, rest, l1_kept, units, inst_out, result)) return RuleOutcome::failed;
    // No intermediate made so far may be taken for an expression of
    // another binding; names still reach theirs through their keys.
    std::vector<Term> made;
    list_to_vector(inst_out, made);
    for (const Term& inst : made) prevent_inappropriate_reuse(inst);
    if (!promote_arg(e_units, local_units, Term::var(), Term::var()))
        raise_exception(Term::compound("wrong_param_units", {name, local_units, e_units}));

    const Term& r = result.deref();
    const Term makes = append_lists(Term::list({e_result.deref().arg(1), r.arg(1)}));
    return outcome(walk_result(call, units, inst_out, r.arg(0), makes, r.arg(2), r.arg(3)));
}

// flatten(X): X's population loop and every loop outside it as one entry.
RuleOutcome compile_flatten(const WalkCall& call, const Term& x) {
    const Term units = Term::var(), inst_out = Term::var(), result = Term::var();
    if (!walk(call, x, call.inst_in, units, inst_out, result)) return RuleOutcome::not_taken;
    const Term& r = result.deref();
    const Term loops = Term::var(), model = Term::var();
    std::vector<Term> entries;
    if (!get_model_and_loops(r.arg(0), call.context, loops, model) || !list_to_vector(loops, entries))
        return RuleOutcome::failed;
    std::size_t cut = 0;
    while (cut < entries.size() && !is_submodel_entry(entries[cut], vm_loop, 4)) ++cut;
    if (cut == entries.size()) raise_exception(Term::compound("no_list_to_flatten", {x}));
    std::vector<Term> context(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(cut));
    context.push_back(Term::list(std::vector<Term>(entries.begin() + static_cast<std::ptrdiff_t>(cut), entries.end())));
    return outcome(walk_result(call, units, inst_out, Term::list(context, model), r.arg(1), r.arg(2), r.arg(3)));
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
    if (expr.is_compound(atoms::comma, 2) && expr.arg(0).is_compound(Atom("="), 2))
        return compile_local_binding(call, expr.arg(0).arg(0), expr.arg(0).arg(1), expr.arg(1));
    if (expr.is_compound(flatten, 1)) return compile_flatten(call, expr.arg(0));
    if (expr.is_compound(ready, 1)) return compile_ready(call, expr.arg(0));
    if (expr.is_compound(trigger_magnitude, 1) && expr.arg(0).deref().is_atom(atoms::empty) &&
        call.phase.deref().is_atom(dummy))
        return compile_trial_magnitude(call);
    return RuleOutcome::not_taken;
}

}  // namespace eng
