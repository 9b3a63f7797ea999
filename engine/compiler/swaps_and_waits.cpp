/*
 * Turns the relation links of a submodel into path substitutions by splitting the hierarchy at the
 * lowest level common to both ends. make_branch finds that level and the chain on each side, and
 * levels_to_path turns each chain into a context path. For an in reference the base pointers and
 * waits follow directly. For an out reference the association's own in-swaps are computed first,
 * by a nested call of get_swaps_and_waits, and matched to the path with get_base_side. Much of the
 * result travels through bindings inside the given terms, which get_swaps_and_waits undoes when a
 * reference fails.
 */
#include "compiler/swaps_and_waits.h"

#include "compiler/context_base_pointers.h"
#include "expressions/context_paths.h"
#include "expressions/path_sections.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom in_atom("in");
const Atom out_atom("out");
const Atom base_atom("base");
const Atom sm_atom("sm");
const Atom vm_loop_atom("vm_loop");
const Atom substitution_atom("path_substitution");
const Atom enumerate_atom("enumerate");
const Atom startable_atom("startable");
const Atom time_atom("time");
const Atom on_reset_atom("on_reset");
const Atom bad_role_atom("bad_role");

// instance(submodel, Node, xrefs(model(Instances, Children), InRefs, OutRefs), Name, Units-Dims)
Term node_of(const Term& level) { return level.deref().arg(1); }
Term xrefs_of(const Term& level) { return level.deref().arg(2).deref(); }
Term children_of(const Term& level) { return xrefs_of(level).arg(0).deref().arg(1); }
Term in_refs_of(const Term& level) { return xrefs_of(level).arg(1); }

// The accessors above read arguments unchecked, so a term has to pass this test before it reaches
// them. The units argument is not covered; levels_to_path checks it for itself.
bool is_level(const Term& t) {
    const Term d = t.deref();
    return d.is_compound(Atom("instance"), 5) && d.arg(2).deref().is_compound(Atom("xrefs"), 3) &&
           d.arg(2).deref().arg(0).deref().is_compound(Atom("model"), 2);
}

// The node stands in when it has no caption, so the error names something either way.
[[noreturn]] void raise_bad_role(const Term& level) {
    Term caption = Term::var();
    if (!caption_for(node_of(level), caption)) caption = node_of(level).deref();
    raise_exception(Term::compound(bad_role_atom, {caption.deref()}));
}

std::optional<std::vector<Term>> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) return std::nullopt;
    return out;
}

// One swap and its waits for one reference, the head of Enclosing being
// the association.
bool in_swap(const std::vector<Term>& enclosing, const Term& ref, Term& swap, Term& waits) {
    const std::optional<Branch> branch = make_branch(enclosing, ref.arg(0));
    if (!branch) return false;
    // top goes into both levels_to_path calls, so the two paths start from one pointer at the
    // common level.
    const Term top = Term::var(), base_side = Term::var(), association_side = Term::var();
    if (!levels_to_path(branch->down, base_side, top, Term::var())) return false;
    if (!levels_to_path(branch->up, association_side, top, Term::var())) return false;
    // This fills the third argument of the reference itself, so other holders of the same base/3
    // term see the base pointers too.
    if (!get_base_ptrs(base_side, Term::var(), ref.arg(2))) return false;
    waits = Term::var();
    if (!wait_for_submodels(base_side, waits)) return false;
    swap = Term::compound(substitution_atom, {base_side, association_side, ref.arg(1)});
    return true;
}

