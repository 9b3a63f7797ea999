/*
 * Walks influences between components, looking through ghosts and through the function nodes that
 * stand for their hosts. steps_from finds the single steps from one appearance, value_propagates
 * offers them for the base and each ghost, and multi_prop and follow_seln_infs build on it, the
 * one by repeated steps, the other from the lit components. Answers go to a continuation: true
 * from it ends the search, false asks for the next.
 */
#include "interaction/value_propagation.h"

#include <vector>

#include "interaction/deletion_marking.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom in_a("in"), out_a("out"), none_a("none"), any_a("any"), influence_a("influence"), function_a("function"),
    line_a("line"), has_function_a("has_function");

// Each answer of a relation for one variable, copied out, in order.
template <class Relation>
std::vector<Term> answers(const Term& var, Relation&& relation) {
    // Returning false from the callback drives the relation through all its answers. Each is
    // copied because the variable is bound anew for the next one.
    std::vector<Term> found;
    relation([&] {
        found.push_back(copy_term(var));
        return false;
    });
    return found;
}

// The base first, then each of its ghosts.
std::vector<Term> appearances(const Term& element) {
    const Term base = Term::var();
    find_base(element, base);
    std::vector<Term> result{base.deref()};
    const Term ghost = Term::var();
    for (const Term& g : answers(ghost, [&](Cont k) { return find_ghosts(base, ghost, k); })) result.push_back(g);
    return result;
}

// An element without a host stands for itself, so callers get a component either way.
Term host_of(const Term& element) {
    const Term host = Term::var();
    return get_host(element, host) ? host.deref() : element.deref();
}

std::optional<Term> implicit_function_of(const Term& host) {
    const Term fn = Term::var();
    if (!implicit_function(host, fn)) return std::nullopt;
    return fn.deref();
}

bool is_influence(const Term& arc) { return find_type(arc, Term(influence_a)); }
bool is_function_node(const Term& node) { return find_type(node, Term(function_a)); }

struct Step {
    Term reached, link;
};

// The ways on from one appearance, in the store's order.
std::vector<Step> steps_from(Atom direction, const Term& appearance) {
    // Outward, an influence counts only if it ends at a function node, and that node's host is
    // what is reached. Inward there is no such test on the far end. The implicit function node
    // replaces the appearance outward only for a line, but inward for any element that has one.
    std::vector<Step> steps;
    const Term arc = Term::var(), other = Term::var();
    auto collect = [&](const Term& from, const Term& to, bool outward) {
        connects(arc, from, to, [&] {
            if (!is_influence(arc)) return false;
            if (outward && !is_function_node(other)) return false;
            steps.push_back({host_of(other), arc.deref()});
            return false;
        });
    };
    if (direction == out_a) {
        std::optional<Term> start;
        if (is_of_sort(appearance, Term(line_a))) start = implicit_function_of(appearance);
        collect(start.value_or(appearance), other, true);
    } else if (direction == in_a) {
        collect(other, implicit_function_of(appearance).value_or(appearance), false);
    }
    return steps;
}

}  // namespace

bool value_propagates(const Term& direction, const Term& element, const Term& reached, const Term& link, Cont k) {
    const Term& d = direction.deref();
    if (!d.is_atom()) return false;
    const Atom dir = d.as_atom();
    // An unknown direction fails here, before any appearance is looked up.
    if (dir != in_a && dir != out_a && dir != none_a) return false;
    for (const Term& appearance : appearances(element)) {
        if (dir == none_a) {
            if (offer([&] { return unify(reached, appearance); }, k)) return true;
            continue;
        }
        for (const Step& s : steps_from(dir, appearance))
            if (offer([&] { return unify(reached, s.reached) && unify(link, s.link); }, k)) return true;
    }
    return false;
}

// Element is offered even with Steps 0. If A influences B through link L, Steps 1 answers A, L, B:
// L as the section passed, B from the inner call with Steps 0. No visited set is kept, so a cycle
// is walked again until Steps, one lower at each level, runs out.
bool multi_prop(const Term& direction, const Term& element, const Term& reached, const Term& steps, Cont k) {
    if (offer([&] { return unify(reached, element); }, k)) return true;
    const Term& n = steps.deref();
    if (!n.is_int() || n.as_int() <= 0) return false;
    const Term fewer = Term::integer(n.as_int() - 1);
    const Term next = Term::var(), link = Term::var();
    // The ways on are gathered before any is offered, so the continuation and the recursion run
    // outside the search of the store.
    std::vector<Step> ways;
    value_propagates(direction, element, next, link, [&] {
        ways.push_back({copy_term(next), copy_term(link)});
        return false;
    });
    for (const Step& w : ways) {
        if (offer([&] { return unify(reached, w.link); }, k)) return true;
        if (multi_prop(direction, w.reached, reached, fewer, k)) return true;
    }
    return false;
}

bool follow_seln_infs(const Term& direction, const Term& element, Cont k) {
    const Term lit = Term::var();
    // The starting components are fixed before the first answer is offered, so a continuation that
    // changes highlights does not disturb this list.
    const std::vector<Term> marked = answers(lit, [&](Cont c) { return doomed(lit, c); });
    const bool any = direction.deref().is_atom(any_a);
    for (const Term& c : marked) {
        if (!is_of_sort(c, Term(has_function_a))) continue;
        if (any) {
            if (offer([&] { return unify(element, c); }, k)) return true;
            continue;
        }
        const Term reached = Term::var();
        const std::vector<Term> found =
            answers(reached, [&](Cont c2) { return value_propagates(direction, c, reached, Term::var(), c2); });
        for (const Term& r : found) {
            // Tested as each answer comes up, not against the list gathered above. A component
            // reached from two lit ones is offered twice.
            if (doomed(r)) continue;
            if (offer([&] { return unify(element, r); }, k)) return true;
        }
    }
    return false;
}

}  // namespace eng
