/*
 * Builds make/5 terms for one child submodel and, along the way, binds variables inside the
 * child's section, so the bindings are as much a result as the returned terms. The entry point at
 * the bottom picks a case from the node; the fixed case then tries records, a derived count, an
 * alarm and a grid in that order. Within a case, blocks are tied together by naming one block's
 * target among another's prerequisites, not by their position in the vector. A case that returns
 * empty may have bound part of the section already, which is why the entry point wraps them all in
 * one trail scope.
 */
#include "compiler/membership_blocks.h"

#include <string>

#include "compiler/loop_names.h"
#include "compiler/swaps_and_waits.h"
#include "equations/enum_types.h"
#include "expressions/context_paths.h"
#include "model/containment.h"
#include "model/submodel_kinds.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom make_atom("make");
const Atom instance_atom("instance");
const Atom internal_atom("internal");
const Atom inter_atom("inter");
const Atom elt_atom("elt");
const Atom sm_atom("sm");
const Atom vm_loop_atom("vm_loop");
const Atom fm_loop_atom("fm_loop");
const Atom arr_atom("arr");
const Atom int_atom("int");
const Atom on_step("on_step");

Term t1(const char* name, const Term& a) { return Term::compound(name, {a}); }

Term block(const Term& target, std::vector<Term> prerequisites, const Term& context, const Term& phase,
           std::vector<Term> actions) {
    return Term::compound(make_atom, {target, Term::list(prerequisites), context, phase, Term::list(actions)});
}

// Takes `front` by value so it can be extended in place; order is kept, so then({culled}, {a, b})
// gives culled, a, b.
std::vector<Term> then(std::vector<Term> front, const std::vector<Term>& rest) {
    front.insert(front.end(), rest.begin(), rest.end());
    return front;
}

// The submodel's identifier followed by a suffix; empty for an identifier
// that is not yet an atom.
std::optional<Term> suffixed(const Term& name, const char* suffix) {
    // No separator is put in: an identifier x with the suffix "count" gives xcount.
    const Term n = name.deref();
    if (!n.is_atom()) return std::nullopt;
    return Term::atom_from_internal(std::string(n.as_atom().text()) + suffix);
}

// A scalar int intermediate at the parent level.
Term count_instance(const Term& path, const Term& count_name) {
    // The last argument of the instance is the term int with an empty list. The variables made
    // below are all distinct, so binding one later leaves the others open.
    const Term int_scalar = Term::compound(atoms::minus, {Term(int_atom), Term(atoms::nil)});
    return Term::compound(instance_atom, {Term(internal_atom), Term::compound(inter_atom, {path, Term::var(), Term::var()}),
                                          Term::var(), count_name, int_scalar});
}

// A true result also establishes the shape instance/5, which is what lets callers read arg(1) to
// arg(3) without a check of their own.
bool of_kind(const Term& instance, const char* kind) {
    const Term i = instance.deref();
    return i.is_compound(instance_atom, 5) && i.arg(0).deref().is_atom(Atom(kind));
}

// The Name of a target elt(_, Name, _); empty for any other target.
std::optional<Term> target_name(const Term& instance) {
    // Reads arg(3) unchecked, so the caller must have established instance/5 first, as of_kind
    // does.
    const Term t = instance.deref().arg(3).deref();
    if (!t.is_compound(elt_atom, 3)) return std::nullopt;
    return t.arg(1).deref();
}

// The target names of the instances of a kind, sorted and each once; the
// filter picks among them.
template <typename Filter>
std::vector<Term> sorted_names(const std::vector<Term>& instances, const char* kind, Filter filter) {
    // The filter runs after the kind test, so it may rely on instance/5. An instance whose target
    // is not elt/3 is left out without failing the whole call.
    std::vector<Term> names;
    for (const Term& i : instances) {
        if (!of_kind(i, kind) || !filter(i)) continue;
        if (const auto n = target_name(i)) names.push_back(*n);
    }
    sort_terms(names, true);
    return names;
}

std::vector<Term> sorted_names(const std::vector<Term>& instances, const char* kind) {
    return sorted_names(instances, kind, [](const Term&) { return true; });
}

// The section's one entry sm(_, _, _, Kind) with Kind of this name and
// arity; empty for a section of any other shape.
std::optional<Term> single_kind(const Term& section, Atom kind, unsigned arity) {
    // Accepts exactly one entry: both [] and a two-entry list give empty. The term returned is the
    // Kind inside the section, not a rebuilt one, so unifying its arguments is how the callers
    // pass decisions back to the section.
    const Term s = section.deref();
    if (!s.is_cons() || !s.arg(1).deref().is_nil()) return std::nullopt;
    const Term head = s.arg(0).deref();
    if (!head.is_compound(sm_atom, 4) || !head.arg(3).deref().is_compound(kind, arity)) return std::nullopt;
    return head.arg(3).deref();
}