// One swap for one reference, the head of Enclosing being a base: the
// association's loop entry learns the base sides of all its in-swaps, and
// the association's reference back to this base gets the base pointers.
bool out_swap(const std::vector<Term>& enclosing, const Term& ref, Term& swap) {
    const std::optional<Branch> branch = make_branch(enclosing, ref.arg(0));
    // down must not be empty, since its front is taken as the association further on.
    if (!branch || branch->down.empty()) return false;
    const Term top = Term::var(), base_side = Term::var(), association_side = Term::var();
    if (!levels_to_path(branch->up, base_side, top, Term::var())) return false;
    if (!levels_to_path(branch->down, association_side, top, Term::var())) return false;
    const Term head = association_side.deref().is_cons() ? association_side.deref().arg(0).deref() : Term();
    // The association's innermost entry has to be a vm_loop section, because the third argument of
    // the loop is the slot that receives the base sides.
    if (!head.is_compound(sm_atom, 4) || !head.arg(3).deref().is_compound(vm_loop_atom, 4)) return false;
    const Term base_sides_slot = head.arg(3).deref().arg(2);

    // Rebuilds the enclosing chain as seen from the association. With enclosing [B, M, R], up [B]
    // and down [A], the result is [A, M, R]: up.size() is the index of the common level, from
    // which both chains are the same.
    std::vector<Term> association_enclosing = branch->down;
    association_enclosing.insert(association_enclosing.end(), enclosing.begin() + branch->up.size(), enclosing.end());
    const Term other_in = in_refs_of(branch->down.front());
    const Term in_swaps = Term::var();
    // The nested call takes the in branch, with the association now at the head of the chain. Its
    // waits are dropped, as an out reference reports none.
    if (!get_swaps_and_waits(Term::list(association_enclosing), other_in, Term(in_atom), in_swaps, Term::var()))
        return false;
    const auto swaps = items(in_swaps);
    if (!swaps) return false;
    std::vector<Term> base_sides;
    for (const Term& s : *swaps) {
        const Term side = Term::var();
        // The in-swaps come with fresh sections, so each association side is unified with this
        // path before its base side is taken. The base sides then share the variables of this path
        // instead of those of a separate copy.
        if (!get_base_side(association_side, s, side)) return false;
        base_sides.push_back(side);
    }
    if (!unify(base_sides_slot, Term::list(base_sides))) return false;

    const auto back_refs = items(other_in);
    if (!back_refs) return false;
    const Term self = node_of(enclosing.front());
    for (const Term& back : *back_refs) {
        const Term b = back.deref();
        // Both node and link must match, so that a reference to the same base through another link
        // is passed over. The first match ends the search, and with none the swap fails.
        if (!b.is_compound(base_atom, 3) || !identical(b.arg(0), self) || !identical(b.arg(1), ref.arg(1))) continue;
        if (!get_base_ptrs(base_side, Term::var(), b.arg(2))) return false;
        swap = Term::compound(substitution_atom, {base_side, association_side, ref.arg(1)});
        return true;
    }
    return false;
}

}  // namespace

bool get_swaps_and_waits(const Term& enclosing, const Term& refs, const Term& direction, const Term& swaps,
                         const Term& waits) {
    const auto levels = items(enclosing);
    if (!levels || levels->empty()) return false;
    for (const Term& l : *levels)
        if (!is_level(l)) return false;
    // An unset list raises an error, whereas a bound term that is not a proper list just fails
    // below.
    if (refs.deref().is_var()) raise_bad_role(levels->front());
    const auto references = items(refs);
    if (!references) return false;
    const Term dir = direction.deref();
    if (!dir.is_atom(in_atom) && !dir.is_atom(out_atom)) return false;

    // One scope covers all the references: if the third fails, the bindings made for the first two
    // go as well.
    TrailScope undo;
    std::vector<Term> made_swaps, made_waits;
    for (const Term& r : *references) {
        const Term ref = r.deref();
        if (!ref.is_compound(base_atom, 3)) return false;
        Term swap;
        if (dir.is_atom(in_atom)) {
            Term w;
            if (!in_swap(*levels, ref, swap, w)) return false;
            const auto ws = items(w);
            if (!ws) return false;
            made_waits.insert(made_waits.end(), ws->begin(), ws->end());
        } else if (!out_swap(*levels, ref, swap)) {
            return false;
        }
        made_swaps.push_back(swap);
    }
    // In the out direction made_waits is still empty here, so waits becomes [].
    if (!unify(swaps, Term::list(made_swaps)) || !unify(waits, Term::list(made_waits))) return false;
    undo.keep();
    return true;
}

