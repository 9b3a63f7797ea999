/*
 * Answers which node holds a component's equation, whether an element is drawn by itself, and
 * which element a ghost or flow section stands for. host_pairs does the search behind
 * implicit_function, and get_host, appears and bowtie_section_of build on its pairs. Ghost
 * questions rest on ghost_making_arcs for influences that reach a component directly, and on
 * GhostSections for whole chains. Answers go to a continuation: true from it ends the search,
 * false asks for the next answer. The model is only read.
 */
#include "hosts_and_ghosts.h"

#include <unordered_map>
#include <vector>

#include "class_catalogue.h"
#include "terms/unify.h"
#include "graph_reading.h"
#include "link_chains.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom function_a("function"), influence_a("influence"), border_a("border"), flow_a("flow"), value_a("value");
const Atom has_function_a("has_function"), line_a("line"), can_be_ghost_a("can_be_ghost"), has_bowtie_a("has_bowtie");
const Atom drawn_keys[] = {Atom("bounding_box"), Atom("curve"), Atom("centre")};

bool offer_atom(const Term& slot, Atom value, Cont k) {
    return offer([&] { return unify(slot, Term(value)); }, k);
}

bool is_function_node(Atom node) { return graph::has_class(node, function_a); }

struct HostPair {
    Atom host, fn;
};

// The pairs of implicit_function(Host, Fn) for what is bound, in answer
// order.  Candidates are only filtered here; the caller unifies.
std::vector<HostPair> host_pairs(std::optional<Atom> host, std::optional<Atom> fn) {
    std::vector<HostPair> out;
    // Each search below starts from a bound end; with neither there is no arc list or container to
    // begin with.
    if (!host && !fn) return out;
    // Influences from the function node straight into a node host.
    std::vector<Atom> arcs = host ? graph::arcs_into(*host) : graph::arcs_from(*fn);
    for (Atom a : arcs) {
        auto e = graph::ends(a);
        // With both ends bound the arcs come from the host's side, so the test on e->from picks
        // out those of this function node.
        if (!e || (host && e->to != *host) || (fn && e->from != *fn)) continue;
        if (graph::has_type(a, influence_a) && element_has_sort(e->to, has_function_a) && is_function_node(e->from))
            out.push_back({e->to, e->from});
    }
    // The function node placed on a line host.
    std::vector<Atom> placed;
    if (fn) {
        auto line = graph::container(*fn);
        // A bound function node needs only its own container checked, not all parts of the host;
        // if that container is another element, placed stays empty.
        if (line && (!host || *line == *host)) placed.push_back(*fn);
    } else {
        placed = graph::parts(*host);
    }
    for (Atom f : placed) {
        auto line = host ? host : graph::container(f);
        if (line && element_has_sort(*line, line_a) && is_function_node(f)) out.push_back({*line, f});
    }
    return out;
}

std::vector<Atom> implicit_functions_of(Atom host) {
    std::vector<Atom> out;
    for (const HostPair& p : host_pairs(host, std::nullopt)) out.push_back(p.fn);
    return out;
}

bool is_implicit_function(Atom node) { return !host_pairs(std::nullopt, node).empty(); }

// The influence that joins an implicit function node to its host, never
// drawn.
bool joins_function_to_host(Atom arc) {
    auto e = graph::ends(arc);
    // The function-node test comes first and spares other arcs the pair search.
    return e && is_function_node(e->from) && !host_pairs(e->to, e->from).empty();
}

// Collects the influences that run straight into the ghost. One from a function node is left out,
// because that influence ties a host to its equation and does not make a ghost.
std::vector<Atom> ghost_making_arcs(Atom ghost) {
    std::vector<Atom> out;
    if (!element_has_sort(ghost, can_be_ghost_a)) return out;
    for (Atom a : graph::arcs_into(ghost)) {
        auto e = graph::ends(a);
        if (e && e->to == ghost && graph::has_type(a, influence_a) && !is_function_node(e->from)) out.push_back(a);
    }
    return out;
}

bool makes_ghost(Atom element) { return element_has_sort(element, can_be_ghost_a) && appears(Term(element)); }

