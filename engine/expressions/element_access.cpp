/*
 * Compiles element(Array, Index, ...) by compiling the indices, then the array, and cutting loops
 * out of the array's context. The removed loops leave their index variables as slots, and binding
 * a slot to a compiled index puts that index into the array's value, which shares the variable. A
 * loop over instances or neighbours is tried first and becomes a retrieval; otherwise plain
 * dimensions are selected from the outside in. What is left of the array's loops is then merged
 * with the loops of the indices, and the submodel chain is put back behind them.
 */
#include "expressions/element_access.h"

#include <optional>
#include <vector>

#include "editing/location_kinds.h"
#include "equations/value_types.h"
#include "expressions/argument_walk.h"
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/operand_types.h"
#include "model/drawing_containment.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom boolean("boolean"), dummy("dummy");

// The index as the check type T takes it, binding T where it is open.
std::optional<Term> index_for(const Term& type, const Term& value, const Term& units) {
    // The order matters: units that promote directly leave the value unwrapped, and vorela_int is
    // added only when the first two tests fail but both sides promote to the plain number unit 1.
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
        // The empty selection is offered first. If the continuation refuses it, the scope frees
        // slots, dims and rest for a selection with one loop more.
        TrailScope undo;
        if (unify(slots, nil) && unify(dims, nil) && unify(rest, loops) && k()) {
            undo.keep();
            return true;
        }
    }
    const Term before = Term::var(), loop = Term::var(), after = Term::var();
    // For [set(J, loop(4, T)), set(I, loop(3, U))] the cut gives I's entry as the loop and J's as
    // before. One selected loop yields slots [I], dims [3] and rest [J's entry]; two yield slots
    // [I, J], dims [3, 4] and rest [].
    return break_at_last_loop(loops, before, loop, after, [&] {
        TrailScope undo;
        const Term slot = Term::var(), dim = Term::var(), slots1 = Term::var(), dims1 = Term::var(),
                   rest1 = Term::var();
        // The loop must be exactly one set entry, so a longer run or another kind of loop is
        // refused here and the next cut is tried.
        if (!unify(loop, Term::list({Term::compound("set", {slot, Term::compound("loop", {dim, Term::var()})})})) ||
            !unify(slots, Term::cons(slot, slots1)) || !unify(dims, Term::cons(dim, dims1)))
            return false;
        // Recursion goes into the inner entries only, which makes the slots come out outermost
        // first.
        const bool done = select_loops_from(before, slots1, dims1, rest1, [&] {
            TrailScope inner;
            // What was left of the inner entries goes before the outer ones, keeping the path's
            // innermost-first order.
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
    // With phase dummy only the dimension's own type is tried. Otherwise boolean and any member
    // type follow it, in this order, and the first that fits decides.
    if (!phase.deref().is_atom(dummy)) {
        check_types.push_back(Term(boolean));
        check_types.push_back(Term::compound("a", {Term::var()}));
    }
    for (const Term& type : check_types) {
        TrailScope undo;
        const auto value = index_for(type, index_value, index_units);
        if (!value) continue;
        // The test is on the type that matched, so a dimension whose own type is boolean gets the
        // added 1 too: value B becomes B + 1.
        const Term index = type.deref().is_atom(boolean) ? Term::compound("+", {*value, Term::integer(1)}) : *value;
        const Term& s = slot.deref();
        const bool bound = s.is_compound(Atom("glob"), 2) ? unify(s.arg(1), index) : unify(slot, index);
        // A fitting type ends the search even if the slot refuses the index; false then means a
        // taken slot, while an index that fits no type raises below.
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
    // Counts cells up to the first term that is none, so an open list does not fail.
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) ++n;
    return n;
}

const Atom sm("sm"), vm_loop("vm_loop"), vm_retrieve("vm_retrieve"), nbrs("nbrs"), start_only("start_only");

// The loops of the array bound to the indices: each index's slot and
// type, the loops left, and the entry that stays for the start of a
// population loop.
struct Selection {
    // Both vectors follow the order of the indices: slots[i] and types[i] belong to index i.
    std::vector<Term> slots, types;
    Term rest;
    Term start = Term(atoms::nil);
};

[[noreturn]] void wrong_index_count(const Term& expr, std::size_t given, std::size_t wanted) {
    raise_exception(Term::compound("wrong_no_of_args",
                                   {expr, Term::compound("-", {Term::atom("built"), Term::atom("in")}),
                                    Term::atom("element"), Term::integer(static_cast<int64_t>(given)),
                                    Term::integer(static_cast<int64_t>(wanted))}));
}

// The member type of a neighbour index in the grid around Comp, nearest
// grid first; empty outside any grid.
std::optional<Term> neighbour_type(const Term& comp) {
    std::optional<Term> type;
    const Term container = Term::var();
    // Never kept, so the container search leaves no binding; the type found is built from atoms
    // and outlives the scope.
    TrailScope look;
    contains(container, comp, [&] {
        TrailScope test;
        if (ready_type(container, Term::compound("rect_grid", {Term::var(), Term::var()})))
            type = Term::compound("a", {Term::atom("rect_nbr")});
        else if (ready_type(container, Term::compound("hex_grid", {Term::var(), Term::var()})))
            type = Term::compound("a", {Term::atom("hex_nbr")});
        // True ends the search at the first grid; a container that is no grid lets it go on.
        return type.has_value();
    });
    return type;
}

// The index types of a population's instances, as many as there are
// indices; an open list is given that many.
std::vector<Term> population_index_types(const Term& expr, const Term& types, std::size_t n) {
    std::vector<Term> out;
    Term t = types.deref();
    for (; t.is_cons(); t = t.arg(1).deref()) out.push_back(t.arg(0));
    // An open list is filled up to n and then closed, which fixes the number of index types in the
    // loop entry itself: [T1 | Tail] with two indices becomes [T1, T2]. A closed list of another
    // length raises below.
    if (t.is_var()) {
        while (out.size() < n) {
            const Term type = Term::var(), tail = Term::var();
            unify(t, Term::cons(type, tail));
            out.push_back(type);
            t = tail;
        }
        unify(t, Term(atoms::nil));
    }
    if (out.size() != n) wrong_index_count(expr, n, out.size());
    return out;
}

// When the array's outermost loop is one loop over a population's
// instances or a cell's neighbours, that loop becomes the retrieval of the
// one instance the indices pick.
std::optional<Selection> instance_retrieval(const WalkCall& call, const Term& loops, std::size_t n) {
    std::optional<Selection> found;
    const Term before = Term::var(), cut = Term::var(), after = Term::var();
    break_at_last_loop(loops, before, cut, after, [&] {
        const Term& c = cut.deref();
        // Only a cut of one sm/4 entry will do; refusing a longer run makes break_at_last_loop
        // offer a shorter one.
        if (!c.is_cons() || !c.arg(1).deref().is_nil() || !is_submodel_entry(c.arg(0))) return false;
        const Term& entry = c.arg(0).deref();
        const Term& kind = entry.arg(3).deref();
        Selection s;
        Term source;
        if (kind.is_compound(vm_loop, 4)) {
            s.types = population_index_types(call.expr, kind.arg(1), n);
            source = entry.arg(0);
            // The copy keeps the submodel and both pointers but has mode start_only, which loops()
            // does not count as a loop, so it no longer iterates in the value's context.
            s.start = Term::list({Term::compound(
                sm, {entry.arg(0), entry.arg(1), entry.arg(2),
                     Term::compound(vm_loop, {Term(start_only), Term::var(), Term::var(), Term::var()})})});
        } else if (kind.is_atom(nbrs)) {
            const auto type = neighbour_type(call.comp);
            // Outside a grid no retrieval is made, and the caller goes on to plain_loops.
            if (!type) return false;
            if (n != 1) wrong_index_count(call.expr, n, 1);
            s.types = {*type};
            source = Term(nbrs);
        } else {
            return false;
        }
        // The slots are fresh variables inside the retrieval term; match_index_units fills them in
        // later.
        for (std::size_t i = 0; i < n; ++i) s.slots.push_back(Term::var());
        const Term retrieval =
            Term::compound(sm, {entry.arg(0), entry.arg(1), entry.arg(2),
                                Term::compound(vm_retrieve, {source, Term::integer(static_cast<int64_t>(n)),
                                                             Term::list(s.slots)})});
        // The retrieval takes the exact place of the loop. With one index, [sm(p, O, Q, vm_loop(M,
        // [T], B, F))] gives rest [sm(p, O, Q, vm_retrieve(p, 1, [S]))] and types [T].
        s.rest = append_lists(Term::list({before, Term::list({retrieval}), after}));
        found = std::move(s);
        return true;
    });
    return found;
}

// Otherwise the outermost N plain loops, the first index taking the
// outermost.
std::optional<Selection> plain_loops(const Term& loops, std::size_t n) {
    const Term slots = Term::var(), dims = Term::var(), rest = Term::var();
    // Selections come with 0, 1, 2 ... loops, and the continuation refuses them until there are n
    // slots. Running out of set entries before that gives no selection.
    if (!select_loops_from(loops, slots, dims, rest, [&] { return length_of(slots) == n; })) return std::nullopt;
    Selection s;
    s.rest = rest;
    list_to_vector(slots, s.slots);
    std::vector<Term> dim_list;
    list_to_vector(dims, dim_list);
    for (const Term& dim : dim_list) {
        const Term type = Term::var();
        type_ind(dim, type);
        s.types.push_back(type);
    }
    return s;
}

}  // namespace

RuleOutcome compile_element(const WalkCall& call) {
    const Term& e = call.expr.deref();
    // Any other expression is declined before anything is compiled or bound.
    if (!e.is_compound() || e.name() != Atom("element") || e.arity() < 1) return RuleOutcome::not_taken;
    const Term array = e.arg(0);
    std::vector<Term> indices;
    for (unsigned i = 1; i < e.arity(); ++i) indices.push_back(e.arg(i));
    const Term nil(atoms::nil);

    const Term i_units = Term::var(), l1 = Term::var(), i_context = Term::var(), i_makes = Term::var(),
               i_extra = Term::var(), i_values = Term::var();
    // The indices are compiled first, and l1 takes the instance state they leave behind.
    if (!make_subexps(ArgumentWalk{Term::list(indices), call.comp, call.targets, call.context, call.path_sub,
                                   call.inst_in, call.build_loops, call.phase, call.name_gen, i_units, l1,
                                   Term::var(), nil, i_context, i_makes, i_extra, i_values}))
        return RuleOutcome::failed;

    const Term a_result = Term::var(), inst_out = Term::var(), a_units = Term::var();
    WalkCall walk = with_expression(call, array);
    // The array starts from l1, not from the call's own inst_in, so the two compilations form one
    // sequence and must stay in this order.
    walk.inst_in = l1;
    walk.units = a_units;
    walk.inst_out = inst_out;
    walk.result = a_result;
    if (!make_intermediates(walk)) return RuleOutcome::failed;
    // The result is read by position: context, make blocks, extra prerequisites, value.
    const Term r = a_result.deref();
    const Term a_context = r.arg(0);

    const Term i_loops = Term::var(), i_model = Term::var(), a_loops = Term::var(), a_model = Term::var();
    // Both contexts are split against the call's context, so only loops beyond the shared submodel
    // chain are selected or merged.
    if (!get_model_and_loops(i_context, call.context, i_loops, i_model) ||
        !get_model_and_loops(a_context, call.context, a_loops, a_model))
        return RuleOutcome::failed;

    std::optional<Selection> selected = instance_retrieval(call, a_loops, indices.size());
    if (!selected) selected = plain_loops(a_loops, indices.size());
    if (!selected) only_works_on_array(array);

    std::vector<Term> value_list, unit_list;
    list_to_vector(i_values, value_list);
    list_to_vector(i_units, unit_list);
    // Index i goes with the i-th loop from the outside. This has to come before the value is
    // handed on, as it is these bindings that replace the loop variables in it.
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (!match_index_units(selected->types[i], value_list[i], unit_list[i], selected->slots[i], call.phase, array))
            only_works_on_array(array);

    const Term a_deps = Term::var(), i_deps = Term::var(), model = Term::var(), combined = Term::var();
    // Prerequisites are worked out from the full contexts, before the cut, so submodels whose
    // loops were removed are still waited for.
    if (!add_extra_dependencies(a_context, call.context, r.arg(2), a_deps) ||
        !add_extra_dependencies(i_context, call.context, i_extra, i_deps) ||
        !longest_path(Term::list({a_model, i_model}), model))
        return RuleOutcome::failed;
    // The array's remaining loops come first and the indices' loops are matched to them by depth;
    // loops that cannot be unified end in the error.
    if (!special_combine_paths(selected->rest, i_loops, nil, combined))
        raise_exception(Term::compound("cannot_combine_argument_dimensions", {call.expr}));
    const Term makes = append_lists(Term::list({r.arg(1), i_makes}));
    const Term extra = append_lists(Term::list({a_deps, i_deps}));
    // Innermost first: the merged loops, then the start_only entry if a population was indexed,
    // then the longer submodel chain.
    const Term value_context = append_lists(Term::list({combined, selected->start, model}));
    return walk_result(call, a_units, inst_out, value_context, makes, extra, r.arg(3)) ? RuleOutcome::succeeded
                                                                                     : RuleOutcome::failed;
}

}  // namespace eng
