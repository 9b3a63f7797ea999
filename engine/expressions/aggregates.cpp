/*
 * Compiles aggregates such as sum(A) or with_least(A, W), and forms such as last(A) and
 * make_inter(A, N), into a stored intermediate and the make blocks that fill it. compile_aggregate
 * takes the expression apart with form_of; compile_form then walks the argument, derives loops,
 * units and start value, registers the intermediate and returns a reference to it as the form's
 * value. The helpers answer by binding variables passed to them, so the argument must be walked
 * before its context, units and value are read. The blocks are ordered by their prerequisites, not
 * by their place in the list.
 */
#include "expressions/aggregates.h"

#include <optional>
#include <string>
#include <vector>

#include "equations/value_types.h"
#include "expressions/argument_walk.h"
#include "expressions/context_algebra.h"
#include "expressions/context_paths.h"
#include "expressions/intermediate_references.h"
#include "expressions/operand_types.h"
#include "expressions/path_helpers.h"
#include "expressions/storage_names.h"
#include "expressions/subexpression_tests.h"
#include "expressions/trigger_magnitudes.h"
#include "model/drawing_containment.h"
#include "model/submodel_kinds.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/lists.h"
#include "terms/unify.h"
#include "text/format.h"

namespace eng {

namespace {

const Atom count("count"), sum("sum"), product("product"), least("least"), greatest("greatest");
const Atom with_least("with_least"), with_greatest("with_greatest"), any("any"), all("all");
const Atom make_inter("make_inter"), at_phase("at_phase"), last("last"), in_preceding("in_preceding");
const Atom in_progenitor("in_progenitor"), exists("exists");
const Atom plus("+"), times("*"), min_a("min"), max_a("max"), or_a("||"), and_a("&&");
const Atom part_result("part_result"), make("make"), assign("assign"), cond_assign("cond_assign"), arr("arr");
const Atom set("set"), loop("loop"), instance("instance"), internal("internal"), inter("inter"), minus("-");
const Atom clearing("clearing"), cleared("cleared"), increment("increment"), lastvalue("lastvalue");
const Atom this_step("this_step"), made_at("made_at"), on_step("on_step"), on_reset("on_reset"), time_a("time");
const Atom new_dim("new_dim"), cond_spec("cond_spec"), int_a("int"), const_int("const_int"), records("records");
const Atom var_a("var"), n_a("n"), trying_units("trying_units"), individuates("individuates_elements");
// The units of a value that no units describe (a model without units); the
// same atom as the aggregate any(A), named apart for reading.
const Atom any_units("any");

// A form of the rule taken apart.
struct Form {
    Atom key;
    Term arg;
    std::optional<Term> payload;  // W of the with-forms
    Term name;                    // N of make_inter(A, N)
    std::optional<Term> phase;    // P of at_phase(P, A)
    bool aggregate = false;
    Atom op;                      // the combining operator of an aggregate
};

// Recognises a form by name and arity together, so sum with two arguments is no form and gives
// empty. The aggregate flag later decides whether a loop of the argument is consumed and whether
// the storage needs a start value.
std::optional<Form> form_of(const Term& e) {
    if (!e.is_compound()) return std::nullopt;
    const Atom f = e.name();
    Form form{f, Term(), std::nullopt, Term(), std::nullopt, false, Atom()};
    if (e.arity() == 1) {
        form.arg = e.arg(0);
        if (f == count || f == sum || f == product || f == least || f == greatest || f == any || f == all) {
            form.aggregate = true;
            // count is left with a default operator: compile_form gives it the units int and adds
            // 1 itself, so neither the units search nor the update reads op for it.
            form.op = f == sum ? plus : f == product ? times : f == least ? min_a : f == greatest ? max_a
                      : f == any ? or_a : f == all ? and_a : Atom();
            return form;
        }
        if (f == at_phase || f == last || f == in_preceding || f == in_progenitor || f == exists) return form;
        return std::nullopt;
    }
    if (e.arity() != 2) return std::nullopt;
    if (f == with_least || f == with_greatest) {
        form.arg = e.arg(0);
        form.payload = e.arg(1);
        form.aggregate = true;
        form.op = f == with_least ? min_a : max_a;
        return form;
    }
    if (f == make_inter) {
        form.arg = e.arg(0);
        form.name = e.arg(1);
        return form;
    }
    if (f == at_phase) {
        // The phase comes first here, while the other two-argument forms have their argument
        // first.
        form.phase = e.arg(0);
        form.arg = e.arg(1);
        return form;
    }
    return std::nullopt;
}

// Stops at the first tail that is no list cell, so an unbound or empty list gives no entries and
// an open tail is dropped without a sign.
std::vector<Term> entries(const Term& list) {
    std::vector<Term> out;
    for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref()) out.push_back(p.arg(0));
    return out;
}

// Puts the tail in place of the end of the front: [a, b] and [c] give [a, b, c]. Contexts below
// are built this way, inner loops in front of outer ones.
Term joined(const std::vector<Term>& front, const Term& tail) { return Term::list(front, tail); }

Term joined(const Term& front, const Term& tail) { return Term::list(entries(front), tail); }

// The argument's loops, nested lists opened.
std::vector<Term> flattened(const Term& loops) {
    // Opens one level only: [x, [y, z]] gives x, y, z, while a list inside [y, z] would stay a
    // single entry.
    std::vector<Term> out;
    for (const Term& e : entries(loops)) {
        if (e.deref().is_cons()) {
            for (const Term& inner : entries(e)) out.push_back(inner);
        } else {
            out.push_back(e);
        }
    }
    return out;
}

// A pure test: the scope is never kept, so open units passed in are still open afterwards.
bool promotes(const Term& from, const Term& to) {
    TrailScope test;
    return promote_unit(from, to);
}

// The storage name stem: "~w_for_~a" of a named intermediate, else "~a_~a".
Term stem_of(const Form& form, const Term& owner) {
    // An intermediate named rate for the target x gets the stem rate_for_x, and sum(A) in x gets
    // x_sum. storage_name then turns the stem into the final name.
    if (form.key == make_inter) return Term::atom_from_internal(format_to_chars("~w_for_~a", std::vector<Term>{form.name, owner}));
    return Term::atom_from_internal(format_to_chars("~a_~a", std::vector<Term>{owner, Term(form.key)}));
}

// Values whose units are any may be reals: the int signature of +, min or
// max, which any fits first, would keep their sum, least or greatest in an
// int and cut them in C++ (Tcl keeps them whole).  Such an aggregate keeps
// the units of what it combines.  (product finds the real signature 1
// first.)
bool keeps_any(const Form& form, const Term& arg_units) {
    return (form.key == sum || form.key == least || form.key == greatest) && arg_units.deref().is_atom(any_units);
}

// The units of a numeric aggregate: the first pair of result and parameter
// type the argument's units promote to without a scale factor.
Term aggregate_units(const Form& form, const Term& expr, const Term& arg_units) {
    if (keeps_any(form, arg_units)) return Term(any_units);
    const Term fact_pattern = Term::compound(trying_units, {Term::var()});
    const auto attempt = [&](const Term& result, const Term& param) -> std::optional<Term> {
        // The parameter type being tried is noted as a fact and not as a binding, because it has
        // to outlive the scopes undone by failed attempts. The error at the end reports the last
        // one.
        facts().retractall(fact_pattern);
        facts().assertz(Term::compound(trying_units, {param}));
        TrailScope scope;
        const Term shared = Term::var(), units = Term::var();
        // The fixed 1 in the place of the scale refuses a fit that would need a conversion factor,
        // as the accumulation has no step that would apply one.
        if (!promote_arg(arg_units, param, shared, Term::integer(1)) || !physical_if_defined(result, shared, units))
            return std::nullopt;
        scope.keep();
        return units;
    };
    std::optional<Term> found;
    // The two special signatures go before the operator's own. Conditions under any keep
    // cond_spec, and a product is first tried as dimensionless, which an int argument also passes
    // because int promotes to 1.
    if (form.key == any && arg_units.deref().is_atom(cond_spec)) found = attempt(Term(cond_spec), Term(cond_spec));
    if (!found && form.key == product) found = attempt(Term::integer(1), Term::integer(1));
    if (!found) {
        const Term result = Term::var(), p1 = Term::var(), p2 = Term::var();
        fn_or_op(Term(form.op), Term::var(), result, Term::list({p1, p2}), [&] {
            TrailScope same;
            // The accumulated result goes back into the operator with the next element, so a
            // signature is usable only if its result type unifies with its first parameter. The
            // argument's units are then tried against the second.
            if (!unify(result, p1)) return false;
            found = attempt(result, p2);
            // The units found may be a variable bound within this scope, so dropping the scope
            // would return them unbound. On failure the undo leaves result, p1 and p2 open for the
            // next signature.
            if (found) same.keep();
            return found.has_value();
        });
    }
    if (found) {
        facts().retractall(fact_pattern);
        return *found;
    }
    const Term tried = Term::compound(trying_units, {Term::var()});
    // If no signature was even tried there is no fact to take back, and a fresh variable stands in
    // the error.
    const Term last_tried = facts().retract(tried) ? tried.arg(0) : Term::var();
    raise_exception(Term::compound("mismatched_units", {Term(form.key), expr, arg_units, last_tried}));
}

// The trigger magnitude bound to a value keeps the magnitude's own units,
// so that a build reads it as the trial compile does.
bool binds_magnitude(const Form& form) {
    const Term& name = form.name.deref();
    return form.key == make_inter && name.is_compound(Atom("trigger_magnitude"), 1) &&
           name.arg(0).deref().is_atom(atoms::empty);
}

// The start is also the result over no elements: 0 for sum, count and any, 1 for product and all.
// least starts high and greatest low, so that the first element replaces the start.
Term start_value(const Form& form, const Term& units) {
    const bool lowest = form.key == least || form.key == with_least;
    if (lowest || form.key == greatest || form.key == with_greatest) {
        // any promotes to int too, but values without units may be reals
        // beyond the integer start.
        const bool integer = !units.deref().is_atom(any_units) && promotes(units, Term(int_a));
        if (integer) return Term::integer(lowest ? 268435455 : -268435455);
        return Term::flt(lowest ? 1.0e100 : -1.0e100);
    }
    return Term::integer(form.key == product || form.key == all ? 1 : 0);
}

// An entry that matches the new intermediate on everything but its units
// (one a local binding registered in advance) is taken and bound;
// otherwise the intermediate joins the list in front.
Term registered(const Term& inst, const Term& list) {
    const Term& i = inst.deref();
    const Term units = i.arg(4).arg(0);
    // The units are left open in the pattern and compared separately. An entry that agrees on the
    // rest but has other units then raises an error instead of being passed over and registered a
    // second time.
    const Term pattern = Term::compound(
        instance, {i.arg(0), i.arg(1), i.arg(2), i.arg(3), Term::compound(minus, {Term::var(), i.arg(4).arg(1)})});
    // Its storage name is new, so only an entry without one can match.
    bool taken = false;
    intermediates_keyed_like(list, i.arg(2), [&](const Term& entry) {
        if (!entry.deref().arg(3).is_var()) return false;
        TrailScope attempt;
        if (!unify(entry, pattern)) return false;
        const Term listed = entry.deref().arg(4).arg(0);
        if (!unify(listed, units)) raise_exception(Term::compound("bad_expinter_units", {i.arg(3), units, listed}));
        attempt.keep();
        taken = true;
        return true;
    });
    // A matched entry was completed in place through its variables, so the list itself needs no
    // change.
    return taken ? list : Term::cons(inst, list);
}

Term block(const Term& target, const Term& prereqs, const Term& context, const Term& phase, const Term& actions) {
    return Term::compound(make, {target, prereqs, context, phase, actions});
}

[[noreturn]] void misplaced(const Term& expr) { raise_exception(Term::compound("misplaced_progenitor_ref", {expr})); }

// Raises both when no container is found and when the one found is not a population. The scope is
// never kept, so the lookup binds nothing for the caller.
void check_in_population(const Term& comp, const Term& expr) {
    const Term container = Term::var();
    TrailScope look;
    if (!find_all_comps(container, comp) || !is_population(container)) misplaced(expr);
}

// What the argument's walk gives.
struct Argument {
    // The fields start as fresh variables for the walk to bind. The payload pair stays open for a
    // form without W.
    Term units = Term::var();
    Term payload_units = Term::var();
    Term inst = Term::var();
    Term context = Term::var();
    Term makes = Term::var();
    Term extra = Term::var();
    Term value = Term::var();
    Term payload_value = Term::var();
};

bool walk_argument(const WalkCall& call, const Form& form, const Term& targets, const Term& path, const Term& sub,
                   const Term& element_loops, Argument& a) {
    if (!form.payload) {
        const Term result = Term::compound(part_result, {a.context, a.makes, a.extra, a.value});
        return make_intermediates(WalkCall{form.arg, call.comp, targets, path, sub, call.inst_in, element_loops,
                                           call.phase, call.name_gen, a.units, a.inst, result});
    }
    // The compared value and its payload go through one walk, so they share one context, one set
    // of loops and one instance list. Their units and values come back as lists of two, the
    // compared one first.
    const Term units = Term::list({a.units, a.payload_units}), values = Term::list({a.value, a.payload_value});
    return make_subexps(ArgumentWalk{Term::list({form.arg, *form.payload}), call.comp, targets, path, sub,
                                     call.inst_in, element_loops, call.phase, call.name_gen, units, a.inst,
                                     Term::var(), Term(atoms::nil), a.context, a.makes, a.extra, values});
}

// A false return means that some step could not be done and fails the whole form, while misuse
// that can be named is raised as an exception.
bool compile_form(const WalkCall& call, const Term& expr, const Form& form) {
    const Term nil(atoms::nil);
    if (form.key == in_progenitor) check_in_population(call.comp, expr);
    Term element_loops = nil;
    {
        // Only the yes or no of the test is wanted, so its bindings are undone. When the loops are
        // taken, they become leading dimensions of the storage and part of the contexts of its
        // blocks.
        TrailScope test;
        if (contains_something(Term(individuates), expr, call.inst_in)) element_loops = call.build_loops;
    }
    // The innermost target is the value being computed. It supplies the storage name and appears
    // as a prerequisite in the blocks of last, in_preceding and in_progenitor.
    const Term owner = call.targets.deref().arg(0);
    const Term storage = Term::var();
    if (!storage_name(stem_of(form, owner), call.name_gen, storage)) return false;
    // The argument is compiled in a copy of the context; the intermediate
    // lives in T (for in_preceding one multi-instance level out), read
    // inside the accumulation through T1 and outside it through T2.
    const Term& path = call.context;
    const Term copy = copy_term(path);
    Term t = path, t1 = copy, trim = nil;
    if (form.key == in_preceding) {
        t = Term::var();
        trim_one_multi_instance(path, t);
        t1 = copy_term(t);
        const std::vector<Term> all = entries(copy), outer = entries(t1);
        // The trimmed context has to be a tail of the full one. With five entries in the copy and
        // three after trimming, the first two become trim and the last three are unified with t1,
        // so that both contexts share their variables.
        if (outer.size() > all.size()) return false;
        const std::vector<Term> inner(all.begin(), all.end() - static_cast<std::ptrdiff_t>(outer.size()));
        const std::vector<Term> rest(all.end() - static_cast<std::ptrdiff_t>(outer.size()), all.end());
        if (!unify(Term::list(rest), t1)) return false;
        trim = Term::list(inner);
    }
    // Copied a second time so that the indices of the clearing and reading side stay independent
    // of those bound inside the accumulation.
    const Term t2 = copy_term(t);
    const Term payload = Term::var();
    if (form.payload) {
        const Term stem = Term::var();
        if (!append_atoms(owner, Term::atom("_payload"), stem) ||
            !storage_name(stem, call.name_gen, payload))
            return false;
    }
    Argument a;
    const Term arg_sub = Term::var();
    // The storage is put in front of the targets, so a form nested in the argument finds this
    // intermediate, not the outer target, as its owner.
    if (!walk_argument(call, form, Term::cons(storage, call.targets), copy, arg_sub, element_loops, a)) return false;
    // Raised only after the walk, so an error within the argument is reported first. No later
    // branch has to deal with exists.
    if (form.key == exists) raise_exception(Term::compound("no_such_function", {expr, Term(exists)}));

    const Term raw_loops = Term::var();
    if (!get_model_and_loops(a.context, copy, raw_loops, Term::var())) return false;
    const std::vector<Term> loops = flattened(raw_loops);
    // Any form that is no aggregate enters with the mark already bound and so keeps all loops of
    // its argument. For an aggregate the mark is tested only after swap_back, which is given it as
    // well.
    const Term mark = form.aggregate ? Term::var() : Term(new_dim);
    const Term swapped = Term::var();
    if (!swap_back(copy, arg_sub, swapped, mark)) return false;
    const Term increment_context = joined(loops, joined(element_loops, swapped));

    // An aggregate runs over the outermost loop of its argument.
    Term kept = Term::list(loops), aggregated = Term::var();
    if (mark.deref().is_var()) {
        const Term before = Term::var(), cut = Term::var();
        // The loops before the cut stay as dimensions of the result, so a sum over an argument
        // with two loops gives an array. An argument with no loop to cut has nothing to combine
        // and is an error.
        if (!break_at_last_loop(Term::list(loops), before, cut, Term::var(), [] { return true; }))
            raise_exception(Term::compound("needs_array_or_list", {Term(form.key), form.arg}));
        kept = before;
        aggregated = cut;
    }
    const Term kept_dims = Term::var(), kept_indices = Term::var();
    if (!get_dims_from_loops(kept, kept_dims, kept_indices)) return false;
    // Called on both ways out, before anything is registered: an intermediate cannot have a
    // dimension whose size is var or records.
    const auto check_sizes = [&] {
        for (const Term& d : entries(kept_dims))
            if (d.deref().is_atom(var_a) || d.deref().is_atom(records))
                raise_exception(Term::compound("avoid_var_size_inter", {form.arg, kept_dims}));
    };

    // count over one plain index loop is the loop's size.
    const std::vector<Term> agg = entries(aggregated);
    // Needs exactly one aggregated entry of the form set(_, loop(Size, Type)). If units or size do
    // not suit, the scope undoes the trial and the general counting code below takes over.
    if (form.key == count && agg.size() == 1 && agg[0].deref().is_compound(set, 2) &&
        agg[0].deref().arg(1).is_compound(loop, 2)) {
        TrailScope sized;
        const Term &size = agg[0].deref().arg(1).arg(0), &type = agg[0].deref().arg(1).arg(1);
        const Term& d = size.deref();
        bool fits = unify(call.units, type);
        // When the loop's type leaves the units open, the size decides them: size 5 gives
        // const_int and an atom row gives n(row). The atom records or a compound size is left to
        // the counting code.
        if (fits && call.units.deref().is_var()) {
            if (d.is_int())
                fits = unify(call.units, Term(const_int));
            else if (d.is_atom() && !d.is_atom(records))
                fits = unify(call.units, Term::compound(n_a, {d}));
            else
                fits = false;
        }
        if (fits) {
            check_sizes();
            // The size itself is the value, so no storage is registered and no blocks are added
            // beyond those of the argument. A failure here fails the form and does not return to
            // counting.
            if (!walk_result(call, call.units, a.inst, call.context, a.makes, nil, size)) return false;
            sized.keep();
            return true;
        }
    }

    // The form's units and the update of the accumulator.
    Term units;
    // The form's units are those of what it returns: the payload W for the with-forms and int for
    // count, whatever the argument's units are.
    if (form.payload)
        units = a.payload_units;
    else if (form.key == count)
        units = Term(int_a);
    else if (form.aggregate)
        units = aggregate_units(form, expr, a.units);
    else if (binds_magnitude(form)) {
        units = Term::var();
        if (!units_for_trigger_mag(call.comp, Term::compound(minus, {units, Term::var()}))) return false;
    } else
        units = a.units;
    // For the with-forms the start belongs to the compared value, so its own units choose it and
    // not those of the payload.
    const Term start = start_value(form, form.payload ? a.units : units);
    check_sizes();
    const Term elem_dims = Term::var(), elem_indices = Term::var();
    if (!get_dims_from_loops(element_loops, elem_dims, elem_indices)) return false;
    const Term dims = joined(elem_dims, kept_dims);
    const Term main_indices = joined(elem_indices, kept_indices);
    const Term own_loops = Term::var(), fresh_indices = Term::var();
    if (!make_inds_for(kept_dims, Term::var(), own_loops, fresh_indices)) return false;
    const Term inner_pointer = Term::var(), outer_pointer = Term::var();
    if (!pointer_from(t1, inner_pointer) || !pointer_from(t2, outer_pointer)) return false;
    // Inside the accumulation the storage is indexed by the argument's own loops. Clearing runs
    // outside them and needs ref_out, with fresh indices over the same dimensions; mixing the two
    // would use an index where its loop is not open.
    const Term ref = Term::compound(arr, {inner_pointer, storage, main_indices});
    const Term ref_out = Term::compound(arr, {outer_pointer, storage, joined(elem_indices, fresh_indices)});
    const Term consumer_context = joined(own_loops, joined(element_loops, t2));
    // Without own_loops, a block in this context stands for the whole array of kept dimensions and
    // not for one element of it.
    const Term closing_context = joined(element_loops, path);
    const Term waits = Term::var();
    if (!add_extra_dependencies(increment_context, path, a.extra, waits)) return false;
    Term action;
    // Both the payload slot and the accumulator are named in one action, so a new extreme and its
    // payload are stored together.
    if (form.payload)
        action = Term::compound(cond_assign, {Term::compound(arr, {inner_pointer, payload, main_indices}), a.value,
                                              a.payload_value, Term(form.op), ref});
    else if (form.key == count)
        action = Term::compound(assign, {ref, Term::compound(plus, {ref, Term::integer(1)})});
    else if (form.aggregate)
        action = Term::compound(assign, {ref, Term::compound(form.op, {a.value, ref})});
    else
        action = Term::compound(assign, {ref, a.value});

    // Registration, then the reference the form's value is.
    const Term key = form.key == make_inter ? form.name : expr;
    const Term main = Term::compound(instance, {Term(internal), Term::compound(inter, {t2, Term::var(), own_loops}),
                                                key, storage,
                                                Term::compound(minus, {form.payload ? a.units : units, dims})});
    // Built on the list left by the argument's walk, so intermediates nested in the argument stay
    // registered. The payload's entry is added to inst_out for the same reason; starting from
    // a.inst again would lose the accumulator.
    Term inst_out = registered(main, a.inst);
    Term referred = main;
    if (form.payload) {
        referred = Term::compound(instance, {Term(internal), Term::compound(inter, {t2, Term::var(), own_loops}), key,
                                             payload, Term::compound(minus, {a.payload_units, dims})});
        inst_out = registered(referred, inst_out);
    }
    const Term context = Term::var(), extra = Term::var(), value = Term::var();
    // Uses t and not its copy t2, because the reference is read in the caller's own context and
    // must share its variables.
    if (!refer_inter(referred, t, call.build_loops, units, context, extra, value)) return false;

    const Term& ph = call.phase;
    // The with-forms finish under the payload's name, since that is the value read. Their clearing
    // and cleared steps still carry the accumulator's name.
    const Term target = form.payload ? payload : storage;
    const Term acts = Term::list({action});
    std::vector<Term> blocks;
    const auto wrap = [](Atom f, const Term& x) { return Term::compound(f, {x}); };
    if (form.aggregate) {
        // Each block waits for the one before: clearing writes the start value, cleared marks that
        // done for all elements, increment adds the argument's values, and the target is ready
        // once increment is through. Without the cleared step an element could be added before its
        // slot is reset.
        blocks = {block(wrap(clearing, storage), Term::list({wrap(this_step, target)}), consumer_context, ph,
                        Term::list({Term::compound(assign, {ref_out, start})})),
                  block(wrap(cleared, storage), Term::list({wrap(clearing, storage)}), closing_context, ph, nil),
                  block(wrap(increment, target), Term::cons(wrap(cleared, storage), waits), increment_context, ph, acts),
                  block(target, Term::list({wrap(increment, target)}), closing_context, ph, nil)};
    } else if (form.key == make_inter) {
        // One plain assignment under the argument's own prerequisites; nothing accumulates, so no
        // start value is needed.
        blocks = {block(storage, waits, increment_context, ph, acts)};
    } else if (form.key == at_phase) {
        // Runs in the phase P when the form gives one, else in the caller's, and waits for on_step
        // besides the argument's prerequisites.
        blocks = {block(storage, Term::cons(Term(on_step), waits), increment_context, form.phase ? *form.phase : ph,
                        acts)};
    } else if (form.key == last) {
        // The storage is set to 0 on reset and refilled after the owner has been made. The storage
        // block does not wait for lastvalue: that one waits for the owner, which may read the
        // storage, and the wait would close a circle.
        blocks = {block(wrap(cleared, storage), Term::list({Term(on_reset)}), consumer_context, ph,
                        Term::list({Term::compound(assign, {ref_out, Term::integer(0)})})),
                  block(wrap(lastvalue, storage),
                        joined(std::vector<Term>{Term::compound(made_at, {owner, context}), wrap(lastvalue, owner)},
                               waits),
                        increment_context, ph, acts),
                  block(storage, Term::list({wrap(cleared, storage), Term(time_a)}), consumer_context, ph, nil)};
    } else if (form.key == in_preceding) {
        // The levels trimmed off the context are loops that the reader is no longer inside, so the
        // storage block also waits for the submodels they belong to.
        const Term submodel_waits = Term::var();
        if (!wait_for_submodels(trim, submodel_waits)) return false;
        blocks = {block(wrap(cleared, storage), Term::list({wrap(this_step, storage)}), consumer_context, ph,
                        Term::list({Term::compound(assign, {ref_out, Term::integer(0)})})),
                  block(wrap(lastvalue, storage),
                        joined(std::vector<Term>{wrap(this_step, storage), owner, wrap(lastvalue, owner)}, waits),
                        increment_context, ph, acts),
                  block(storage, joined(std::vector<Term>{wrap(cleared, storage), wrap(this_step, owner)}, submodel_waits),
                        consumer_context, ph, nil)};
    } else {
        // Only in_progenitor is left here, as exists has already raised. Its cleared block has no
        // action, so nothing zeroes the storage; the value is written on reset, once the owner is
        // made.
        blocks = {block(wrap(cleared, storage), nil, nil, ph, nil),
                  block(wrap(lastvalue, storage),
                        joined(std::vector<Term>{Term(on_reset), owner, wrap(lastvalue, owner)}, waits),
                        increment_context, ph, acts),
                  block(storage, Term::list({wrap(cleared, storage), wrap(this_step, owner)}), consumer_context, ph,
                        nil)};
    }
    // The argument's blocks are kept in front, as the increment or assignment depends on what they
    // make.
    const Term makes = joined(a.makes, Term::list(blocks));
    return walk_result(call, units, inst_out, context, makes, extra, value);
}

}  // namespace

RuleOutcome compile_aggregate(const WalkCall& call) {
    const Term& expr = call.expr.deref();
    const auto form = form_of(expr);
    if (!form || form->arg.deref().is_atom(Atom(""))) return RuleOutcome::not_taken;
    const Term& targets = call.targets.deref();
    // compile_form takes the owner from the head of this list, so an expression without a target
    // is declined and left to other rules. failed, by contrast, means that the form was recognised
    // but could not be compiled.
    if (!targets.is_cons()) return RuleOutcome::not_taken;
    return compile_form(call, expr, *form) ? RuleOutcome::succeeded : RuleOutcome::failed;
}

}  // namespace eng
