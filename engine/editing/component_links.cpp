/*
 * Finds the links around one component or across the border of a set, and offers them one by one
 * to a continuation. Each query first gathers its answers into a vector of atoms and only then
 * calls the continuation, so that never runs in the middle of the search. Sets are read as lists
 * of atoms, and whether an end counts as inside is decided either by containment at any depth or
 * by plain membership, depending on the query.
 */
#include "editing/component_links.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

using Atoms = std::vector<Atom>;

// A true result from the continuation ends the search; false moves on to the next answer.
bool offer_each(const Atoms& answers, const Term& slot, Cont k) {
    for (Atom a : answers)
        if (offer([&] { return unify(slot, Term(a)); }, k)) return true;
    return false;
}

void append(Atoms& to, const Atoms& more) { to.insert(to.end(), more.begin(), more.end()); }

Atoms links_of(Atom component) {
    Atoms fns;
    const Term fn = Term::var();
    implicit_function(Term(component), fn, [&] {
        if (auto f = atom_of(fn)) fns.push_back(*f);
        // Returning false asks for the next solution, so all function nodes are collected.
        return false;
    });
    Atoms links = graph::arcs_from(component);
    append(links, graph::arcs_into(component));
    if (fns.empty()) return links;
    for (Atom f : fns) {
        append(links, graph::arcs_from(f));
        append(links, graph::arcs_into(f));
    }
    const auto joins_to_own_function = [&](Atom arc) {
        auto e = graph::ends(arc);
        if (!e) return false;
        const auto is_fn = [&](Atom n) { return std::find(fns.begin(), fns.end(), n) != fns.end(); };
        return (e->from == component && is_fn(e->to)) || (e->to == component && is_fn(e->from));
    };
    // A link between the component and its function node has been gathered from both its ends, so
    // both copies must go.
    std::erase_if(links, joins_to_own_function);
    return links;
}

// The members of a set as atoms; anything else in the list is passed over.
Atoms members_of(const Term& set) {
    std::vector<Term> items;
    Atoms out;
    if (!list_to_vector(set, items)) return out;
    for (const Term& item : items)
        if (auto a = atom_of(item)) out.push_back(*a);
    return out;
}

bool is_member(const Atoms& members, Atom e) { return std::find(members.begin(), members.end(), e) != members.end(); }

// Equality or containment at any depth; compare is_member, which looks at the listed atoms alone.
bool inside_one_of(const Atoms& members, Atom e) {
    for (Atom m : members)
        if (m == e || contains(Term(m), Term(e))) return true;
    return false;
}

Atoms spanning_links(const Atoms& members) {
    Atoms out;
    std::unordered_set<Atom> seen;
    const Term element = Term::var();
    for (Atom m : members) {
        Atoms held;
        contains(Term(m), element, [&] {
            if (auto e = atom_of(element)) held.push_back(*e);
            // False again, to run through everything the member holds before any arcs are read.
            return false;
        });
        for (Atom e : held) {
            Atoms arcs = graph::arcs_from(e);
            append(arcs, graph::arcs_into(e));
            for (Atom arc : arcs) {
                auto ends = graph::ends(arc);
                // An arc with both ends inside, even in two different members, is no crossing. The
                // seen set matters when members overlap: with b inside a and both listed, an arc
                // leaving b is reached twice.
                if (ends && inside_one_of(members, ends->from) != inside_one_of(members, ends->to) &&
                    seen.insert(arc).second)
                    out.push_back(arc);
            }
        }
    }
    return out;
}

Atoms member_sections(const Atoms& members) {
    Atoms out;
    for (Atom m : members) {
        auto ends = graph::ends(m);
        // Direct membership only, so a link whose end lies deeper inside a member still counts.
        // Elements that are not links have no ends and drop out; a link listed twice is kept once.
        if (ends && !is_member(members, ends->from) && !is_member(members, ends->to) && !is_member(out, m))
            out.push_back(m);
    }
    return out;
}

}  // namespace

bool find_all_links(const Term& component, const Term& link, Cont k) {
    auto c = atom_of(component);
    return c && offer_each(links_of(*c), link, k);
}

bool in_one_of(const Term& element, const Term& set) {
    auto e = atom_of(element);
    return e && inside_one_of(members_of(set), *e);
}

bool spans_border(const Term& set, const Term& link, Cont k) { return offer_each(spanning_links(members_of(set)), link, k); }

bool link_section(const Term& set, const Term& link, Cont k) { return offer_each(member_sections(members_of(set)), link, k); }

bool one_end_in(const Term& set, const Term& link, Cont k) {
    const Atoms members = members_of(set);
    Atoms links = spanning_links(members);
    // The two groups can overlap: a listed link from a node inside a listed submodel to a node
    // outside the set is both spanning and a member section.
    for (Atom section : member_sections(members))
        if (!is_member(links, section)) links.push_back(section);
    return offer_each(links, link, k);
}

}  // namespace eng
