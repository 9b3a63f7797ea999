/*
 * Keeps the tree of model nodes as placement facts that pair a container with a child. Questions
 * go to the store as queries, while creating, placing and removing go through the change log, so
 * that they can be undone. A new node is first named and declared, then placed, and the name bound
 * by the first step is what the second one uses. Operations that may bind a caller's variable hold
 * a trail scope and keep the bindings on success.
 */
#include "containment.h"

#include <unordered_set>

#include "change_log.h"
#include "support/answer_sets.h"
#include "terms/unify.h"
#include "fresh_identifiers.h"
#include "database.h"
#include "identifiers.h"
#include "vocabulary_terms.h"

namespace eng {

using namespace vocabulary;

namespace {

const Atom node_prefix("node"), first_node("node00000");

// The container comes first in the fact, the reverse of the argument order of `is_part_of` and its
// relatives.
Term placement(const Term& container, const Term& child) { return fact(names::subsystem, {container, child}); }

// Any container will do. Given an unbound node, this asks whether the store holds a placement at
// all.
bool placed(const Term& node) { return holds(placement(Term::var(), node)); }

}  // namespace

bool is_part_of(const Term& child, const Term& container, Cont k) {
    return query_model(placement(container, child), k);
}

bool is_part_of(const Term& child, const Term& container) {
    return is_part_of(child, container, [] { return true; });
}

bool has_part(const Term& container, const Term& child, Cont k) { return is_part_of(child, container, k); }

bool has_part(const Term& container, const Term& child) { return is_part_of(child, container); }

std::optional<Atom> container_of(Atom node) { return structure::container(node); }

bool is_root(const Term& x) { return x.is_atom(names::root); }

bool is_toplevel(const Term& node, Cont k) { return is_part_of(node, Term(names::root), k); }

bool is_toplevel(const Term& node) { return is_toplevel(node, [] { return true; }); }

bool is_new_model_class(const Term& node) {
    TrailScope scope;
    if (node.is_var()) {
        std::optional<Term> name;
        // With nothing placed yet, numbering starts at node00000 unless that name is withheld.
        // Otherwise a name is sought that no placement uses as its child. A node that arrives
        // bound skips this and keeps its own name.
        if (!placed(Term::var()) && !identifier_withheld(first_node)) {
            name = Term(first_node);
        } else {
            name = fresh_store_identifier(node_prefix, [](const Term& offer) { return !placed(offer); });
        }
        if (!name || !unify(node, *name)) return false;
    }
    if (!assert_model(fact(names::is_node, {node}))) return false;
    scope.keep();
    return true;
}

bool is_also_part_of(const Term& child, const Term& container) {
    return assert_model(placement(container, child));
}

bool is_no_longer_part_of(const Term& child, const Term& container) {
    TrailScope scope;
    // Unbound arguments come back bound to the placement removed. Success does not prove there was
    // one, since removing an absent placement also succeeds.
    if (!retract_model(placement(container, child))) return false;
    scope.keep();
    return true;
}

bool is_model_class(const Term& node) {
    // Accepted up front because the walk below tests containers, never the starting node itself.
    if (is_root(node)) return true;
    auto at = atom_of(node);
    if (!at) return false;
    // Tree data loaded without the vocabulary may hold a cycle; a walk
    // that comes back to where it was is outside the tree.
    std::unordered_set<uint32_t> passed;
    for (Atom x = *at; passed.insert(x.index()).second;) {
        auto q = container_of(x);
        if (!q) return false;
        if (*q == names::root) return true;
        if (!arc_number(*q)) {
            x = *q;
            continue;
        }
        // The container is an arc, so the walk goes on from the node in the first place of its
        // connection. If b lies in arc f, f connects a with c, and a lies in root, the steps are
        // b, f, a, root, and the answer is true.
        const Term to = Term::var();
        auto to_node = first_atom(fact(names::connection, {to, Term::var(), Term(*q)}), to);
        if (!to_node) return false;
        x = *to_node;
    }
    return false;
}

bool is_new_part_of(const Term& child, const Term& container) {
    TrailScope scope;
    if (!is_new_model_class(child) || !is_also_part_of(child, container)) return false;
    scope.keep();
    return true;
}

namespace {

// All the answers of one side of the placement query, collected in answer
// order for the bound other side; fails rather than give [].
bool collect(const Term& wanted, const Term& given, const Term& container, const Term& child, const Term& list) {
    TrailScope scope;
    const Term found = mybagof(wanted, given, [&](Cont k) { return is_part_of(child, container, k); });
    // The list is unified whole, so one supplied by the caller must match in length and order: if
    // the answers are a then b, [b, a] fails.
    if (found.is_nil() || !unify(list, found)) return false;
    scope.keep();
    return true;
}

}  // namespace

bool has_parts(const Term& container, const Term& parts) {
    const Term child = Term::var();
    return collect(child, container, container, child, parts);
}

bool have_part(const Term& containers, const Term& child) {
    const Term container = Term::var();
    return collect(container, child, container, child, containers);
}

// Withdraws the declaration; the placement is a separate fact, removed by `is_no_longer_part_of`.
bool is_no_longer_model_class(const Term& node) { return retract_model(fact(names::is_node, {node})); }

}  // namespace eng
