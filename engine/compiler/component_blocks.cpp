/*
 * Turns one component instance into the make/5 blocks that compute it. get_assignment first finds
 * the parameter code, which decides whether values are collected, computed or both. main_rule then
 * chooses the target, leading prerequisites and expression, final_assignment compiles that
 * expression, and final_actions rewrites the compiled actions and adds companion blocks. The steps
 * share the open prerequisite list and context, which final_assignment fills in, so the rewriting
 * must follow the compilation. Companion targets such as init, update and checked around a name
 * let other blocks wait for one stage of the component.
 */
#include "compiler/component_blocks.h"

#include <optional>
#include <vector>

#include "compiler/component_settings.h"
#include "compiler/equation_references.h"
#include "compiler/flow_terms.h"
#include "compiler/made_at_links.h"
#include "equations/enum_types.h"
#include "expressions/context_paths.h"
#include "expressions/final_assignment.h"
#include "expressions/trigger_magnitudes.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance_a("instance"), elt("elt"), make("make"), none("none"), arr("arr"), collect("collect");
const Atom function("function"), init_function("init_function"), id_function("id_function");
const Atom al_function("al_function"), loss("loss"), limit("limit"), magnitude("magnitude");
const Atom compartment("compartment"), immigration("immigration"), reproduction("reproduction"), state("state");
const Atom init("init"), update("update"), checked("checked"), tipped("tipped"), for_next_time("for_next_time");
const Atom on_step("on_step"), on_reset("on_reset"), time_a("time"), can_find_id("can_find_id");
const Atom with_phase("with_phase"), al_spec("al_spec"), event("event"), after("after");
const Atom choose("choose"), default_a("default"), delay_for("delay_for"), not_equal("!="), equals("=");
const Atom trigger_magnitude("trigger_magnitude"), assign("assign"), plus("+"), insert_to_pipe("insert_to_pipe");
const Atom ref_to("ref_to"), retract_from_pipe("retract_from_pipe"), graph_id("graph_id");
const Atom of("of"), param_type("param_type"), file("file");


Term t1(Atom name, const Term& a) { return Term::compound(name, {a}); }

Term block(const Term& target, const Term& pre, const Term& context, const Term& phase, const Term& actions) {
    return Term::compound(make, {target, pre, context, phase, actions});
}

bool is_level_kind(Atom kind) {
    return kind == compartment || kind == immigration || kind == reproduction || kind == state;
}

bool has_blocks(Atom kind) {
    return kind == function || kind == init_function || kind == id_function || kind == al_function ||
           kind == loss || kind == limit || kind == magnitude || is_level_kind(kind);
}

// The parameter code: 0 for magnitudes and limits, else the node's, a file
// parameter without param_type file on the node itself counted as plain.
// A node the parameter table has no row for cannot be a parameter.
int64_t parameter_code(Atom kind, const Term& node) {
    // Codes -1 and 0 lead to a computed main block. For a function, 1 and 3 give an initial value
    // and a collected update, while 2 gives a collected value only.
    if (kind == magnitude || kind == limit) return 0;
    const Term code = Term::var();
    if (!is_parameter(node, code) || !code.deref().is_int()) return -1;
    const int64_t k = code.deref().as_int();
    // Code 3 exists only here: it keeps the collected update of code 1 but starts from zeros
    // instead of the node's expression.
    if (k == 2 && !has_class_refinement(node, Term::compound(of, {Term(param_type), Term(file)}))) return 3;
    return k;
}

struct Collect {
    Term block, loops, context;
};

