/*
 * Joins and splits atoms by their text, and merges, filters and cuts lists of terms. append_atoms
 * works out whichever of its three arguments is missing, and its list form folds that step from
 * the last element to the first. The list forms of merge_lists and split_lists fold their two-list
 * steps the same way. Trial bindings sit inside a TrailScope and last only where keep is called.
 */
#include "support/atom_helpers.h"

#include <vector>

#include "terms/error.h"
#include "text/name_conversion.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {
namespace {

[[noreturn]] void raise_free_args() { raise_exception(Term::atom("append_atoms called with more than one free arg")); }

// The scope is never kept, so the trial leaves both terms as they were.
bool unifiable(const Term& a, const Term& b) {
    TrailScope scope;
    return unify(a, b);
}

// The elements of a list that ends in [] or in an unbound tail; the tail is
// closed with [] when `close_open_tail`.  False for any other tail.
bool list_items(const Term& list, std::vector<Term>& items, bool close_open_tail) {
    // The elements before a bad or open tail are in items even when the result is false;
    // merge_lists depends on that for its second list.
    const Term* cell = &list.deref();
    while (cell->is_cons()) {
        items.push_back(cell->arg(0));
        cell = &cell->arg(1).deref();
    }
    if (cell->is_nil()) return true;
    if (!cell->is_var() || !close_open_tail) return false;
    bind(*cell, Term(atoms::nil));
    return true;
}

}  // namespace

std::optional<std::string> atomic_text(const Term& t) {
    const Term& d = t.deref();
    if (d.is_atom()) return d.as_atom().text();
    if (d.is_number()) return term_text(d, WriteOptions{});
    return std::nullopt;
}

// The known texts choose the direction. With b = bc and c = abc the suffix matches and a is
// unified with the term for "a"; with all three known this also serves as the check. Fewer than
// two known texts raise the exception.
bool append_atoms(const Term& a, const Term& b, const Term& c) {
    const auto ta = atomic_text(a), tb = atomic_text(b), tc = atomic_text(c);
    if (tb && tc) {
        // The size test comes first because the subtraction after it is unsigned and would wrap.
        if (tb->size() > tc->size() || tc->compare(tc->size() - tb->size(), tb->size(), *tb) != 0) return false;
        return unify(a, name_to_term(std::string_view(*tc).substr(0, tc->size() - tb->size())));
    }
    if (ta && tc) {
        if (ta->size() > tc->size() || tc->compare(0, ta->size(), *ta) != 0) return false;
        return unify(b, name_to_term(std::string_view(*tc).substr(ta->size())));
    }
    if (ta && tb) return unify(c, name_to_term(*ta + *tb));
    raise_free_args();
}

std::optional<Term> append_atoms(const Term& parts) {
    std::vector<Term> items;
    if (!list_items(parts, items, true)) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].is_var()) continue;
        const std::vector<Term> rest(items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
        raise_exception(
            Term::list({Term::atom("Very bad! Tried to conc-atom-ate list including free variable"), Term::list(rest)}));
    }
    Term joined(atoms::empty);
    // Joining from the back keeps the second argument known: [a,b,c] goes through c and bc to abc.
    // An element without text, such as a compound, makes append_atoms raise.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Term next = Term::var();
        append_atoms(*it, joined, next);
        joined = next.deref();
    }
    return joined;
}

bool merge_lists(const Term& list1, const Term& list2, const Term& result) {
    TrailScope scope;
    std::vector<Term> fresh;
    if (!list_items(list1, fresh, true)) return false;
    // Built from the back: each element is looked for among the elements
    // already in front of List2 and List2's own.
    std::vector<Term> merged;  // the added elements, last first
    std::vector<Term> tail;
    // The result is ignored on purpose: an open tail stays open, and the elements before it still
    // take part in the comparison.
    list_items(list2, tail, false);
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        bool found = false;
        // Matching is by unification, so an unbound element is bound to the first one it meets and
        // counts as found.
        for (auto m = merged.rbegin(); m != merged.rend() && !found; ++m) found = unify(*it, *m);
        for (auto t = tail.begin(); t != tail.end() && !found; ++t) found = unify(*it, *t);
        if (!found) merged.push_back(*it);
    }
    Term out = list2;
    // The added elements are stored last first, so putting them in front one by one restores their
    // order: [a,b] merged into [b,c] gives [a,b,c].
    for (const Term& item : merged) out = Term::cons(item, out);
    // Returning without keep undoes the matches made above and the closing of an open list1.
    if (!unify(result, out)) return false;
    scope.keep();
    return true;
}

std::optional<Term> merge_lists(const Term& lists) {
    std::vector<Term> items;
    if (!list_items(lists, items, true)) return std::nullopt;
    Term merged(atoms::nil);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Term next = Term::var();
        if (!merge_lists(*it, merged, next)) return std::nullopt;
        merged = next.deref();
    }
    return merged;
}

// What remains is sorted and loses its duplicates even when nothing is removed: deleting b from
// [c,a,c] gives [a,c]. An unbound item unifies with any element and is dropped.
std::optional<Term> delall(const Term& list, const Term& element) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return std::nullopt;
    std::vector<Term> kept;
    for (const Term& item : items)
        if (!unifiable(item, element)) kept.push_back(item);
    sort_terms(kept, true);
    return Term::list(kept);
}

std::optional<Term> split_lists(const Term& remove, const Term& list) {
    std::vector<Term> removed;
    if (!list_to_vector(remove, removed)) return std::nullopt;
    // With nothing to remove the list comes back as it was, unsorted; one removal is enough to
    // have delall sort it.
    std::optional<Term> out = list;
    for (auto it = removed.rbegin(); it != removed.rend() && out; ++it) out = delall(*out, *it);
    return out;
}

// Accepts only a list with an unbound tail and leaves that tail unbound: [a,b|T] gives [a,b], an
// unbound list gives [], and a closed list gives an empty result. The elements themselves are not
// examined.
std::optional<Term> get_ground_part(const Term& list) {
    std::vector<Term> front;
    const Term* cell = &list.deref();
    while (cell->is_cons()) {
        front.push_back(cell->arg(0));
        cell = &cell->arg(1).deref();
    }
    if (!cell->is_var()) return std::nullopt;
    return Term::list(front);
}

}  // namespace eng
