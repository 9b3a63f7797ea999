/*
 * Compiles a param/5 term met in the expression walk. A fresh copy of the term is matched against
 * the path substitution carried by the walk call. A match is kept and the copy is compiled on the
 * spot; a mismatch is undone and the original reference is handed on as an intermediate. The
 * binding made by the match is shared state, because the steps that put the substitution back and
 * pick the place of the array read it again from the call.
 */
#include "expressions/parameter_references.h"

#include <optional>

#include "equations/enum_types.h"
#include "expressions/context_paths.h"
#include "expressions/intermediate_references.h"
#include "expressions/number_literals.h"
#include "expressions/path_helpers.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom param("param"), arr("arr"), make_inter("make_inter"), made_at("made_at");
const Atom a_("a"), n_("n"), rect_nbr("rect_nbr"), hex_nbr("hex_nbr");
const Atom diffs("diffs"), class_template("class_template"), delay("delay");
const Atom nbrs("nbrs"), values_from_base("values_from_base");

// A value of an enumeration other than the built-in neighbourhoods must
// have that enumeration in sight of the component.
void check_enumeration(const Term& units, const Term& comp) {
    // Only units a(E) and n(E) are looked up; other units pass unchecked.
    const Term& u = units.deref();
    if (!u.is_compound(a_, 1) && !u.is_compound(n_, 1)) return;
    const Term& enumeration = u.arg(0).deref();
    if (enumeration.is_atom(rect_nbr) || enumeration.is_atom(hex_nbr)) return;
    // The look-up matters for its success alone, so its bindings are taken back on leaving.
    TrailScope test;
    if (!resolve_enum_type(Term::var(), comp, Term::var(), u, Term::var()))
        raise_exception(Term::compound("no_local_defn_for_type", {enumeration, comp}));
}

// Values that are no ordinary ordered result: a rate's differences and a
// delay's class template.
bool waits_for_nothing(const Term& units) {
    const Term& u = units.deref();
    return u.is_atom(diffs) || (u.is_compound(class_template, 2) && u.arg(0).is_atom(delay));
}

// An open or empty target list gives false, so the reference then waits like an ordinary one.
bool is_first_target(const Term& name, const Term& targets) {
    const Term& t = targets.deref();
    return t.is_cons() && identical(name, t.arg(0));
}

// Where the referenced array is made: outside the innermost neighbourhood
// that has a further entry after it, at the base a value comes from, or
// along the reference's own loops with its substitution put back.
Term made_where(const Term& sub_loops, const Term& path_sub) {
    for (Term p = sub_loops.deref(); p.is_cons(); p = p.arg(1).deref()) {
        if (!is_submodel_entry(p.arg(0)) || !p.arg(0).arg(3).is_atom(nbrs)) continue;
        // Path insertion writes a neighbourhood as a pair for one submodel, sm(S, N, P, nbrs) then
        // sm(S, L, N, K). Taking the chain from after.arg(1) skips the second of the pair as well.
        const Term& after = p.arg(1).deref();
        if (!after.is_cons()) continue;
        const Term chain = Term::var();
        get_model(after.arg(1), chain);
        return chain;
    }
    // A values_from_base whose place is still unbound falls through to the loops.
    const Term& info = path_sub.deref();
    if (info.is_compound(values_from_base, 1) && !info.arg(0).is_var()) return info.arg(0);
    return sub_loops;
}

// The submodel the reference reaches first joins the reuse scope of every
// intermediate made so far.
void keep_in_scopes(const Term& loops, const Term& intermediates) {
    for (Term p = loops.deref(); p.is_cons(); p = p.arg(1).deref()) {
        if (!is_submodel_entry(p.arg(0))) continue;
        const Term submodel = p.arg(0).deref().arg(0);
        for (Term i = intermediates.deref(); i.is_cons(); i = i.arg(1).deref()) keep_name_in_context(submodel, i.arg(0));
        return;
    }
}

RuleOutcome compile_copy(const WalkCall& call, const Term& given, const Term& copy) {
    const Term& value = copy.arg(0);
    // The copy has variables of its own. Unifying the units here, and the dimensions below, ties
    // those two back to the original term while the loop variables stay separate.
    if (!unify(copy.arg(1), given.arg(1))) return RuleOutcome::failed;
    const Term units = Term::var();
    if (!remove_physical_units_if_disabled(call.comp, copy.arg(1), units)) return RuleOutcome::failed;
    check_enumeration(units, call.comp);
    const Term given_dims = Term::var(), copy_dims = Term::var();
    if (!get_dims_from_loops(given.arg(2), given_dims, Term::var()) ||
        !get_dims_from_loops(copy.arg(2), copy_dims, Term::var()) || !unify(given_dims, copy_dims))
        return RuleOutcome::failed;
    const Term& context = copy.arg(2);
    const Term sub_loops = Term::var();
    // Only a path_substitution/3 changes the path. For another term swap_back returns the context
    // as it is, and made_where then inspects that term itself.
    if (!swap_back(context, call.path_sub, sub_loops, Term::var())) return RuleOutcome::failed;
    const Term name = value.deref().is_compound(arr, 3) ? value.deref().arg(1) : Term::var();
    Term extra(atoms::nil);
    // made_at goes in front of the reference's own prerequisites; a reference that waits for
    // nothing passes on an empty list.
    if (!is_first_target(name, call.targets) && !waits_for_nothing(units))
        extra = Term::cons(Term::compound(made_at, {name, made_where(sub_loops, call.path_sub)}), copy.arg(4));
    keep_in_scopes(context, call.inst_in);
    return walk_result(call, units, call.inst_in, context, Term(atoms::nil), extra, value) ? RuleOutcome::succeeded
                                                                                          : RuleOutcome::failed;
}

}  // namespace

RuleOutcome compile_parameter_reference(const WalkCall& call) {
    const Term& given = call.expr.deref();
    if (!given.is_compound(param, 5)) return RuleOutcome::not_taken;
    const Term copy = copy_term(given);
    {
        TrailScope shared;
        // An unbound substitution on either side matches, so a plain reference joins whatever the
        // expression shares, and a reference with a substitution binds a shared one that is still
        // open.
        if (unify(copy.arg(3), call.path_sub)) {
            // Kept before compiling, since swap_back and made_where need the binding. From here a
            // failure is final and does not fall back to an intermediate.
            shared.keep();
            return compile_copy(call, given, copy);
        }
    }
    const Term& ref = given.arg(0).deref();
    const Term name = ref.is_compound(arr, 3) ? ref.arg(1) : Term::var();
    const Term as_intermediate = Term::compound(make_inter, {given, name});
    return make_intermediates(with_expression(call, as_intermediate)) ? RuleOutcome::succeeded : RuleOutcome::failed;
}

}  // namespace eng