// The chain runs init_list, culled, then created and settled, then can_enter, then enumerate. Two
// blocks branch off it: startable needs just init_list, and bred needs just culled, so neither
// holds back enumeration.
std::optional<MembershipBlocks> population(const MembershipLevel& l) {
    const auto kind = single_kind(l.section, vm_loop_atom, 4);
    const auto count = suffixed(l.name, "count");
    // The unification stands last so that the phase is bound into the loop entry once the shape
    // and the name have passed. It fails if that argument already holds a different phase.
    if (!kind || !count || !unify(kind->arg(3), l.phase)) return std::nullopt;
    // Creations and immigrations are looked up among the parent's instances, so they are narrowed
    // to those whose arg(1) is part of this submodel; losses and reproductions come from the
    // child's own instances and need no such filter.
    const auto part_of_submodel = [&](const Term& i) { return has_part(l.node, i.deref().arg(1)); };
    const std::vector<Term> creations = sorted_names(l.parent_instances, "creation", part_of_submodel);
    const std::vector<Term> immigrations = sorted_names(l.parent_instances, "immigration", part_of_submodel);
    const std::vector<Term> losses = sorted_names(l.child_instances, "loss");
    const std::vector<Term> reproductions = sorted_names(l.child_instances, "reproduction");

    const Term &n = l.name, &pp = l.parent_pointer, &path = l.path, &phase = l.phase;
    const Term can_enter = t1("can_enter", n), enumerate = t1("enumerate", n), startable = t1("startable", n),
               init_list = t1("init_list", n), culled = t1("culled", n), created = t1("created", n),
               settled = t1("settled", n), bred = t1("bred", n);
    MembershipBlocks out;
    out.blocks = {
        block(can_enter, {created, settled}, path, phase, {}),
        block(enumerate, {can_enter, Term(on_step)}, l.new_path, phase, {}),
        block(startable, {init_list}, path, phase, {}),
        block(init_list, {}, path, phase,
              {Term::compound("assign", {Term::compound(arr_atom, {pp, n, Term(atoms::nil)}), Term::integer(0)})}),
        block(culled, {init_list, Term(on_step)}, path, phase,
              {Term::compound("lose", {pp, n, Term::list(losses)})}),
        // Initial members are made once, before the first step.
        block(created, then({culled}, creations), path, Term::integer(0),
              {Term::compound("init_mems", {pp, n, t1("create", Term::list(creations))})}),
        block(settled, {culled}, path, phase, {Term::compound("new_member", {pp, n, Term::list(immigrations)})}),
        block(bred, {culled}, l.new_path, phase,
              {Term::compound("reproduce", {pp, l.pointer, n, Term::list(reproductions)})}),
    };
    out.counts = {count_instance(path, *count)};
    return out;
}

// The names of the conditions that decide existence: those computed by a
// function, else the first one given by an identifier function.
std::vector<Term> condition_names(const std::vector<Term>& child_instances) {
    std::vector<Term> names = cond_test_in(child_instances);
    sort_terms(names, true);
    if (!names.empty()) return names;
    // An id_function condition without an elt/3 target is passed over and the search goes on to
    // the next one.
    for (const Term& i : child_instances)
        if (of_kind(i, "condition") && i.deref().arg(2).deref().is_atom(Atom("id_function")))
            if (const auto name = target_name(i)) return {*name};
    return {};
}

