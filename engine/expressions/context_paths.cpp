/*
 * Answers questions about context paths by walking their cells and unifying what is found with the
 * caller's terms, so an output may come in open or partly filled. Where bindings could be made
 * before success is certain, a TrailScope takes them back unless keep() is reached. get_model and
 * get_model_and_loops search the same kind of submodel tails, the first within one path, the
 * second to find where two paths join. add_extra_dependencies chains the last relations:
 * has_extras yields the entries, sorting makes them distinct and wait_for_submodels turns them
 * into prerequisites.
 */
#include "expressions/context_paths.h"

#include <algorithm>
#include <cstddef>

#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom sm_name("sm");
const Atom set_name("set");
const Atom loop_name("loop");
const Atom cond_section("cond_section");
const Atom vm_loop("vm_loop");
const Atom fm_loop("fm_loop");
const Atom start_only("start_only");
const Atom vm_retrieve("vm_retrieve");
const Atom nbrs("nbrs");
const Atom this_("this");
const Atom var_("var");
const Atom none("none");
const Atom outside("outside");
const Atom pra_bound("pra_bound");
const Atom al_action("al_action");
const Atom enumerate("enumerate");

bool is_dimension(const Term& entry) {
    return entry.is_compound(set_name, 2) && entry.arg(1).is_compound(loop_name, 2);
}

// Takes off one outside/1 at most: outside(outside(s)) gives outside(s).
Term unwrapped(const Term& submodel) {
    const Term s = submodel.deref();
    return s.is_compound(outside, 1) ? s.arg(0) : s;
}

// The next element of a list being read or built: the head of a cell, or a
// fresh element when the list is open there.
std::optional<Term> next_of(Term& list) {
    // The caller's variable is the cursor and moves past the element returned. Extending an open
    // list binds the caller's own term, so make_inds_for calls this under its TrailScope.
    list = list.deref();
    if (list.is_var()) {
        const Term head = Term::var(), tail = Term::var();
        bind(list, Term::cons(head, tail));
        list = tail;
        return head;
    }
    if (!list.is_cons()) return std::nullopt;
    Term head = list.arg(0);
    list = list.arg(1);
    return head;
}

// The sm/4 entries of a path, innermost first.
std::vector<Term> submodel_entries(const std::vector<Term>& path) {
    std::vector<Term> out;
    for (const Term& e : path)
        if (is_submodel_entry(e)) out.push_back(e);
    return out;
}

// The tails of a path that begin with an sm/4 entry, longest first.
std::vector<Term> submodel_tails(const Term& path) {
    std::vector<Term> out;
    // Each result is the path's own cell, so unifying with it binds variables of the path. The
    // walk ends at the first term that is no cell, so an open end is accepted.
    for (Term p = path.deref(); p.is_cons(); p = p.arg(1).deref())
        if (is_submodel_entry(p.arg(0))) out.push_back(p);
    return out;
}

}  // namespace

std::optional<std::vector<Term>> entries_of(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) return std::nullopt;
    return out;
}

bool is_submodel_entry(const Term& entry, Atom kind, unsigned arity) {
    return entry.is_compound(sm_name, 4) && entry.arg(3).is_compound(kind, arity);
}

bool is_submodel_entry(const Term& entry) { return entry.is_compound(sm_name, 4); }

bool loops(const Term& entry) {
    if (is_dimension(entry)) return true;
    if (entry.is_compound(cond_section, 1)) return true;
    if (entry.is_cons()) return is_submodel_entry(entry.arg(0));
    // The kind may be read only after this test, since arg(3) is there just for sm/4 entries.
    if (!is_submodel_entry(entry)) return false;
    const Term& kind = entry.arg(3);
    if (kind.is_compound(vm_loop, 4)) return !kind.arg(0).is_atom(start_only);
    return kind.is_compound(vm_retrieve, 3) || kind.is_atom(nbrs);
}