std::vector<Atom> chain_ends(Atom arc) {
    std::vector<Atom> out;
    const Term end = Term::var();
    // Returning false after each end makes terminates go on to the next, so the list holds the
    // ends of all branches; the call's own result says nothing.
    terminates(Term(arc), end, [&] {
        if (auto a = atom_of(end)) out.push_back(*a);
        return false;
    });
    return out;
}

// Whether the influence chain that begins with `first` is a ghost link:
// its start and every end of it, on every branch, can end one.
bool ghost_chain(Atom first) {
    // The start node is read from this very arc, so the caller must pass the chain's first
    // section.
    auto e = graph::ends(first);
    if (!e || !makes_ghost(e->from)) return false;
    for (Atom end : chain_ends(first))
        if (!makes_ghost(end)) return false;
    return true;
}

// The ghost-link test of one section, remembered per chain over one query.
class GhostSections {
public:
    bool holds(Atom arc) {
        if (!graph::has_type(arc, influence_a)) return false;
        // Keying by the first section lets all sections and branches of a chain share one result.
        // The influence test above stays outside the memory because it concerns this section
        // alone. The object must not outlive its query, as a change to the model would leave its
        // results stale.
        const Atom first = graph::first_section(arc);
        auto it = chains_.find(first);
        if (it == chains_.end()) it = chains_.emplace(first, ghost_chain(first)).first;
        return it->second;
    }

private:
    std::unordered_map<Atom, bool> chains_;
};

// An arc ending at the function node counts here even without a `value`; has_valued_function is
// stricter and accepts only the `value`.
bool feeds_equation(Atom fn) { return graph::class_refinement(fn, value_a) || !graph::arcs_into(fn).empty(); }

bool has_valued_function(Atom line) {
    for (Atom fn : implicit_functions_of(line))
        if (graph::class_refinement(fn, value_a)) return true;
    return false;
}

bool offer_each(const std::vector<Atom>& values, const Term& slot, Cont k) {
    for (Atom v : values)
        if (offer_atom(slot, v, k)) return true;
    return false;
}

}  // namespace

bool get_host(const Term& element, const Term& host, Cont k) {
    const Term& e = element.deref();
    if (e.is_var()) return false;
    // Only a function node has a host other than itself; an element that
    // names no node, such as the st(Node) of a derivative store, is its own.
    if (!e.is_atom() || !is_function_node(e.as_atom())) return offer([&] { return unify(host, e); }, k);
    return implicit_function(host, element, k);
}

bool get_host(const Term& element, const Term& host) {
    return get_host(element, host, [] { return true; });
}

bool implicit_function(const Term& host, const Term& fn, Cont k) {
    auto h = atom_of(host), f = atom_of(fn);
    // A bound term that is no atom must fail here; otherwise host_pairs would take its empty
    // optional for an unbound argument.
    if ((!h && !host.is_var()) || (!f && !fn.is_var())) return false;
    // The pairs are gathered in full before the first is offered, so k runs while no arc list is
    // being walked.
    for (const HostPair& p : host_pairs(h, f))
        if (offer([&] { return unify(host, Term(p.host)) && unify(fn, Term(p.fn)); }, k)) return true;
    return false;
}

bool implicit_function(const Term& host, const Term& fn) {
    return implicit_function(host, fn, [] { return true; });
}

// An element with bounding_box and centre but no curve offers two answers; the class and
// function-node tests run for the first and are reused for the second.
bool appears(const Term& element, Cont k) {
    auto e = atom_of(element);
    if (!e) return false;
    std::optional<bool> drawn;  // worked out once, when a key is found
    for (Atom key : drawn_keys) {
        if (!graph::has_graphic(*e, key)) continue;
        if (!drawn) drawn = !graph::has_class(*e, border_a) && !is_implicit_function(*e) && !joins_function_to_host(*e);
        if (*drawn && k()) return true;
    }
    return false;
}

bool appears(const Term& element) {
    return appears(element, [] { return true; });
}

bool border_node(const Term& node, Cont k) { return has_class(node, Term(border_a), k); }

bool border_node(const Term& node) {
    return border_node(node, [] { return true; });
}

bool made_ghost_by(const Term& ghost, const Term& arc, Cont k) {
    auto g = atom_of(ghost);
    return g && offer_each(ghost_making_arcs(*g), arc, k);
}

bool is_ghost(const Term& element, Cont k) { return made_ghost_by(element, Term::var(), k); }

