/*
 * Moves or copies the ties of one arc to another: its type and attributes, its places in the
 * follows relation, and the `references` entries that name it. Ties and properties are first read
 * into vectors and changed afterwards, so no enumeration runs over records being altered. The
 * functions on equivalences ignore the answers of the vocabulary words and return true, while
 * copy_local_attributes stops at the first refusal and takes back what it wrote.
 */
#include "editing/section_handover.h"

#include <vector>

#include "editing/edit_scope.h"
#include "model/graphics_vocabulary.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

using vocabulary::names::of;

const Atom relation_a("relation"), references_a("references"), local_a("local"), ancestor_a("ancestor");

struct Pair {
    Term key, value;
};

// Every Key of Value an enumerating word gives for the element, copied out
// so that the bindings can go.
template <class Word>
std::vector<Pair> properties_of(const Term& element, Word&& word) {
    std::vector<Pair> found;
    const Term key = Term::var(), value = Term::var();
    word(element, Term::compound(of, {key, value}), [&] {
        found.push_back({copy_term(key), copy_term(value)});
        return false;
    });
    return found;
}

// The predecessors of an arc (at most one), or its successors, as they
// stand before any of them is changed.
std::vector<Term> predecessors(const Term& arc) {
    std::vector<Term> found;
    const Term prev = Term::var();
    // follows(A, B) says that A comes after B, so the unknown stands second here and first in
    // successors.
    follows(arc, prev, [&] {
        found.push_back(prev.deref());
        return false;
    });
    return found;
}

std::vector<Term> successors(const Term& arc) {
    std::vector<Term> found;
    const Term next = Term::var();
    follows(next, arc, [&] {
        found.push_back(next.deref());
        return false;
    });
    return found;
}

// An entry that names Old: local(Old) or ancestor(Old).
bool names_arc(const Term& entry, const Term& old_arc) {
    const Term& e = entry.deref();
    // Compared with identical and not by unification, so an entry with an unbound argument is
    // neither bound nor taken for the old arc.
    return (e.is_compound(local_a, 1) || e.is_compound(ancestor_a, 1)) && identical(e.arg(0), old_arc);
}

}  // namespace

bool copy_local_attributes(const Term& old_arc, const Term& new_arc) {
    const Term type = Term::var();
    if (!has_type(old_arc, type)) return false;
    const Term old_type = type.deref();
    const std::vector<Pair> attributes =
        properties_of(old_arc, [](const Term& a, const Term& p, Cont k) { return has_attribute(a, p, k); });
    const std::vector<Pair> graphics = properties_of(
        old_arc, [](const Term& a, const Term& p, Cont k) { return has_graphical_attribute(a, p, k); });
    return as_one_edit([&] {
        if (!has_new_type(new_arc, old_type)) return false;
        for (const Pair& p : attributes)
            if (!has_new_attribute(new_arc, Term::compound(of, {p.key, p.value}))) return false;
        for (const Pair& p : graphics)
            if (!has_new_graphical_attribute(new_arc, Term::compound(of, {p.key, p.value}))) return false;
        return true;
    });
}

bool switch_start_equivalences(const Term& old_arc, const Term& new_arc) {
    for (const Term& prev : predecessors(old_arc)) {
        // Only the tie between old_arc and prev is cut; other arcs that follow prev keep theirs.
        no_longer_follows(old_arc, prev);
        now_follows(new_arc, prev);
    }
    return true;
}

bool switch_finish_equivalences(const Term& old_arc, const Term& new_arc) {
    for (const Term& next : successors(old_arc)) {
        // The old tie goes first because an arc has at most one predecessor. If n1 and n2 both
        // follow old_arc, both follow new_arc in the end.
        no_longer_follows(next, old_arc);
        now_follows(next, new_arc);
    }
    return true;
}

bool copy_start_equivalences(const Term& old_arc, const Term& new_arc) {
    for (const Term& prev : predecessors(old_arc)) now_follows(new_arc, prev);
    return true;
}

bool kill_equivalences(const Term& arc) {
    for (const Term& prev : predecessors(arc)) no_longer_follows(arc, prev);
    // Read after the loop above has run, so a tie of the arc to itself is already gone and is not
    // struck twice.
    for (const Term& next : successors(arc)) no_longer_follows(next, arc);
    return true;
}

bool change_references(const Term& node, const Term& old_arc, const Term& new_arc) {
    if (!has_type(new_arc, Term(relation_a))) return true;
    const Term refs = Term::var();
    if (!has_model_refinement(node, Term::compound(of, {Term(references_a), refs}))) return true;
    const Term swapped = Term::var();
    swap_all_refs(refs, old_arc, new_arc, swapped);
    // When no entry named old_arc the list is unchanged, and skipping the store keeps an empty
    // change out of the log.
    if (!identical(swapped, refs))
        has_changed_model_refinement(node, Term::compound(of, {Term(references_a), swapped.deref()}));
    return true;
}

bool swap_all_refs(const Term& refs, const Term& old_arc, const Term& new_arc, const Term& result) {
    std::vector<Term> entries;
    const Term* rest = &refs.deref();
    // With old_arc a and new_arc c, [local(a), local(b), ancestor(a)] becomes [local(c), local(b),
    // ancestor(c)]. The walk stops at the first tail that is no list cell, be it [] or an unbound
    // variable, and that tail closes the result.
    for (; rest->is_cons(); rest = &rest->arg(1).deref()) {
        const Term& entry = rest->arg(0).deref();
        entries.push_back(names_arc(entry, old_arc) ? Term::compound(entry.name(), {new_arc}) : entry);
    }
    return unify(result, Term::list(entries, *rest));
}

}  // namespace eng