bool pointer_from(const Term& path, const Term& pointer) {
    const Term p = path.deref();
    if (p.is_nil()) return unify(pointer, Term(this_));
    if (!p.is_cons() || !is_submodel_entry(p.arg(0))) return false;
    return unify(pointer, p.arg(0).arg(2));
}

bool pointer_to(const Term& section, const Term& pointer) {
    if (section.is_nil()) return unify(pointer, Term(atoms::empty));
    std::optional<Term> outermost;
    // Entries run innermost first, so the last match is the outermost one; with no sm/4 entry the
    // relation fails.
    for (Term p = section.deref(); p.is_cons(); p = p.arg(1).deref())
        if (is_submodel_entry(p.arg(0))) outermost = p.arg(0);
    return outermost && unify(pointer, outermost->arg(1));
}

bool make_inds_for(const Term& dims, const Term& index_types, const Term& loops_out, const Term& indices) {
    const auto sizes = entries_of(dims);
    if (!sizes) return false;
    TrailScope undo;
    Term types = index_types, inds = indices;
    std::vector<Term> entries;  // first dimension first
    for (const Term& size : *sizes) {
        // A type and an index are taken for a var size too, though unused there, to keep the three
        // lists in step.
        const auto type = next_of(types);
        const auto index = next_of(inds);
        if (!type || !index) return false;
        if (size.is_atom(var_))
            entries.push_back(Term::compound(sm_name, {Term::var(), Term::var(), Term::var(),
                                                      Term::compound(vm_loop, {Term::var(), Term::var(), Term::var(),
                                                                               Term::var()})}));
        else
            entries.push_back(
                Term::compound(set_name, {*index, Term::compound(loop_name, {size, *type})}));
    }
    const Term nil(atoms::nil);
    // A list still open is closed here at the number of sizes; one with elements left over fails.
    if (!unify(types, nil) || !unify(inds, nil)) return false;
    // Sizes come outermost first but paths innermost first: sizes [3, 4] with indices [I, J] give
    // [set(J, loop(4, _)), set(I, loop(3, _))].
    std::vector<Term> innermost_first(entries.rbegin(), entries.rend());
    if (!unify(loops_out, Term::list(innermost_first))) return false;
    undo.keep();
    return true;
}

bool get_dims_from_loops(const Term& path, const Term& dims, const Term& indices) {
    const auto entries = entries_of(path);
    if (!entries) return false;
    std::vector<Term> sizes, inds;
    for (auto it = entries->rbegin(); it != entries->rend(); ++it) {
        const Term e = it->deref();
        if (is_dimension(e)) {
            sizes.push_back(e.arg(1).arg(0));
            inds.push_back(e.arg(0));
        } else if (loops(e)) {
            // The placeholders keep both lists the same length: a set(J, loop(4, T)) inside a
            // population loop gives sizes [var, 4] and indices [none, J].
            sizes.emplace_back(var_);
            inds.emplace_back(none);
        }
    }
    TrailScope undo;
    if (!unify(dims, Term::list(sizes)) || !unify(indices, Term::list(inds))) return false;
    undo.keep();
    return true;
}

bool get_model(const Term& path, const Term& chain) {
    // When Chain is already partly bound, the longest tail may not fit, and the next shorter one
    // is tried.
    for (const Term& tail : submodel_tails(path))
        if (unify(chain, tail)) return true;
    return unify(chain, Term(atoms::nil));
}