// The block that brings the parameter's values in: one loop per own
// dimension inside the level's path, storage at the level's pointer.
std::optional<Collect> collect_block(const Term& name, const Term& node, const Term& dims, const Term& path,
                                     const Term& target, const Term& phase, const Term& pre) {
    std::vector<Term> names, sizes;
    if (!list_to_vector(dims, names)) return std::nullopt;
    for (const Term& d : names) {
        // The size may be known only through the node's enumerated types. A dimension without one
        // gives no block, which makes get_assignment fail as a whole.
        const Term size = Term::var();
        if (!enum_type_ref(d, node, size, Term::var(), Term::var())) return std::nullopt;
        sizes.push_back(size.deref());
    }
    const Term loops = Term::var(), own = Term::var(), pointer = Term::var();
    const Term path_dims = Term::var(), path_inds = Term::var();
    if (!make_inds_for(Term::list(sizes), Term::var(), loops, own)) return std::nullopt;
    if (!pointer_from(path, pointer) || !get_dims_from_loops(path, path_dims, path_inds)) return std::nullopt;
    std::vector<Term> loop_entries, index_vars, own_vars;
    if (!list_to_vector(loops, loop_entries) || !list_to_vector(path_inds, index_vars) ||
        !list_to_vector(own, own_vars))
        return std::nullopt;
    // The parameter's own loops go in front of the level's path, so they are the inner part of the
    // context.
    const Term context = Term::list(loop_entries, path);
    // Indices of the path come before the parameter's own ones. With path indices [I, none] and
    // own index [J], the action is collect(arr(Pointer, Name, [J]), Name, 2, I, J); the count must
    // match the arguments that follow it.
    index_vars.insert(index_vars.end(), own_vars.begin(), own_vars.end());
    std::vector<Term> indices;
    list_to_vector(vars_only(Term::list(index_vars)), indices);
    std::vector<Term> args{Term::compound(arr, {pointer, name, own}), name,
                           Term::integer(static_cast<int64_t>(indices.size()))};
    args.insert(args.end(), indices.begin(), indices.end());
    const Term action = Term::compound(collect, std::span<const Term>(args));
    return Collect{block(target, pre, context, phase, Term::list({action})), loops, context};
}

struct Main {
    Term target, pre_head;  // pre_head: the list P goes behind (a variable for P alone)
    Term phase, expr;
};

}  // namespace

// Builds the target, prerequisites and expression of a magnitude from its event's value and
// trigger. The trigger is bound to trigger_magnitude first, then the value is chosen where the
// summed trigger is not 0, else its default. Returns false when units_for_trigger_mag fails, and
// main_rule passes that on as a failure of the instance.
bool event_form(const Term& node, const Term& name, const Term& value, const Term& trig, const Term& p,
                BlockForm& m) {
    const Term units_dims = Term::var();
    if (!units_for_trigger_mag(node, units_dims)) return false;
    const std::optional<Term> mag = sum_dims(units_dims.deref().arg(1), trig);
    if (!mag) throw_type_error("list", units_dims.deref().arg(1));
    const Term binding = Term::compound(equals, {t1(trigger_magnitude, Term()), trig});
    const auto chosen = [&](const Term& v) {
        return Term::compound(choose, {Term::compound(not_equal, {*mag, Term::integer(0)}), v, t1(default_a, v)});
    };
    const Term& d = value.deref();
    // A delayed value after(A, B, C) becomes delay_for(C, A, Let), with B guarded inside Let. The
    // name goes in front of the prerequisites because final_actions gives the name its own block,
    // which takes a value from the pipe; the block for the next time must come after it.
    if (d.is_compound(after, 3)) {
        const Term let = Term::compound(atoms::comma, {binding, chosen(d.arg(1))});
        m.target = t1(for_next_time, name);
        m.prerequisites = Term::cons(name, p);
        m.expr = Term::compound(delay_for, {d.arg(2), d.arg(0), let});
    } else {
        m.target = name;
        m.prerequisites = p;
        m.expr = Term::compound(atoms::comma, {binding, chosen(d)});
    }
    return true;
}

