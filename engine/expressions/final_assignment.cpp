/*
 * Compiles one component's equation into the five outputs of its make block. The target is taken
 * apart, the references are rewritten and the expression walked, and the loops the value brings
 * are put in front of the component's own path. After unit conversion the block comes from one of
 * two sources: an intermediate that already holds the whole value and is renamed to the component,
 * or else a newly written assignment. Questions are asked by unification inside a TrailScope that
 * is never kept, so they bind nothing; bindings that belong to the answer are kept explicitly.
 */
#include "expressions/final_assignment.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "editing/inherited_settings.h"
#include "equations/subexpression_rewrite.h"
#include "equations/units.h"
#include "equations/value_types.h"
#include "expressions/build_error_report.h"
#include "expressions/context_paths.h"
#include "expressions/expression_walk.h"
#include "expressions/intermediates_index.h"
#include "expressions/path_helpers.h"
#include "expressions/path_insertion.h"
#include "terms/error.h"
#include "terms/lists.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt"), minus("-"), make("make"), assign("assign"), arr("arr"), made_at("made_at");
const Atom instance("instance"), internal("internal"), sm("sm"), vm_loop("vm_loop"), vm_retrieve("vm_retrieve"),
    real("real");
const Atom part_result("part_result");

// What the rewrite and the walk give for the equation.
struct Compiled {
    // The pairs of the reference rewrite; an empty list tells converted that the equation has no
    // references.
    Term rewrites = Term::var();
    // Goes into the walk unbound and is read afterwards by swap_back, which needs the substitution
    // the walk settled on.
    Term path_sub = Term::var();
    Term units = Term::var();
    Term inst_walk = Term::var();
    Term value_context = Term::var();
    Term makes = Term::var();
    Term extra = Term::var();
    Term value = Term::var();
};

// The component's own element.
struct Own {
    Term target;
    Term name;
    Term units;
    Term dims;
    Term path;  // a copy of the element's path, so the instance term stays unbound
};

// The outputs of the component's block.
struct Block {
    // The fields stand in the order of the arguments of the block/5 term that
    // intermediate_in_place gives.
    Term actions;
    Term other_makes;
    Term context;
    Term prerequisites;
    Term inst_out;
};

// Only asks: the scope is never kept, so units that still hold variables are not fixed by the
// question.
bool promotes(const Term& from, const Term& to) {
    TrailScope test;
    return promote_unit(from, to);
}

// Where the report has no base units, an unbound variable fills their place in the error term.
Term base_units_of(const Term& units) {
    const UnitsReport r = check_and_report_units(units);
    return r.base_units ? *r.base_units : Term::var();
}

// References given their context paths, then the walk; any error of the
// two is reported, which ends the build.
std::optional<Compiled> compile(const Term& expr, const Term& comp, const Own& own, const Term& substitutions,
                                const Term& step, const Term& phase, const Term& inst_in, const Term& name_gen) {
    // Marked before the rewrite so that an error can drop every binding of the half-done compile
    // before it is reported. A plain failure returns without undoing, since the scope in
    // final_assignment does that.
    const TrailMark mark = trail().mark();
    Term error;
    try {
        const Term datum = Term::compound("sub", {comp, own.target, substitutions, step});
        const auto rewritten = replace_subexps(expr, insert_paths, datum, Term::atom("top_down"));
        if (!rewritten) return std::nullopt;
        Compiled c;
        c.rewrites = rewritten->pairs;
        // The pattern is built from the fields' own variables, so the walk fills them when it
        // unifies its result.
        const Term result = Term::compound(part_result, {c.value_context, c.makes, c.extra, c.value});
        // The equation is the outermost expression: its one target is the component's storage
        // name, its context the component's path, and no array-building loop is open yet.
        const WalkCall walk{rewritten->result, comp, Term::list({own.name}), own.path, c.path_sub, inst_in,
                            Term(atoms::nil), phase, name_gen, c.units, c.inst_walk, result};
        if (!make_intermediates(walk)) return std::nullopt;
        return c;
    } catch (const EngineError& e) {
        error = e.term();
    }
    trail().undo_to(mark);
    report(comp, error);
}