bool get_model_and_loops(const Term& context, const Term& path, const Term& loops_out, const Term& chain) {
    const auto entries = entries_of(context);
    if (!entries) return false;
    TrailScope undo;
    const std::vector<Term> reference_tails = submodel_tails(path);
    // The split: entries before `split` are the loops, the rest the chain.
    std::size_t split = 0;
    Term found_chain(atoms::nil);
    // For the context [set(I, loop(3, T)), sm(a, O, P, K)] and the path [sm(a, O, P, K)], the
    // first tail begins with a set entry and matches nothing, so split becomes 1; the second
    // matches and is the chain. With no match at all split reaches the length, and the whole
    // context counts as loops.
    for (Term tail = context.deref(); tail.is_cons(); tail = tail.arg(1).deref(), ++split) {
        // The bindings of a successful match stay, so both paths share the chain's pointers and
        // phases; a later failure undoes them through the outer scope.
        const auto joined = std::find_if(reference_tails.begin(), reference_tails.end(),
                                         [&](const Term& r) { return unify(tail, r); });
        if (joined != reference_tails.end()) {
            found_chain = tail;
            break;
        }
    }
    std::vector<Term> front(entries->begin(), entries->begin() + static_cast<std::ptrdiff_t>(split));
    // Works on the copied front, so the caller's context keeps its outside(S) entry. The search
    // stops after one replacement, and further out entries keep theirs.
    for (Term& e : front) {
        const Term d = e.deref();
        if (is_submodel_entry(d) && d.arg(0).is_compound(outside, 1)) {
            e = Term::compound(sm_name, {d.arg(0).arg(0), d.arg(1), d.arg(2), d.arg(3)});
            break;
        }
    }
    if (!unify(loops_out, Term::list(front)) || !unify(chain, found_chain)) return false;
    undo.keep();
    return true;
}

bool has_extras(const Term& context, const Term& base, const Term& entry, Cont k) {
    const auto entries = entries_of(context);
    const auto base_entries = entries_of(base);
    if (!entries || !base_entries) return false;
    for (const Term& e : submodel_entries(*entries)) {
        bool matched = false;
        for (const Term& b : *base_entries) {
            // This scope is never kept: the match is only a test and must not bind the context to
            // the base.
            TrailScope undo;
            if (unify(e, b)) {
                matched = true;
                break;
            }
        }
        if (!matched && offer([&] { return unify(entry, e); }, k)) return true;
    }
    return false;
}

bool wait_for_submodels(const Term& entries, const Term& prereqs) {
    const auto list = entries_of(entries);
    if (!list) return false;
    std::vector<Term> waits;
    for (const Term& raw : *list) {
        const Term e = raw.deref();
        std::optional<Term> submodel;
        // The mode is not looked at, so a start_only entry gives a prerequisite as well.
        if (is_submodel_entry(e, vm_loop, 4)) {
            submodel = e.arg(0);
        } else if (is_dimension(e) && e.arg(1).arg(0).is_compound(pra_bound, 2)) {
            submodel = e.arg(1).arg(0).arg(1);
        } else if (is_submodel_entry(e, fm_loop, 4)) {
            // An al_action whose first argument is still unbound gives no prerequisite.
            const Term& action = e.arg(3).arg(2);
            if (action.is_compound(al_action, 2) && !action.arg(0).is_var()) submodel = e.arg(0);
        }
        if (submodel) waits.push_back(Term::compound(enumerate, {unwrapped(*submodel)}));
    }
    return unify(prereqs, Term::list(waits));
}

bool add_extra_dependencies(const Term& context, const Term& base, const Term& prereqs0, const Term& prereqs) {
    std::vector<Term> extras;
    const Term e = Term::var();
    // Returning false asks has_extras for its next answer, so the search runs to the end. The
    // entry is dereferenced at once because e loses its binding before the next answer.
    has_extras(context, base, e, [&] {
        extras.push_back(e.deref());
        return false;
    });
    sort_terms(extras, true);
    const Term waits = Term::var();
    if (!wait_for_submodels(Term::list(extras), waits)) return false;
    std::vector<Term> all;
    list_to_vector(waits, all);
    // Prereqs0 becomes the tail of the new list; with no waits the result is Prereqs0 itself.
    return unify(prereqs, Term::list(all, prereqs0));
}

}  // namespace eng
