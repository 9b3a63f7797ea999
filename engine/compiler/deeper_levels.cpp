/*
 * Fits the blocks of nested levels into the instruction order of the level around them. A sublevel
 * is ordered on trial and given up if it yields nothing or must wait for a test; otherwise its
 * instructions are enclosed in the openings and closings of a plain pass or of a generation of
 * submodel members. Each trial has its own trail scope, so the bindings of an abandoned one are
 * gone before the next sublevel is tried. Once a sublevel is taken, the enclosing level is handed
 * back to order_assignments and what that gives follows the sublevel's instructions.
 */
#include "compiler/deeper_levels.h"

#include <algorithm>

#include "compiler/assignment_order.h"
#include "compiler/block_order.h"
#include "compiler/converted_blocks.h"
#include "compiler/context_base_pointers.h"
#include "compiler/lookup_rewrite.h"
#include "expressions/context_paths.h"
#include "expressions/path_helpers.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom vm_loop("vm_loop");
const Atom fm_loop("fm_loop");
const Atom al_action("al_action");
const Atom existence_tested("existence_tested");
const Atom new_context("new_context");
const Atom all("all");
const Atom old("old");
const Atom simple("simple");
const Atom finish_level("finish_level");
const Atom bound_gen_loop("bound_gen_loop");
const Atom generate("generate");

// The openings, closings and new contexts of a sublevel's section.
struct Ends {
    std::vector<Term> openings;
    std::vector<Term> closings;
    std::vector<Term> new_contexts;
    // The phase lists travel with the ends because a generation rewrites them together with its
    // openings and closings; a plain pass hands them through unchanged.
    PhaseLists lists;
};

// The walk stops at the first cell that is no cons, so an unbound or improper tail ends the result
// without an error.
std::vector<Term> list_items(const Term& list) {
    std::vector<Term> out;
    for (Term l = list.deref(); l.is_cons(); l = l.arg(1).deref()) out.push_back(l.arg(0));
    return out;
}

// A test block with this target that is still unordered, whose step is at
// most `phase` unless any step will do.
bool unordered_test(const std::vector<Term>& tests, const Term& target, std::optional<int64_t> phase) {
    for (const Term& t : tests) {
        if (!not_yet_ordered(t)) continue;
        if (phase) {
            // Callers must pass converted blocks whose info list reaches the step.
            const Term& step = *BlockView(t).info_field(2);
            // A test without a bound step does not count when a phase is given. At phase 3, tests
            // of step 2 or 3 can match, those of step 4 cannot.
            if (!step.is_int() || step.as_int() > *phase) continue;
        }
        // The unification is a question only; the scope drops its bindings even when the answer is
        // yes.
        TrailScope undo;
        if (unify(t.deref().arg(0), target)) return true;
    }
    return false;
}

// A fixed-membership loop whose membership action is still to be placed.
bool membership_action_waits(const Term& key, const std::vector<Term>& tests, int64_t phase) {
    if (!is_submodel_entry(key, fm_loop, 4)) return false;
    const Term& action = key.arg(3).arg(2);
    // An al_action with an unbound first field has nothing to wait for. A bound one holds the
    // sublevel back while a matching test due by this phase is still unordered.
    return action.is_compound(al_action, 2) && !action.arg(0).is_var() && unordered_test(tests, action.arg(0), phase);
}

// A block can be in the order and yet have no actions, so an instruction list that is not empty
// does not by itself call for a loop around it.
bool any_actions(const std::vector<Term>& instructions) {
    return std::any_of(instructions.begin(), instructions.end(),
                       [](const Term& b) { return b.deref().arg(4).is_cons(); });
}

std::optional<Ends> plain_ends(const Term& key, const Term& inner, PhaseLists lists) {
    const auto ends = get_pass_ends(key);
    if (!ends) return std::nullopt;
    // The path includes the sublevel's own entry, so its own context can be among the new ones.
    // The limit -2 admits steps from -1 upwards.
    return Ends{{ends->start}, {ends->end}, list_items(ptr_to_last_vm(inner, -2)), std::move(lists)};
}