namespace {

// The main block's target, prerequisites, phase and expression; empty when
// the instance has none.  Sets fails when the instance's form commits and
// then fails.
std::optional<Main> main_rule(Atom kind, int64_t k, const Term& node, const Term& expr, const Term& name,
                              const Term& level_phase, const std::optional<Collect>& collected, const Term& p,
                              bool& fails) {
    const bool computed = k == 0 || k == -1;
    const bool plain = k == 1 || k == 3;
    const Term& e = expr.deref();
    // The defaults here are the complete rule for computed functions, alarms, losses and limits,
    // which is why their branch below is empty.
    Main m{name, p, level_phase, expr};
    if (kind == init_function && (computed || plain)) {
        m = {t1(init, name), Term::cons(Term(on_reset), p), Term::integer(0), expr};
    } else if (computed && kind == id_function) {
        m.pre_head = Term::cons(t1(can_find_id, node), p);
    } else if (computed && (kind == function || kind == al_function || kind == loss || kind == limit)) {
    } else if (computed && kind == magnitude) {
        if (!e.is_compound(event, 2)) return std::nullopt;
        BlockForm form;
        fails = !event_form(node, name, e.arg(0), e.arg(1), p, form);
        if (fails) return std::nullopt;
        m.target = form.target;
        m.pre_head = form.prerequisites;
        m.expr = form.expr;
        return m;
    } else if (k == 1 && kind == function) {
        const Term bounded = Term::var();
        // This case and the two like it return at once, so the with_phase and al_spec handling at
        // the end does not replace the expression made here.
        apply_minmax(node, expr, bounded);
        m = {t1(init, name), Term::cons(Term(on_reset), p), Term::integer(0), bounded.deref()};
        return m;
    } else if (k == 3 && kind == function) {
        if (!collected) return std::nullopt;
        // The initial value is 0 in each element, shaped by the same loops as the collected
        // update, so it cannot be built without the collect block.
        const std::optional<Term> zeros = regenerate_makearrays(Term::integer(0), collected->loops);
        if (!zeros) return std::nullopt;
        m = {t1(init, name), Term::cons(Term(on_reset), p), Term::integer(0), *zeros};
        return m;
    } else if (is_level_kind(kind) && !e.is_atom(none)) {
        m = {t1(update, name), Term::cons(Term(time_a), p), level_phase, expr};
    } else {
        return std::nullopt;
    }
    if (e.is_compound(with_phase, 3)) {
        // Unifying also puts the level's phase into the body wherever it shares the phase
        // variable. A fixed phase that differs leaves this level without a main block.
        if (!unify(e.arg(0), level_phase)) return std::nullopt;
        m.expr = e.arg(2);
    } else if (e.is_compound(al_spec, 3)) {
        // al_spec(C, V, S) is compiled as choose(C, V, V), so that condition and action value go
        // through final_assignment together. The two equal branches are what final_actions
        // recognises later to take them apart again.
        m.expr = Term::compound(choose, {e.arg(0), e.arg(1), e.arg(1)});
    }
    return m;
}

// The one action assign(T, V) of a raw action list.
std::optional<Term> single_assign(const Term& raw) {
    // Lists with more or fewer than one action give nothing, and final_actions then leaves them as
    // they are.
    const Term& r = raw.deref();
    if (!r.is_cons() || !r.arg(1).is_nil()) return std::nullopt;
    const Term& a = r.arg(0).deref();
    if (!a.is_compound(assign, 2)) return std::nullopt;
    return a;
}

}  // namespace