// The order set up is init_list, startable, can_enter, existence_tested, enumerate. The original
// waits hold back can_enter, while their converted forms hold back the earlier startable, and the
// conditions hold back the test itself.
std::optional<MembershipBlocks> conditional(const MembershipLevel& l) {
    const auto kind = single_kind(l.section, vm_loop_atom, 4);
    if (!kind) return std::nullopt;
    std::vector<Term> base_sides;
    for (const Term& swap : l.in_swaps) {
        // A fresh variable serves as the output argument; the call binds it, and the list built
        // below sees that value.
        const Term side = Term::var();
        if (!get_base_side(l.new_path, swap, side)) return std::nullopt;
        base_sides.push_back(side);
    }
    if (!unify(kind->arg(2), Term::list(base_sides))) return std::nullopt;
    // An interpretation other than [] goes into the loop entry as it stands, and the dimensions
    // are then not looked at. Otherwise the entry gets the list of sizes, one per dimension in
    // order, which is [] for a submodel without dimensions.
    if (!l.interpretation.deref().is_nil()) {
        if (!unify(kind->arg(0), l.interpretation)) return std::nullopt;
    } else {
        std::vector<Term> dims, sizes;
        if (!list_to_vector(l.dims, dims)) return std::nullopt;
        for (const Term& d : dims) {
            const Term size = Term::var();
            if (!enum_type_ref(d, l.node, size, Term::var(), Term::var())) return std::nullopt;
            sizes.push_back(size.deref());
        }
        if (!unify(kind->arg(0), Term::list(sizes))) return std::nullopt;
    }
    std::vector<Term> converted;
    for (const Term& w : l.waits) {
        const Term p = Term::var();
        if (!convert_base_specs(w, p)) return std::nullopt;
        converted.push_back(p.deref());
    }
    const std::vector<Term> conditions = condition_names(l.child_instances);
    // With no conditions the test action gets the integer 1 in place of a list, so whatever
    // handles test/4 has to accept both forms.
    const Term tests = conditions.empty() ? Term::integer(1) : Term::list(conditions);

    const Term &n = l.name, &pp = l.parent_pointer, &path = l.path, &phase = l.phase;
    const Term enumerate = t1("enumerate", n), tested = t1("existence_tested", n), can_enter = t1("can_enter", n),
               startable = t1("startable", n), init_list = t1("init_list", n);
    MembershipBlocks out;
    out.blocks = {
        block(enumerate, {tested, can_enter}, l.new_path, phase, {}),
        block(tested, then({t1("earlier", can_enter)}, conditions), l.new_path, phase,
              {Term::compound("test", {n, l.pointer, tests, l.interpretation})}),
        block(can_enter, then({startable}, l.waits), path, phase, {}),
        block(startable, then({init_list}, converted), path, phase, {Term::compound("reset_list", {pp, n})}),
        block(init_list, {}, path, phase,
              {Term::compound("assign", {Term::compound(arr_atom, {pp, n, Term(atoms::nil)}), Term::integer(0)})}),
    };
    return out;
}

// The callers emit this in pairs with the same count, first with sign -1 and then with 1.
Term assign_array(const MembershipLevel& l, const Term& count, int64_t sign) {
    return Term::compound("assign_array", {l.parent_pointer, l.name, count, Term::integer(sign)});
}

// The three actions of startable depend on their order: collect/N stands between the two
// assign_array actions and is given the same made count they use. That block has the fixed phase
// -1, whereas enumerate uses the child's own phase.
std::optional<MembershipBlocks> by_records(const MembershipLevel& l, const std::vector<Term>& outer_indices) {
    const auto made = suffixed(l.name, "made");
    if (!made) return std::nullopt;
    // Built as a vector because the arity varies: the third argument tells how many indices
    // follow. With outer indices i and j the term is collect(arr(pp, made, []), name, 2, i, j), of
    // arity 5.
    std::vector<Term> collect{Term::compound(arr_atom, {l.parent_pointer, *made, Term(atoms::nil)}), l.name,
                              Term::integer(int64_t(outer_indices.size()))};
    collect.insert(collect.end(), outer_indices.begin(), outer_indices.end());
    const Term enumerate = t1("enumerate", l.name), startable = t1("startable", l.name);
    MembershipBlocks out;
    out.blocks = {
        block(enumerate, {startable}, l.path, l.phase, {}),
        block(startable, {Term(on_step)}, l.path, Term::integer(-1),
              {assign_array(l, *made, -1), Term::compound(Atom("collect"), collect), assign_array(l, *made, 1)}),
    };
    out.counts = {count_instance(l.path, *made)};
    return out;
}

// The target name of the function that gives the submodel's count.
std::optional<Term> derived_count(const MembershipLevel& l) {
    // Compared with identical rather than unified, so searching binds nothing. The first matching
    // function decides: if its target is not elt/3 the result is empty, and later instances are
    // not tried.
    const Term made_of = Term::compound("n_made", {l.node});
    for (const Term& i : l.parent_instances)
        if (of_kind(i, "function") && identical(i.deref().arg(1), made_of)) return target_name(i);
    return std::nullopt;
}

// The count is a prerequisite of startable, so it is there before either assign_array uses it. No
// count instance is returned, since the name already belongs to a function instance of the parent.
std::optional<MembershipBlocks> by_value(const MembershipLevel& l, const Term& count) {
    const Term enumerate = t1("enumerate", l.name), startable = t1("startable", l.name);
    MembershipBlocks out;
    out.blocks = {
        block(enumerate, {startable}, l.path, l.phase, {}),
        block(startable, {count}, l.path, l.phase, {assign_array(l, count, -1), assign_array(l, count, 1)}),
    };
    return out;
}