// The generation of a conditional submodel's members, committed to.
std::optional<Ends> generation_ends(const Term& key, const Term& level_context, PhaseLists lists, int64_t stop,
                                    const Term& gen_phase) {
    const Term& submodel = key.arg(0);
    const Term& parent = key.arg(1);
    const Term& pointer = key.arg(2);
    const Term& kind = key.arg(3);
    const Term& spec = kind.arg(0);
    const Term sizes = Term::var();
    const Term loops = Term::var();
    const Term spec_indices = Term::var();
    if (!decode_loop(spec, Term::var(), sizes) || !make_inds_for(sizes, Term::var(), loops, spec_indices))
        return std::nullopt;
    // The loops over the submodel's own sizes come first, followed by the path entries of each
    // base side in turn.
    std::vector<Term> entries = list_items(loops);
    const std::vector<Term> base_sides = list_items(kind.arg(2));
    for (const Term& side : base_sides) {
        const auto side_entries = entries_of(side);
        if (!side_entries) return std::nullopt;
        entries.insert(entries.end(), side_entries->begin(), side_entries->end());
    }
    // The original order is saved because the base pointers are collected from it, while the
    // openings are made from the reversed entries, the last one first.
    const Term unreversed = Term::list(entries);
    std::reverse(entries.begin(), entries.end());
    std::vector<Term> openings;
    std::vector<Term> closings;
    std::vector<Term> index_values;
    for (const Term& e : entries) {
        const auto ends = get_pass_ends(e);
        const Term indices = Term::var();
        if (!ends || !indices_for(e, indices, Term::var())) return std::nullopt;
        openings.push_back(ends->start);
        closings.push_back(ends->end);
        for (const Term& i : list_items(indices)) index_values.push_back(i);
    }
    // These come on top of one closing per entry, so three entries give five closings. Two
    // openings, bound_gen_loop and generate, are likewise added below to those of the entries.
    for (int extra = 0; extra < 2; ++extra) closings.push_back(instruction_block(Term(finish_level)));
    // The indices from the spec go after those gathered from the entries; the lookup rewrite and
    // the generate instruction both receive this order.
    for (const Term& i : list_items(spec_indices)) index_values.push_back(i);
    std::vector<Term> contexts;
    for (const Term& side : base_sides)
        for (const Term& c : list_items(ptr_to_last_vm(side, -2))) contexts.push_back(c);
    // The contexts come from the base sides and the enclosing level. The submodel's own entry is
    // left out, since its members are what is being generated.
    for (const Term& c : list_items(ptr_to_last_vm(level_context, -2))) contexts.push_back(c);
    const Term values = Term::list(index_values);
    // The lists, openings and closings are moved in, so from here on the rewritten ones must be
    // used. The loop instruction also needs the count, so it cannot be built earlier.
    auto rewrite =
        rewrite_member_lookup(std::move(lists), std::move(openings), std::move(closings), submodel, pointer, values);
    if (!rewrite) return std::nullopt;
    const Term base_pointers = Term::var();
    if (!get_base_ptrs(unreversed, Term::var(), base_pointers)) return std::nullopt;
    Ends out;
    out.openings.push_back(instruction_block(Term::compound(bound_gen_loop, {parent, submodel, spec, rewrite->count})));
    out.openings.insert(out.openings.end(), rewrite->openings.begin(), rewrite->openings.end());
    out.openings.push_back(instruction_block(Term::compound(
        generate, {submodel, parent, pointer, gen_phase, Term::list(contexts), values, base_pointers})));
    out.closings = std::move(rewrite->closings);
    out.lists = std::move(rewrite->phase_lists);
    const Term& enum_step = kind.arg(3);
    // The new context takes the later of two steps: an enumeration step 1 with stop 3 gives 3, and
    // an unbound enumeration step leaves the stop itself.
    const int64_t newest = enum_step.is_int() ? std::max(enum_step.as_int(), stop) : stop;
    out.new_contexts.push_back(Term::compound(new_context, {pointer, Term::integer(newest)}));
    return out;
}

// A block of the level or of a level inside it is still to be placed.  A
// sublevel without one can give no instructions.
bool has_unordered(const Level& level) {
    // An explicit work list replaces recursion; the order of visits does not matter, as one
    // unordered block at any depth settles the answer.
    std::vector<const Level*> work{&level};
    while (!work.empty()) {
        const Level* l = work.back();
        work.pop_back();
        if (std::any_of(l->blocks.begin(), l->blocks.end(), [](const Term& b) { return not_yet_ordered(b); }))
            return true;
        for (const Level& s : l->sublevels) work.push_back(&s);
    }
    return false;
}

}  // namespace