// Rewrites the compiled actions of the main block and returns the further blocks the kind needs.
// The expression passed in is the instance's own, not the compiled one, because the alarm case
// reads its al_spec.
FinalActions final_actions(Atom kind, int64_t k, const Term& expr, const Term& name, const Term& raw, const Term& path,
                    const Term& context, const Term& level_phase, bool has_main) {
    FinalActions f{raw, {}};
    const bool plain = (k == 1 || k == 3) && !is_level_kind(kind);
    if (kind == limit) {
        // An empty block: checked(Name) does no work and only marks the point after the limit is
        // made.
        f.extras.push_back(block(t1(checked, name), Term::list({name}), context, level_phase, Term(atoms::nil)));
        return f;
    }
    if (plain || kind == init_function) {
        // The name itself is made by an empty block behind init and update. A function with code 1
        // thus has three blocks: update collected, init computed, and this one.
        f.extras.push_back(block(name, Term::list({t1(init, name), t1(update, name)}), context, level_phase,
                                 Term(atoms::nil)));
        return f;
    }
    if (!has_main) return f;
    const std::optional<Term> a = single_assign(raw);
    if (!a) return f;
    const Term &dest = a->arg(0), &value = a->arg(1).deref();
    // The tail unification stands last in the test because it binds variables in the context; the
    // earlier tests only look.
    if (kind == al_function && value.is_compound(choose, 3) && compare(value.arg(1), value.arg(2)) == 0 &&
        // The context's longest final segment that takes Path binds its
        // fresh pointers and indices.
        expr.deref().is_compound(al_spec, 3) && unify_some_tail(context, path)) {
        // The alarm's loop entry carries the action value through its slot.
        unify(expr.deref().arg(2), value.arg(1));
        // Only the condition is assigned, so choose(C, V, V) ends as C in the alarm's own
        // variable.
        f.actions = Term::list({Term::compound(assign, {dest, value.arg(0)})});
    } else if (kind == compartment && value.is_compound(plus, 2) && value.arg(0).is_compound(plus, 2)) {
        // A compartment value (X + R) + S is split: the main block assigns X + R and tipped(Name)
        // assigns X + S on each step. When S is the integer 0 there is no tipped block.
        const Term &ab = value.arg(0).deref(), &s = value.arg(1).deref();
        f.actions = Term::list({Term::compound(assign, {dest, ab})});
        if (!(s.is_int() && s.as_int() == 0)) {
            const Term tip = Term::compound(assign, {dest, Term::compound(plus, {ab.arg(0), s})});
            f.extras.push_back(block(t1(tipped, name), Term::list({Term(on_step)}), context, level_phase,
                                     Term::list({tip})));
        }
    } else if (kind == magnitude && value.is_compound(delay_for, 3)) {
        // The delay becomes two blocks on one pipe. The main block, whose target is
        // for_next_time(Name), inserts the value, and the added block gives Name what is
        // retracted.
        const Term pipe = t1(ref_to, value.arg(0));
        f.actions = Term::list({Term::compound(insert_to_pipe, {pipe, value.arg(1), value.arg(2)})});
        const Term retract = Term::compound(retract_from_pipe, {pipe, t1(graph_id, name)});
        f.extras.push_back(block(name, Term::list({Term(on_step)}), context, level_phase,
                                 Term::list({Term::compound(assign, {dest, retract})})));
    }
    return f;
}

namespace {

// The part of Out that follows the elements of In.
Term added_after(const Term& in, const Term& out) {
    Term rest = out.deref();
    // Counts cells and does not compare them: with In [a] and Out [a, b, c] the result is [b, c].
    // Out must therefore begin with the elements of In.
    for (Term i = in.deref(); i.is_cons() && rest.is_cons(); i = i.arg(1).deref()) rest = rest.arg(1).deref();
    return rest;
}

}  // namespace

Term vars_only(const Term& list) {
    std::vector<Term> items, kept;
    if (!list_to_vector(list, items)) throw_type_error("list", list.deref());
    // Whatever is not the atom none is kept in its order, so [I, none, 2] gives [I, 2].
    for (const Term& t : items)
        if (!t.deref().is_atom(none)) kept.push_back(t);
    return Term::list(kept);
}