std::optional<Branch> make_branch(const std::vector<Term>& enclosing, const Term& target) {
    std::optional<Branch> found;
    const Term container = Term::var(), chain = Term::var();
    // Returning true ends the search, false asks for the next container. With enclosing [A, M, R]
    // and a target B inside P inside M, P is not in the list and is passed over; M matches at i =
    // 1, giving up [A] and down [B, P].
    contains(container, target, chain, [&] {
        if (identical(container, target)) return false;  // the target itself, not a container
        // Starting at 1 keeps the head strictly below the common level, so up holds at least the
        // head.
        for (std::size_t i = 1; i < enclosing.size(); ++i) {
            if (!identical(node_of(enclosing[i]), container)) continue;
            const auto nodes = items(chain);
            if (!nodes) return true;
            // If the chain has no matching instances, found stays empty and the search still ends,
            // without trying a higher container.
            const auto down = nodes_to_levels(*nodes, children_of(enclosing[i]));
            if (down) found = Branch{std::vector<Term>(enclosing.begin(), enclosing.begin() + i), *down};
            return true;
        }
        return false;
    });
    return found;
}

// The outermost node is at the back, so it is looked up first and the rest of the chain among its
// children. Pushing the level after the recursion restores the innermost-first order. The first
// child with the right node decides: if the chain breaks off below it, its siblings are not tried.
std::optional<std::vector<Term>> nodes_to_levels(const std::vector<Term>& nodes, const Term& children) {
    if (nodes.empty()) return std::vector<Term>{};
    const auto kids = items(children);
    if (!kids) return std::nullopt;
    for (const Term& kid : *kids) {
        if (!is_level(kid) || !identical(node_of(kid), nodes.back())) continue;
        auto inner = nodes_to_levels(std::vector<Term>(nodes.begin(), nodes.end() - 1), children_of(kid));
        if (!inner) return std::nullopt;
        inner->push_back(kid.deref());
        return inner;
    }
    return std::nullopt;
}

// Each section's outer pointer is handed on as the inner pointer of the next level out. For three
// levels the pointers run pointer, v1, v2, top_pointer, with v1 and v2 fresh.
bool levels_to_path(const std::vector<Term>& levels, const Term& path, const Term& top_pointer, const Term& pointer) {
    TrailScope undo;
    std::vector<Term> entries;
    Term inner_pointer = pointer;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Term level = levels[i].deref();
        if (!is_level(level) || !level.arg(4).deref().is_compound(atoms::minus, 2)) return false;
        const Term outer = i + 1 == levels.size() ? top_pointer : Term::var();
        const Term section = Term::var();
        if (!path_section_for(level.arg(1), level.arg(3), level.arg(4).deref().arg(1), section, outer, inner_pointer))
            return false;
        const auto section_entries = items(section);
        if (!section_entries) return false;
        entries.insert(entries.end(), section_entries->begin(), section_entries->end());
        inner_pointer = outer;
    }
    // With no levels the loop never links the two ends, so they are made one pointer here and the
    // path is [].
    if (levels.empty() && !unify(pointer, top_pointer)) return false;
    if (!unify(path, Term::list(entries))) return false;
    undo.keep();
    return true;
}

bool get_base_side(const Term& path, const Term& swap, const Term& base_side) {
    const Term s = swap.deref();
    if (!s.is_compound(substitution_atom, 3)) return false;
    TrailScope undo;
    Term a = path.deref(), b = s.arg(1).deref();
    // Entries are unified from the innermost outwards until either list ends, so an empty path
    // agrees with every swap. A mismatch also undoes the entries already unified.
    while (a.is_cons() && b.is_cons()) {
        if (!unify(a.arg(0), b.arg(0))) return false;
        a = a.arg(1).deref();
        b = b.arg(1).deref();
    }
    if (!unify(base_side, s.arg(0))) return false;
    undo.keep();
    return true;
}

// A wait that is still unbound matches neither form and fails, so it is not bound to one by
// accident.
bool convert_base_specs(const Term& wait, const Term& prerequisite) {
    const Term w = wait.deref();
    if (w.is_compound(enumerate_atom, 1))
        return unify(prerequisite, Term::compound(startable_atom, {w.arg(0)}));
    if (w.is_atom(time_atom)) return unify(prerequisite, Term(on_reset_atom));
    return false;
}

}  // namespace eng