SublevelPart order_next_sublevel(int64_t phase, const Term& level_context, const Level& level,
                                 const std::vector<Term>& tests) {
    for (const Level& sub : level.sublevels) {
        if (!has_unordered(sub)) continue;
        // Each continue below leaves this scope and so takes back what the trial ordering bound.
        TrailScope attempt;
        const Term& key = sub.key;
        const Term inner = Term::cons(key, level_context);
        PhaseLists lists;
        std::optional<int64_t> stop;
        if (is_submodel_entry(key, vm_loop, 4)) {
            auto ordered = order_submodel_assignments(phase, inner, sub, tests);
            if (!ordered) continue;
            // The members' existence test must be placed first, whatever its step, so no phase is
            // given here.
            if (unordered_test(tests, Term::compound(existence_tested, {key.arg(0)}), std::nullopt)) continue;
            lists = std::move(ordered->lists);
            stop = ordered->stop;
        } else {
            auto ordered = order_assignments(phase, inner, sub, tests);
            if (!ordered) continue;
            // The first list stands for phase -2, so phase + 2 empty lists put this one at its own
            // phase: for phase 0 two empty lists come first and the instructions sit at index 2.
            lists.assign(static_cast<std::size_t>(std::max<int64_t>(phase + 2, 0)), {});
            lists.push_back(std::move(*ordered));
        }
        // Taking a sublevel that gave no instructions would bring the order no further, so the
        // next one is tried.
        if (std::all_of(lists.begin(), lists.end(), [](const auto& l) { return l.empty(); })) continue;
        if (membership_action_waits(key, tests, phase)) continue;
        // Up to here the sublevel can be given up; from here on it is taken.
        std::optional<Ends> ends;
        // A stop at or before this phase means the members are generated here. With stop 2 at
        // phase 3 the generate instruction carries 2; with stop 3 it carries old.
        if (stop && *stop <= phase) {
            ends = generation_ends(key, level_context, std::move(lists), *stop,
                                   *stop < phase ? Term::integer(*stop) : Term(old));
        } else {
            const Term& kind = key.arg(3);
            // A variable-membership loop whose step is still ahead, such as step 4 at phase 3, is
            // put off and its trial undone.
            if (is_submodel_entry(key, vm_loop, 4) && kind.arg(3).is_int() && kind.arg(3).as_int() > phase) continue;
            ends = plain_ends(key, inner, std::move(lists));
        }
        // Failed differs from none: the caller gives up the whole order instead of carrying on
        // without a sublevel.
        if (!ends) return {SublevelPart::failed, {}};
        const auto wrapped = add_phase_conditions(ends->lists, -2, ends->new_contexts);
        if (!wrapped) return {SublevelPart::failed, {}};
        std::vector<Term> out;
        // Without actions the blocks are still returned, so that they count as placed, but no loop
        // is opened around them.
        const bool section = any_actions(*wrapped);
        if (section) out = ends->openings;
        out.insert(out.end(), wrapped->begin(), wrapped->end());
        if (section) out.insert(out.end(), ends->closings.begin(), ends->closings.end());
        attempt.keep();
        return {SublevelPart::taken, std::move(out)};
    }
    return {SublevelPart::none, {}};
}

std::optional<std::vector<Term>> order_deeper_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                          const std::vector<Term>& tests) {
    // This scope spans both steps: if ordering the rest fails, the bindings of the sublevel
    // already taken are undone as well.
    TrailScope attempt;
    SublevelPart part = order_next_sublevel(phase, level_context, level, tests);
    if (part.outcome == SublevelPart::failed) return std::nullopt;
    // When no sublevel could be taken the result is an empty list, which is a success and not a
    // failure.
    if (part.outcome == SublevelPart::taken) {
        const auto rest = order_assignments(phase, level_context, level, tests);
        if (!rest) return std::nullopt;
        part.instructions.insert(part.instructions.end(), rest->begin(), rest->end());
    }
    attempt.keep();
    return std::move(part.instructions);
}

// The limit rises with each entry kept, so the steps in the result strictly increase along the
// path. With limit -2, steps 1, 3, 2, 5 give contexts for 1, 3 and 5. A vm_loop entry contributes
// its instance pointer, an fm_loop entry the atom all, and an entry whose step is not yet an
// integer is passed over.
Term ptr_to_last_vm(const Term& path, int64_t limit) {
    std::vector<Term> out;
    for (Term p = path.deref(); p.is_cons(); p = p.arg(1).deref()) {
        const Term& e = p.arg(0);
        if (!is_submodel_entry(e)) continue;
        const Term& kind = e.arg(3);
        const bool vm = kind.is_compound(vm_loop, 4);
        if (!vm && !kind.is_compound(fm_loop, 4)) continue;
        const Term& step = kind.arg(3);
        if (!step.is_int() || step.as_int() <= limit) continue;
        out.push_back(Term::compound(new_context, {vm ? e.arg(2) : Term(all), step}));
        limit = step.as_int();
    }
    return Term::list(out);
}

// A list gives simple with the list itself as arguments, f(x, y) gives f with [x, y], and any
// other bound term gives itself with []. Lists are tested first so that they are not split like an
// ordinary compound. An unbound spec fails, since it could be any of these.
bool decode_loop(const Term& spec, const Term& kind, const Term& args) {
    const Term s = spec.deref();
    if (s.is_var()) return false;
    TrailScope undo;
    bool ok;
    if (s.is_cons() || s.is_nil())
        ok = unify(kind, Term(simple)) && unify(args, s);
    else if (s.is_compound())
        ok = unify(kind, Term(s.name())) &&
             unify(args, Term::list(std::span<const Term>(s.compound_cell()->args(), s.arity())));
    else
        ok = unify(kind, s) && unify(args, Term(atoms::nil));
    if (ok) undo.keep();
    return ok;
}

}  // namespace eng
