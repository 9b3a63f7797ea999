/*
 * Turns statearray(I, V, Init) into make blocks by three walks in a fixed order: Init, then the
 * index, then the new value. Each walk starts from the intermediates the one before it left, so
 * the last list holds what all three made. Init's walk yields the storage name and first dimension
 * that the later steps need. Its blocks are then tied to index 0, and the value's blocks together
 * with the element write to an index within the first dimension.
 */
#include "expressions/state_arrays.h"

#include <optional>
#include <vector>

#include "equations/value_types.h"
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/intermediates_index.h"
#include "support/identifier_generation.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

// A walk of Expr in the call's setting, starting from the intermediates In.
struct SubWalk {
    // These variables are fresh for each SubWalk and are bound through the walk, which is why run
    // can be const. One SubWalk therefore serves one run.
    Term units = Term::var(), inst_out = Term::var(), result = Term::var();

    bool run(const WalkCall& call, const Term& expr, const Term& inst_in) const {
        WalkCall walk = with_expression(call, expr);
        walk.inst_in = inst_in;
        walk.units = units;
        walk.inst_out = inst_out;
        walk.result = result;
        return make_intermediates(walk);
    }
    // Meaningful only after run has succeeded. As used below, part 0 is the context, 1 the list of
    // make blocks, 2 the prerequisites and 3 the value.
    Term part(unsigned i) const { return result.deref().arg(i); }
};

// The storage name and first dimension of the intermediate made for Key.
bool state_storage(const Term& list, const Term& key, const Term& storage, const Term& first_dim) {
    // The dimensions must be a non-empty list here, so an intermediate without any does not match
    // and the rule fails.
    const Term pattern = Term::compound(
        "instance", {Term::atom("internal"), Term::var(), key, storage,
                     Term::compound("-", {Term::var(), Term::cons(first_dim, Term::var())})});
    return entries_keyed_like(list, key, [&](const Term& cell) { return unify(cell.arg(0), pattern); });
}

// Each block put under the condition, waiting also for Prereqs.
std::optional<std::vector<Term>> conditioned(const Term& blocks, const Term& context, const Term& prereqs,
                                             const Term& condition) {
    std::vector<Term> in, out;
    list_to_vector(blocks, in);
    for (const Term& block : in) {
        const Term made = Term::var();
        // One block that refuses the condition discards them all, so the caller never gets a
        // partly conditioned list.
        if (!add_condition_to_context(block, Term::list({context, prereqs, condition}), made)) return std::nullopt;
        out.push_back(made);
    }
    return out;
}

}  // namespace

RuleOutcome compile_state_array(const WalkCall& call) {
    const Term& e = call.expr.deref();
    // The only exit with not_taken, reached before anything is bound; from here on every problem
    // is reported as failed.
    if (!e.is_compound(Atom("statearray"), 3)) return RuleOutcome::not_taken;
    const Term key = Term::var();
    if (!generate_name(Term::atom("prolog"), Term::atom("state"), key, call.name_gen)) return RuleOutcome::failed;

    const SubWalk init, index, value;
    // Wrapping Init in make_inter with the generated key is what lets state_storage find its
    // intermediate by that key.
    if (!init.run(call, Term::compound("make_inter", {e.arg(2), key}), call.inst_in)) return RuleOutcome::failed;
    const Term storage = Term::var(), first_dim = Term::var();
    if (!state_storage(init.inst_out, key, storage, first_dim)) return RuleOutcome::failed;

    if (!index.run(call, e.arg(0), init.inst_out)) return RuleOutcome::failed;
    const Term i_context = index.part(0), i_extra = index.part(2), i_value = index.part(3);
    const Term nil(atoms::nil);
    // The empty list leaves the index no room for loops beyond those of the call's context.
    if (!get_model_and_loops(i_context, call.context, nil, Term::var())) return RuleOutcome::failed;
    const auto init_blocks =
        conditioned(init.part(1), i_context, Term::cons(Term::compound("poked", {storage}), i_extra),
                    Term::compound("==", {i_value, Term::integer(0)}));
    if (!init_blocks) return RuleOutcome::failed;

    if (!value.run(call, e.arg(1), index.inst_out)) return RuleOutcome::failed;
    const Term v_context = value.part(0);
    const Term units = Term::var(), i_scale = Term::var(), v_scale = Term::var();
    const Term type = Term::var();
    // The same type variable stands for both operands, so a candidate is accepted only if the
    // index and the new value can both be taken as it.
    const bool typed = eng::value(type, [&] {
        return try_units(type, Term::list({type, type}), Term::list({index.units, value.units}), units,
                         Term::list({i_scale, v_scale}));
    });
    if (!typed) return RuleOutcome::failed;

    const Term pointer = Term::var();
    if (!pointer_from(call.context, pointer)) return RuleOutcome::failed;
    // A scale of 1 leaves the value as it is; a scale of 1000 would give *(1000, V).
    const Term& scale = v_scale.deref();
    const Term scaled = scale.is_int() && scale.as_int() == 1 ? value.part(3)
                                                              : Term::compound("*", {v_scale, value.part(3)});
    const Term poke = Term::compound(
        "make", {Term::compound("poked", {storage}), value.part(2), v_context, call.phase,
                 Term::list({Term::compound("assign", {Term::compound("arr", {pointer, storage, Term::list({i_value})}),
                                                       scaled})})});
    // With a first dimension of 5, indices 1 and 5 write an element while 0 and 6 do not.
    const Term in_range = Term::compound("and", {Term::compound(">", {i_value, Term::integer(0)}),
                                                 Term::compound("<=", {i_value, first_dim})});
    // The blocks that compute V share the condition with the write, and all wait for the
    // prerequisites of the index that the condition reads.
    const auto element_blocks = conditioned(Term::cons(poke, value.part(1)), v_context, i_extra, in_range);
    if (!element_blocks) return RuleOutcome::failed;

    // The index's own blocks stay unconditional, because both conditions read the value they
    // produce.
    const Term makes = append_lists(Term::list({index.part(1), Term::list(*init_blocks), Term::list(*element_blocks)}));
    return walk_result(call, units, value.inst_out, init.part(0), makes, init.part(2), init.part(3))
               ? RuleOutcome::succeeded
               : RuleOutcome::failed;
}

}  // namespace eng