// The value in the component's units: converted where the component's
// equations carry units and the result's units are neither the
// component's nor a plain number of an equation without references.
Term converted(const Term& comp, const Own& own, const Compiled& c) {
    if (!units_in_use(comp)) return c.value;
    const bool plain_number = c.units.is_atom(real) || promotes(c.units, Term::integer(1));
    // An equation that is just 3 takes on the component's units, whatever they are, and stays 3.
    if (plain_number && c.rewrites.is_nil()) return c.value;
    // Tested before the conversion so that the value term stays the very same; final_assignment
    // lets an intermediate take over only then.
    if (promotes(c.units, own.units)) return c.value;
    if (const auto value = get_conversion(c.value, c.units, own.units)) return *value;
    // Reached by an equation with references whose result is dimensionless and has no conversion:
    // the value is taken as it is, and anything else is reported as a mismatch.
    if (promotes(c.units, Term::integer(1))) return c.value;
    report(comp, Term::compound("mismatched_dimensions",
                                {own.units, base_units_of(own.units), c.units, base_units_of(c.units)}));
}

// Whether list ends with tail, tested by unification without binding.
bool ends_with(const Term& list, const Term& tail) {
    TrailScope test;
    return unify_some_tail(list, tail);
}

// The loops that give the component's indices: a retrieval picks one
// instance (a population member by its ids, a grid cell's neighbour by
// its direction) and adds no dimension, so it gives no index.
Term indexing_loops(const std::vector<Term>& added) {
    std::vector<Term> loops;
    for (const Term& e : added)
        if (!is_submodel_entry(e) || !e.deref().arg(3).deref().is_compound(vm_retrieve, 3)) loops.push_back(e);
    return Term::list(loops);
}

// No prerequisite of the taken block is made by a remaining block that
// runs outside the taken block's context.
bool waits_only_inside(const Term& prerequisites, const Term& context, const std::vector<Term>& others) {
    const auto waits = entries_of(prerequisites);
    // Prerequisites that cannot be read as a list cannot be checked, so the answer is no.
    if (!waits) return false;
    for (const Term& wait : *waits) {
        for (const Term& other : others) {
            const Term& o = other.deref();
            if (!o.is_compound(make, 5)) continue;
            bool made_there;
            {
                // This scope closes before the contexts are compared, so neither that test nor the
                // next pair sees the bindings of this match.
                TrailScope test;
                made_there = unify(wait, o.arg(0));
            }
            // With a taken context [a, b], a needed block in [c, a, b] is accepted, while one in
            // [b] rules the taken block out.
            if (made_there && !ends_with(o.arg(2), context)) return false;
        }
    }
    return true;
}

// Integers and floats are compared as doubles: 2 is not earlier than 1.5, but 1 is. A phase that
// is not a number, such as the dummy of a trial compile, gives false, so that no intermediate
// takes the component's place then.
bool not_earlier(const Term& block_phase, const Term& phase) {
    const Term &b = block_phase.deref(), &p = phase.deref();
    if (!b.is_number() || !p.is_number()) return false;
    const double bv = b.is_int() ? static_cast<double>(b.as_int()) : b.as_float();
    const double pv = p.is_int() ? static_cast<double>(p.as_int()) : p.as_float();
    return bv >= pv;
}

// Exactly one wait is allowed because the taken block brings only its own prerequisites; a second
// wait in Extra would be lost.
bool is_sole_wait_for(const Term& extra, const Term& storage) {
    const Term& e = extra.deref();
    if (!e.is_cons() || !e.arg(1).is_nil()) return false;
    const Term& wait = e.arg(0).deref();
    return wait.is_compound(made_at, 2) && identical(wait.arg(0), storage);
}

