#include "expressions/element_access.h"

#include <optional>
#include <vector>

#include "equations/value_types.h"
#include "expressions/argument_walk.h"
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom boolean("boolean"), dummy("dummy");

// The index as the check type T takes it, binding T where it is open.
std::optional<Term> index_for(const Term& type, const Term& value, const Term& units) {
    const Term& u = units.deref();
    if (promote_unit(units, type)) return value;
    if (u.is_compound(Atom("n"), 1) && unify(type, Term::compound("a", {u.arg(0)}))) return value;
    if (promote_unit(units, Term::integer(1)) && promote_unit(type, Term::integer(1)))
        return Term::compound("vorela_int", {value});
    return std::nullopt;
}

}  // namespace

bool select_loops_from(const Term& loops, const Term& slots, const Term& dims, const Term& rest, Cont k) {
    const Term nil(atoms::nil);
    {
        TrailScope undo;
        if (unify(slots, nil) && unify(dims, nil) && unify(rest, loops) && k()) {
            undo.keep();
            return true;
        }
    }
    const Term before = Term::var(), loop = Term::var(), after = Term::var();
    return break_at_last_loop(loops, before, loop, after, [&] {
        TrailScope undo;
        const Term slot = Term::var(), dim = Term::var(), slots1 = Term::var(), dims1 = Term::var(),
                   rest1 = Term::var();
        if (!unify(loop, Term::list({Term::compound("set", {slot, Term::compound("loop", {dim, Term::var()})})})) ||
            !unify(slots, Term::cons(slot, slots1)) || !unify(dims, Term::cons(dim, dims1)))
            return false;
        const bool done = select_loops_from(before, slots1, dims1, rest1, [&] {
            TrailScope inner;
            if (!unify(rest, append_lists(Term::list({rest1, after}))) || !k()) return false;
            inner.keep();
            return true;
        });
        if (done) undo.keep();
        return done;
    });
}

bool match_index_units(const Term& dim_type, const Term& index_value, const Term& index_units, const Term& slot,
                       const Term& phase, const Term& array_expr) {
    std::vector<Term> check_types{dim_type};
    if (!phase.deref().is_atom(dummy)) {
        check_types.push_back(Term(boolean));
        check_types.push_back(Term::compound("a", {Term::var()}));
    }
    for (const Term& type : check_types) {
        TrailScope undo;
        const auto value = index_for(type, index_value, index_units);
        if (!value) continue;
        const Term index = type.deref().is_atom(boolean) ? Term::compound("+", {*value, Term::integer(1)}) : *value;
        const Term& s = slot.deref();
        const bool bound = s.is_compound(Atom("glob"), 2) ? unify(s.arg(1), index) : unify(slot, index);
        if (bound) undo.keep();
        return bound;
    }
    raise_exception(Term::compound("needs_index_of_type",
                                   {Term::atom("element"), array_expr, dim_type, index_value, index_units}));
}

}  // namespace eng

namespace eng {

namespace {

[[noreturn]] void only_works_on_array(const Term& array) {
    raise_exception(Term::compound("only_works_on_array", {Term::atom("element"), array}));
}

std::size_t length_of(const Term& list) {
    std::size_t n = 0;
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) ++n;
    return n;
}

}  // namespace

RuleOutcome compile_element(const WalkCall& call) {
    const Term& e = call.expr.deref();
    if (!e.is_compound() || e.name() != Atom("element") || e.arity() < 1) return RuleOutcome::not_taken;
    const Term array = e.arg(0);
    std::vector<Term> indices;
    for (unsigned i = 1; i < e.arity(); ++i) indices.push_back(e.arg(i));
    const Term nil(atoms::nil);

    const Term i_units = Term::var(), l1 = Term::var(), i_context = Term::var(), i_makes = Term::var(),
               i_extra = Term::var(), i_values = Term::var();
    if (!make_subexps(ArgumentWalk{Term::list(indices), call.comp, call.targets, call.context, call.path_sub,
                                   call.inst_in, call.build_loops, call.phase, call.name_gen, i_units, l1,
                                   Term::var(), nil, i_context, i_makes, i_extra, i_values}))
        return RuleOutcome::failed;

    const Term a_result = Term::var(), inst_out = Term::var(), a_units = Term::var();
    WalkCall walk = with_expression(call, array);
    walk.inst_in = l1;
    walk.units = a_units;
    walk.inst_out = inst_out;
    walk.result = a_result;
    if (!make_intermediates(walk)) return RuleOutcome::failed;
    const Term r = a_result.deref();
    const Term a_context = r.arg(0);

    const Term i_loops = Term::var(), i_model = Term::var(), a_loops = Term::var(), a_model = Term::var();
    if (!get_model_and_loops(i_context, call.context, i_loops, i_model) ||
        !get_model_and_loops(a_context, call.context, a_loops, a_model))
        return RuleOutcome::failed;

    const Term slots = Term::var(), dims = Term::var(), rest = Term::var();
    if (!select_loops_from(a_loops, slots, dims, rest, [&] { return length_of(slots) == indices.size(); }))
        only_works_on_array(array);

    std::vector<Term> dim_list, slot_list, value_list, unit_list;
    list_to_vector(dims, dim_list);
    list_to_vector(slots, slot_list);
    list_to_vector(i_values, value_list);
    list_to_vector(i_units, unit_list);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Term type = Term::var();
        type_ind(dim_list[i], type);
        if (!match_index_units(type, value_list[i], unit_list[i], slot_list[i], call.phase, array))
            only_works_on_array(array);
    }

    const Term a_deps = Term::var(), i_deps = Term::var(), model = Term::var(), combined = Term::var();
    if (!add_extra_dependencies(a_context, call.context, r.arg(2), a_deps) ||
        !add_extra_dependencies(i_context, call.context, i_extra, i_deps) ||
        !longest_path(Term::list({a_model, i_model}), model))
        return RuleOutcome::failed;
    if (!special_combine_paths(rest, i_loops, nil, combined))
        raise_exception(Term::compound("cannot_combine_argument_dimensions", {call.expr}));
    const Term makes = append_lists(Term::list({r.arg(1), i_makes}));
    const Term extra = append_lists(Term::list({a_deps, i_deps}));
    const Term value_context = append_lists(Term::list({combined, model}));
    return walk_result(call, a_units, inst_out, value_context, makes, extra, r.arg(3)) ? RuleOutcome::succeeded
                                                                                     : RuleOutcome::failed;
}

}  // namespace eng