bool get_assignment(const Term& instance, const Term& path, const Term& phase, const Term& swaps,
                    const Term& in_scope, const Term& names, const Term& new_instances, const Term& blocks) {
    TrailScope undo;
    const Term& inst = instance.deref();
    if (!inst.is_compound(instance_a, 5)) throw_type_error("instance", inst);
    const Term& kind_t = inst.arg(0).deref();
    const Term& target = inst.arg(3).deref();
    // A kind without blocks, or a target that is not elt(_, _, Units-Dims), succeeds with two
    // empty lists. That differs from returning false, which means that a supported instance could
    // not be compiled.
    if (!kind_t.is_atom() || !has_blocks(kind_t.as_atom()) || !target.is_compound(elt, 3) ||
        !target.arg(2).is_compound(atoms::minus, 2)) {
        if (!unify(new_instances, Term(atoms::nil)) || !unify(blocks, Term(atoms::nil))) return false;
        undo.keep();
        return true;
    }
    const Atom kind = kind_t.as_atom();
    const Term &node = inst.arg(1), &expr = inst.arg(2), &name = target.arg(1), &units_dims = target.arg(2);
    const int64_t k = parameter_code(kind, node);

    std::optional<Collect> collected;
    // Code 2 for a function fills the name directly, in phase -1 on each step. For an
    // init_function it fills init(Name) in phase 0 on reset. Codes 1 and 3 fill update(Name) in
    // the level's phase, after init(Name).
    if (k == 2 && kind == function)
        collected = collect_block(name, node, units_dims.arg(1), path, name, Term::integer(-1),
                                  Term::list({Term(on_step)}));
    else if (k == 2 && kind == init_function)
        collected = collect_block(name, node, units_dims.arg(1), path, t1(init, name), Term::integer(0),
                                  Term::list({Term(on_reset)}));
    else if ((k == 1 || k == 3) && kind == function)
        collected = collect_block(name, node, units_dims.arg(1), path, t1(update, name), phase,
                                  Term::list({t1(init, name), Term(on_step)}));
    const bool collects =
        (k == 2 && (kind == function || kind == init_function)) || ((k == 1 || k == 3) && kind == function);
    if (collects && !collected) return false;  // a dimension with no size
    // A collected parameter fixes the context, and its init block then runs over the same loops.
    // Otherwise the context is open until final_assignment binds it.
    const Term context = collected ? collected->context : Term::var();

    std::vector<Term> out;
    if (collected) out.push_back(collected->block);
    // This variable stands at the end of the main block's prerequisites. Binding it during
    // compilation completes the list that main_rule has already built.
    const Term p = Term::var();
    bool fails = false;
    const std::optional<Main> m = main_rule(kind, k, node, expr, name, phase, collected, p, fails);
    if (fails) return false;  // the events' dimensions disagree
    Term raw = Term(atoms::nil), added = Term(atoms::nil);
    std::vector<Term> inters;
    if (m) {
        const Term actions = Term::var(), other_makes = Term::var(), inst_out = Term::var();
        // The target is rebuilt with the path given by the caller; the path inside the instance's
        // own elt is not used.
        const Term compile_target = Term::compound(elt, {path, name, units_dims});
        if (!final_assignment(m->expr, node, compile_target, swaps, phase, phase, in_scope, names, actions,
                              other_makes, context, p, inst_out))
            return false;
        raw = actions.deref();
        // Only instances that compilation put behind those already in scope are reported as new.
        added = added_after(in_scope, inst_out);
        if (!list_to_vector(other_makes, inters)) throw_type_error("list", other_makes.deref());
    }
    const FinalActions f = final_actions(kind, k, expr, name, raw, path, context, phase, m.has_value());
    if (m) {
        // The main block and the intermediate ones made for its expression go through
        // connect_params together. The collect block stays before them and the companion blocks
        // after them, both untouched.
        std::vector<Term> main_part{block(m->target, m->pre_head, context, m->phase, f.actions)};
        main_part.insert(main_part.end(), inters.begin(), inters.end());
        std::vector<Term> connected;
        list_to_vector(connect_params(Term::list(main_part)), connected);
        out.insert(out.end(), connected.begin(), connected.end());
    }
    out.insert(out.end(), f.extras.begin(), f.extras.end());
    // Bindings made on the way are kept only when both results unify; an earlier return of false
    // takes them back.
    if (!unify(new_instances, added) || !unify(blocks, Term::list(out))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