// The intermediates without the first one stored as Storage with the
// component's dimensions; empty when there is none, or when the list is
// not closed.  The cells behind the one taken out are shared.
std::optional<Term> without_intermediate(const Term& instances, const Term& storage, const Term& dims) {
    if (!closed_list(instances)) return std::nullopt;
    Term found;
    const bool any = entries_stored_as(instances, storage, [&](const Term& cell) {
        const Term& inst = cell.arg(0).deref();
        if (!inst.is_compound(instance, 5) || !inst.arg(0).is_atom(internal) || !identical(inst.arg(3), storage))
            return false;
        // The units are left open and only the dimensions must agree, as final_assignment asks
        // only about values that need no conversion.
        if (!unify(inst.arg(4), Term::compound(minus, {Term::var(), dims}))) return false;
        found = cell;
        return true;
    });
    if (!any) return std::nullopt;
    std::vector<Term> front;
    Term p = instances.deref();
    // The cell is recognised by its address, not its content, so an equal entry further forward
    // cannot end the copy early. The loop stops because the cell found belongs to this list.
    for (; p.compound_cell() != found.compound_cell(); p = p.arg(1).deref()) front.push_back(p.arg(0));
    return Term::list(front, found.arg(1));
}

// Case b: the assignment of the value to the component's own element.
std::optional<Block> assignment(const Own& own, const Compiled& c, const Term& value, const Term& indices,
                                const Term& final_context) {
    // No block is taken over here, so all the walk's make blocks and its full intermediates list
    // are passed on. The pointer follows the element's own path, while the waits are worked out
    // for the final context, which may have more loops.
    const Term pointer = Term::var(), prerequisites = Term::var();
    if (!pointer_from(own.path, pointer) ||
        !add_extra_dependencies(final_context, own.path, c.extra, prerequisites))
        return std::nullopt;
    const Term action = Term::compound(assign, {Term::compound(arr, {pointer, own.name, indices}), value});
    return Block{Term::list({action}), c.makes, final_context, prerequisites, c.inst_walk};
}

// Gives nothing unless the target is elt/3 with a Units - Dims pair, so the callers can read the
// parts without further tests.
std::optional<Own> own_element(const Term& target) {
    const Term& t = target.deref();
    if (!t.is_compound(elt, 3) || !t.arg(2).is_compound(minus, 2)) return std::nullopt;
    return Own{t, t.arg(1), t.arg(2).arg(0), t.arg(2).arg(1), copy_term(t.arg(0))};
}

}  // namespace

bool final_assignment(const Term& expr, const Term& comp, const Term& target, const Term& substitutions,
                      const Term& step, const Term& phase, const Term& inst_in, const Term& name_gen,
                      const Term& actions, const Term& other_makes, const Term& context, const Term& prerequisites,
                      const Term& inst_out) {
    TrailScope undo;
    const auto own = own_element(target);
    if (!own) return false;
    const auto c = compile(expr, comp, *own, substitutions, step, phase, inst_in, name_gen);
    if (!c) return false;
    // The loops the value adds in front of the component's own submodel
    // chain, with the path substitution of its references put back.
    const Term added = Term::var(), final_context = Term::var(), indices = Term::var();
    const auto added_loops = get_model_and_loops(c->value_context, own->path, added, Term::var())
                                 ? entries_of(added)
                                 : std::nullopt;
    if (!added_loops) return false;
    // The component's path is the tail: added loops [x, y] on a path [p] give [x, y, p].
    const Term combined = Term::list(*added_loops, own->path);
    if (!swap_back(combined, c->path_sub, final_context, Term::atom("no_dim")) ||
        !get_dims_from_loops(indexing_loops(*added_loops), Term::var(), indices))
        return false;
    const Term value = converted(comp, *own, *c);
    // An intermediate takes the component's place only for a value that
    // needs no conversion.
    const Term walked = Term::compound(part_result, {c->value_context, c->makes, c->extra, c->value});
    const Term taken = Term::var();
    std::optional<Block> block;
    if (identical(value, c->value) && intermediate_in_place(target, phase, walked, c->inst_walk, indices,
                                                            final_context, taken)) {
        const Term& b = taken.deref();
        block = Block{b.arg(0), b.arg(1), b.arg(2), b.arg(3), b.arg(4)};
    } else {
        // Also the way out when an intermediate was considered and turned down; that attempt has
        // left no binding behind.
        block = assignment(*own, *c, value, indices, final_context);
    }
    // The outputs are unified only at the end, and the scope makes them all or nothing: if one
    // does not fit what the caller passed, the others are unbound again.
    if (!block || !unify(actions, block->actions) || !unify(other_makes, block->other_makes) ||
        !unify(context, block->context) || !unify(prerequisites, block->prerequisites) ||
        !unify(inst_out, block->inst_out))
        return false;
    undo.keep();
    return true;
}