// The first al_function with an al_spec/3 and a usable target settles the matter. If its action
// does not unify with the slot, the result is empty without trying the next one, and the scope
// undoes partial bindings so that the grid case starts from an unchanged section.
std::optional<MembershipBlocks> alarmed(const MembershipLevel& l, const Term& action_slot) {
    for (const Term& i : l.child_instances) {
        if (!of_kind(i, "al_function")) continue;
        const Term spec = i.deref().arg(2).deref();
        const auto alarm = target_name(i);
        if (!spec.is_compound(Atom("al_spec"), 3) || !alarm) continue;
        TrailScope undo;
        if (!unify(action_slot, Term::compound("al_action", {*alarm, spec.arg(2)}))) return std::nullopt;
        undo.keep();
        MembershipBlocks out;
        out.blocks = {block(t1("enumerate", l.name), {*alarm}, l.path, l.phase, {})};
        return out;
    }
    return std::nullopt;
}

// A grid whose sizes are the child's two innermost dimensions gets its
// cells' neighbour lists; other grids get nothing.
std::optional<MembershipBlocks> grid(const MembershipLevel& l) {
    const Term g = l.interpretation.deref();
    int64_t grid_kind = 0;
    if (g.is_compound(Atom("rect_grid"), 2)) grid_kind = 1;
    if (g.is_compound(Atom("hex_grid"), 2)) grid_kind = 2;
    if (grid_kind == 0) return std::nullopt;
    // Both the index call and the unification below can bind variables before a later check fails.
    // Undoing them matters because the caller then goes on to treat the membership as plain.
    TrailScope undo;
    const Term loops = Term::var(), i1 = Term::var(), i2 = Term::var();
    if (!make_inds_for(Term::list({g.arg(0), g.arg(1)}), Term::var(), loops, Term::list({i1, i2})))
        return std::nullopt;
    const auto entries = entries_of(loops);
    if (!entries || entries->size() != 2) return std::nullopt;
    // The child's innermost dimensions follow its own entry, the N2 loop
    // first; matching them names the grid's indices.
    const Term head = Term::compound(sm_atom, {Term::var(), Term::var(), l.pointer, Term::var()});
    // The open tail lets the path continue outwards to any depth; just the child's entry and the
    // two loops after it have to match.
    const std::vector<Term> front{head, (*entries)[0], (*entries)[1]};
    if (!unify(l.new_path, Term::list(front, Term::var()))) return std::nullopt;
    MembershipBlocks out;
    out.blocks = {block(t1("enumerate", l.name), {}, l.new_path, Term::integer(-2),
                        {Term::compound("list_fixed_nbrs", {l.pointer, Term::integer(grid_kind), g.arg(0), g.arg(1),
                                                            Term::list({i1, i2})})})};
    // Without this the bindings of i1 and i2 would be undone on return, and the action just built
    // would hold unbound indices.
    undo.keep();
    return out;
}

// Looks at the first entry of the section alone, so a longer section is accepted here, unlike in
// single_kind.
std::optional<MembershipBlocks> fixed(const MembershipLevel& l) {
    const Term s = l.section.deref();
    if (!s.is_cons()) return std::nullopt;
    const Term head = s.arg(0).deref();
    if (!head.is_compound(sm_atom, 4) || !head.arg(3).deref().is_compound(fm_loop_atom, 4)) return std::nullopt;
    const Term loop = head.arg(3).deref();
    const Term outer = Term::var();
    if (!get_dims_from_loops(l.path, Term::var(), outer)) return std::nullopt;
    std::vector<Term> outer_indices;
    // Names the loop's indices before a case is chosen, so even a plain membership leaves the
    // section with its names bound.
    if (!list_to_vector(outer, outer_indices) || !name_loop_vars(loop.arg(0), outer)) return std::nullopt;
    if (by_record(l.node)) return by_records(l, outer_indices);
    // A node sized by value but without a derived count falls through to the alarm and grid cases.
    // A node sized by records does not: an empty result from by_records is final.
    if (from_value(l.node))
        if (const auto count = derived_count(l)) return by_value(l, *count);
    if (auto blocks = alarmed(l, loop.arg(2))) return blocks;
    if (auto blocks = grid(l)) return blocks;
    // An engaged result with no blocks means success with nothing to do, so the bindings made
    // above are kept; std::nullopt would discard them.
    return MembershipBlocks{};
}

}  // namespace

std::optional<MembershipBlocks> membership_blocks(const MembershipLevel& level) {
    TrailScope undo;
    std::optional<MembershipBlocks> out;
    if (is_population(level.node))
        out = population(level);
    else if (variable_size(level.node))
        out = conditional(level);
    else
        out = fixed(level);
    if (out) undo.keep();
    return out;
}

}  // namespace eng