bool is_ghost(const Term& element) {
    return is_ghost(element, [] { return true; });
}

bool influence_makes_ghost(const Term& element) {
    auto e = atom_of(element);
    return e && makes_ghost(*e);
}

bool ghost_link(const Term& arc, const Term& from, const Term& to, Cont k) {
    GhostSections sections;
    // Reads arc when called, not when defined: an arc unbound at the start has been bound by the
    // outer walk by then.
    auto checked = [&](Cont next) {
        auto a = atom_of(arc);
        return a && sections.holds(*a) && next();
    };
    // A bound arc that is in no ghost link is turned away before any walk.
    if (auto a = atom_of(arc); a && !sections.holds(*a)) return false;
    // The section test sits between the two walks, so the second runs only for sections that pass.
    // As in connects, a bound from leads, and otherwise the search starts from the end node.
    if (!from.is_var()) return initiates(arc, from, [&] { return checked([&] { return terminates(arc, to, k); }); });
    return terminates(arc, to, [&] { return checked([&] { return initiates(arc, from, k); }); });
}

bool ghost_link(const Term& arc, const Term& from, const Term& to) {
    return ghost_link(arc, from, to, [] { return true; });
}

// The bow-tie test precedes the ghost test, so an element of sort has_bowtie is resolved along its
// own chain whatever influences reach it.
std::optional<Atom> base_of(Atom element) {
    if (element_has_sort(element, has_bowtie_a)) return bowtie_section_of(element);
    const std::vector<Atom> makers = ghost_making_arcs(element);
    if (makers.empty()) return element;
    return graph::chain_start(makers.front());
}

bool find_base(const Term& element, const Term& base) {
    auto e = atom_of(element);
    if (!e) return false;
    auto b = base_of(*e);
    return b && unify(base, Term(*b));
}

std::optional<Atom> bowtie_section_of(Atom section) {
    // The order of candidates decides which section wins when several have a function node that
    // feeds the equation: earlier sections, then this one, then later ones.
    std::vector<Atom> candidates = graph::earlier_sections(section);
    candidates.push_back(section);
    for (Atom later : graph::later_sections(section)) candidates.push_back(later);
    for (Atom c : candidates)
        for (Atom fn : implicit_functions_of(c))
            if (feeds_equation(fn)) return c;
    // None holds the equation: the chain's first section, the one without
    // a predecessor up to and including this section.
    for (Atom c : candidates) {
        // Stopping at the section itself is enough, because each later section has a predecessor.
        // On a chain that loops back on itself no candidate qualifies and the result is empty.
        if (!graph::predecessor(c)) return c;
        if (c == section) break;
    }
    return std::nullopt;
}

bool bowtie_section(const Term& section, const Term& bowtie) {
    auto s = atom_of(section);
    if (!s) return false;
    auto b = bowtie_section_of(*s);
    return b && unify(bowtie, Term(*b));
}

bool find_ghosts(const Term& element, const Term& ghost, Cont k) {
    auto e = atom_of(element);
    if (!e) return false;
    if (graph::has_type(*e, flow_a)) {
        // With a `value` present any section may be asked and gets all the others; without one,
        // only the first section gets an answer, so the later ones are not ghosts of each other.
        if (has_valued_function(*e)) {
            std::vector<Atom> others = graph::later_sections(*e);
            for (Atom earlier : graph::earlier_sections(*e)) others.push_back(earlier);
            return offer_each(others, ghost, k);
        }
        return !graph::predecessor(*e) && offer_each(graph::later_sections(*e), ghost, k);
    }
    // The last sections of the chains that start at the element, in the
    // order initiates/2 gives the sections.
    std::vector<Atom> sections;
    const Term arc = Term::var();
    // The walk only collects: false from the continuation drives it through every section, and the
    // ghost tests run afterwards on the finished list.
    initiates(arc, element, [&] {
        if (auto a = atom_of(arc)) sections.push_back(*a);
        return false;
    });
    GhostSections ghost_sections;
    for (Atom s : sections) {
        // Only a section without successor reaches a chain end, so an unbranched chain of three
        // sections gives one ghost, not three.
        if (graph::has_successor(s) || !ghost_sections.holds(s)) continue;
        auto end = graph::ends(s);
        if (end && offer_atom(ghost, end->to, k)) return true;
    }
    return false;
}

}  // namespace eng