bool intermediate_in_place(const Term& target, const Term& phase, const Term& walked, const Term& inst_walk,
                           const Term& indices, const Term& final_context, const Term& block) {
    const auto own = own_element(target);
    const Term& w = walked.deref();
    if (!own || !w.is_compound(part_result, 4)) return false;
    const Term &makes = w.arg(1), &extra = w.arg(2), &v = w.arg(3).deref();
    if (!v.is_compound(arr, 3) || !v.arg(1).is_atom()) return false;
    const Term storage = v.arg(1);
    // The indices must be identical, not merely unifiable: for a component indexed [i, j], a value
    // read at [j, i] is a transposed copy and needs its own assignment.
    if (!identical(v.arg(2), indices) || !is_sole_wait_for(extra, storage)) return false;
    {
        // assigned_in_vm_subloop keeps the bindings of its first answer, so the question is
        // wrapped in a scope that discards them.
        TrailScope test;
        if (assigned_in_vm_subloop(v, final_context, makes)) return false;
    }
    TrailScope undo;
    const auto inst_out = without_intermediate(inst_walk, storage, own->dims);
    if (!inst_out) return false;
    // Renaming covers the waits as well as the targets, so that blocks waiting for the
    // intermediate now wait for the component. Afterwards its maker is found under the component's
    // name.
    const auto renamed = replace_subexps(makes, swap_vars, Term::compound("switch", {storage, own->name}));
    const auto blocks = renamed ? entries_of(*renamed) : std::nullopt;
    if (!blocks) return false;
    for (std::size_t i = 0; i < blocks->size(); ++i) {
        // Each candidate gets a scope of its own, so that a rejected block leaves nothing bound
        // for the next one or for the remaining blocks.
        TrailScope attempt;
        const Term prerequisites = Term::var(), context = Term::var(), block_phase = Term::var(), actions = Term::var();
        if (!unify((*blocks)[i], Term::compound(make, {own->name, prerequisites, context, block_phase, actions})))
            continue;
        std::vector<Term> others(*blocks);
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        if (!waits_only_inside(prerequisites, context, others) || !not_earlier(block_phase, phase)) continue;
        const Term taken = Term::compound("block", {actions, Term::list(others), context, prerequisites, *inst_out});
        if (!unify(block, taken)) continue;
        attempt.keep();
        // Both scopes must be kept: keeping only the inner one would let the outer one undo its
        // bindings on return.
        undo.keep();
        return true;
    }
    return false;
}

bool assigned_in_vm_subloop(const Term& ref, const Term& context, const Term& makes) {
    const auto blocks = entries_of(makes);
    if (!blocks) return false;
    // One pattern serves all the attempts, as its variables are unbound again after each one that
    // fails.
    const Term population_loop =
        Term::compound(sm, {Term::var(), Term::var(), Term::var(),
                            Term::compound(vm_loop, {Term::var(), Term::var(), Term::var(), Term::var()})});
    for (const Term& raw : *blocks) {
        const Term& block = raw.deref();
        if (!block.is_compound(make, 5)) continue;
        const auto block_actions = entries_of(block.arg(4));
        if (!block_actions) continue;
        for (const Term& raw_action : *block_actions) {
            const Term& action = raw_action.deref();
            if (!action.is_compound(assign, 2)) continue;
            std::vector<Term> front;
            // Tries every split of the block's context into a front and a tail. For [a, b] these
            // are nothing and [a, b], then a and [b], then a, b and []. The first split has no
            // front entry to test, so a context equal to the wanted one never counts: the
            // population loop has to lie in front of it.
            for (Term p = block.arg(2).deref();; p = p.arg(1).deref()) {
                for (const Term& entry : front) {
                    TrailScope attempt;
                    if (unify(action.arg(0), ref) && unify(p, context) && unify(entry, population_loop)) {
                        attempt.keep();
                        return true;
                    }
                }
                if (!p.is_cons()) break;
                front.push_back(p.arg(0));
            }
        }
    }
    return false;
}

}  // namespace eng
