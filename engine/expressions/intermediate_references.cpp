/*
 * Turns a stored intermediate into something an expression can read: a value term, the loops it
 * runs over and the terms to wait for. compile_reuse looks up an expression among the keys of the
 * intermediates list and passes the newest identical entry to refer_inter, which combines
 * read_value and waits and binds its outputs only if every part fits. The remaining functions
 * extend or close the open Scope list inside an entry, by binding its unbound tail in place.
 */
#include "expressions/intermediate_references.h"

#include "expressions/context_paths.h"
#include "expressions/intermediates_index.h"
#include "expressions/subexpression_tests.h"
#include "support/atom_helpers.h"
#include "terms/lists.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance("instance"), internal("internal"), inter("inter"), minus("-"), arr("arr"), made_at("made_at");
const Atom last("last"), in_preceding("in_preceding"), in_progenitor("in_progenitor"), cleared("cleared");
const Atom later("later"), this_step("this_step"), lastvalue("lastvalue"), choose("choose"), nonnull("nonnull");
const Atom random_a("random"), sm("sm");

bool is_intermediate(const Term& t) {
    const Term& i = t.deref();
    return i.is_compound(instance, 5) && i.arg(0).is_atom(internal) && i.arg(1).is_compound(inter, 3) &&
           i.arg(4).is_compound(minus, 2);
}

// An unbound result means that no pointer could be derived from the path; refer_inter tests for
// that before it unifies the value.
Term read_value(const Term& key, const Term& inter_path, const Term& storage, const Term& indices) {
    const Term& path = inter_path.deref();
    if (key.deref().is_compound(in_progenitor, 1) && path.is_cons() && path.arg(0).is_compound(sm, 4) &&
        path.arg(0).arg(0).is_atom()) {
        const Term progen = Term::var();
        append_atoms(path.arg(0).arg(0), Term::atom("progen"), progen);
        // The progenitor pointer may be null, so the array read is guarded by nonnull and the
        // value is 0 otherwise.
        return Term::compound(choose, {Term::compound(nonnull, {Term::compound(arr, {Term(), progen, Term(atoms::nil)})}),
                                       Term::compound(arr, {progen, storage, indices}), Term::integer(0)});
    }
    const Term pointer = Term::var();
    if (!pointer_from(path, pointer)) return Term::var();
    return Term::compound(arr, {pointer, storage, indices});
}

// Context is where the intermediate is made, Path where the reader stands: the cleared wait is
// placed at the first, the lastvalue wait at the second.
Term waits(const Term& key, const Term& storage, const Term& context, const Term& path) {
    const Term& k = key.deref();
    if (k.is_compound(last, 1)) return Term::list({storage});
    if (k.is_compound(in_preceding, 1) || k.is_compound(in_progenitor, 1)) {
        const Atom mark = k.is_compound(in_preceding, 1) ? later : this_step;
        return Term::list(
            {Term::compound(made_at, {Term::compound(cleared, {storage}), context}),
             Term::compound(made_at, {Term::compound(mark, {Term::compound(lastvalue, {storage})}), path})});
    }
    return Term::list({Term::compound(made_at, {storage, context})});
}

}  // namespace

bool refer_inter(const Term& inter_term, const Term& path, const Term& element_loops, const Term& units,
                 const Term& context, const Term& extra, const Term& value) {
    if (!is_intermediate(inter_term)) return false;
    const Term& i = inter_term.deref();
    const Term &inter_path = i.arg(1).arg(0), &own_loops = i.arg(1).arg(2), &key = i.arg(2), &storage = i.arg(3);
    const Term &inter_units = i.arg(4).arg(0), &dims = i.arg(4).arg(1);
    // Bindings made from here on are undone at each early return; only undo.keep() at the end lets
    // them stand.
    TrailScope undo;
    if (!unify(units, inter_units)) return false;
    const Term dim_loops = Term::var(), indices = Term::var();
    if (!make_inds_for(dims, Term::var(), dim_loops, indices)) return false;
    // The kept dimensions are indexed by the intermediate's own loops, the
    // element dimensions outside them by the loops that enclose the reader.
    const Term own_copy = copy_term(own_loops);
    // The same copied entries go into both dim_loops and ctx, so the variables in the indices are
    // those of the loops in the context. The copy keeps this reading from binding the loops stored
    // in the entry.
    const auto own_entries = entries_of(own_copy);
    if (!own_entries) return false;
    const Term outer = Term::var();
    // With dim_loops [a, b, c] and one own loop, the copy takes a and outer becomes [b, c];
    // element loops [x, b, c] fit, [b, x] do not.
    if (!unify(dim_loops, Term::list(*own_entries, outer)) || !unify_some_tail(element_loops, outer)) return false;
    const Term ctx = Term::list(*own_entries, inter_path);
    const Term v = read_value(key, inter_path, storage, indices);
    // The is_var test must come before unify(value, v), since an unbound v would unify with
    // anything.
    if (v.is_var() || !unify(context, ctx) || !unify(extra, waits(key, storage, ctx, path)) || !unify(value, v))
        return false;
    undo.keep();
    return true;
}

// Adding b to the scope [a|T] gives [a, b|T2], still open; adding a again leaves it unchanged.
bool keep_name_in_context(const Term& submodel, const Term& inst) {
    if (!inst.deref().is_compound(instance, 5) || !inst.deref().arg(1).is_compound(inter, 3)) return true;
    Term scope = inst.deref().arg(1).arg(1);
    for (;; scope = scope.deref().arg(1)) {
        const Term& s = scope.deref();
        if (s.is_var()) return unify(s, Term::cons(submodel, Term::var()));
        if (!s.is_cons()) return true;
        // A scope per member, so that a failed match leaves no partial bindings behind before the
        // next member is tried.
        TrailScope attempt;
        if (unify(s.arg(0), submodel)) {
            attempt.keep();
            return true;
        }
    }
}

// Binding the tail to [] makes later keep_name_in_context calls leave the scope as it is. Closing
// a closed scope changes nothing, so a whole list can be passed through repeatedly.
bool prevent_inappropriate_reuse(const Term& inst) {
    if (!inst.deref().is_compound(instance, 5) || !inst.deref().arg(1).is_compound(inter, 3)) return true;
    Term scope = inst.deref().arg(1).arg(1);
    while (scope.deref().is_cons()) scope = scope.deref().arg(1);
    if (scope.deref().is_var()) return unify(scope, Term(atoms::nil));
    return true;
}

bool intermediates_keyed_like(const Term& list, const Term& key, FunctionRef<bool(const Term& inst)> k) {
    const Term& sought = key.deref();
    // Unbound and numeric keys find nothing; an unbound one would otherwise have every cell of the
    // list read.
    if (!sought.is_atom() && !sought.is_compound()) return false;
    return entries_keyed_like(list, sought, [&](const Term& cell) {
        const Term& inst = cell.arg(0);
        return is_intermediate(inst) && k(inst);
    });
}

RuleOutcome compile_reuse(const WalkCall& call) {
    const Term& expr = call.expr.deref();
    RuleOutcome outcome = RuleOutcome::not_taken;
    intermediates_keyed_like(call.inst_in, expr, [&](const Term& found) {
        const Term& inst = found.deref();
        // The key must be identical, not merely unifiable, so the comparison binds no variable of
        // the expression. An unbound storage name marks an entry registered before its value is
        // compiled, as compile_local_binding does, which cannot be read yet.
        if (!identical(inst.arg(2), expr) || inst.arg(3).is_var()) return false;
        {
            TrailScope test;
            // Returning true only ends the search: outcome is still not_taken, so an expression
            // with a random draw is compiled afresh.
            if (contains_something(Term(random_a), expr, Term(atoms::nil))) return true;
        }
        TrailScope attempt;
        const Term context = Term::var(), extra = Term::var(), value = Term::var();
        if (!refer_inter(inst, call.context, call.build_loops, call.units, context, extra, value) ||
            !walk_result(call, call.units, call.inst_in, context, Term(atoms::nil), extra, value))
            return true;
        attempt.keep();
        outcome = RuleOutcome::succeeded;
        return true;
    });
    return outcome;
}

}  // namespace eng
