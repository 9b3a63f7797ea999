#include "editing/decapsulation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/section_handover.h"
#include "editing/session_services.h"
#include "editing/severed_links.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom function_a("function"), has_bowtie_a("has_bowtie"), value_a("value"), start_a("start"),
    finish_a("finish"), sd_a("sd"), minus_a("-");

struct Pair {
    Term prev, next;
};

// One chain to join: the sections before the border (P, or P and M), the
// survivor L, and those of the sections that go with this join.
struct Chain {
    std::vector<Term> sections;
    Term last;
    std::vector<Term> spent;
};

bool is_prev_in(const Term& section, const std::vector<Pair>& pairs) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) { return identical(p.prev, section); });
}

// The pairs of a Prev-Next list; empty when it is no such list.
std::optional<std::vector<Pair>> pairs_of(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return std::nullopt;
    std::vector<Pair> pairs;
    for (const Term& item : items) {
        const Term& p = item.deref();
        if (!p.is_compound(minus_a, 2)) return std::nullopt;
        pairs.push_back({p.arg(0).deref(), p.arg(1).deref()});
    }
    return pairs;
}

// The chains of the pairs in the order they are taken.  The first pair
// P-M for which some other pair M-L exists gives the chain P, M with the
// survivor L; P-M itself stays among the pairs while M leads on to further
// pairs, so each branch of a fan-out after M is joined to P's start in
// turn.  When no pair chains on, the first pair P-L is a chain by itself.
// A section goes with the join after which no remaining pair starts at it.
std::vector<Chain> plan_chains(std::vector<Pair> rest) {
    std::vector<Chain> chains;
    while (!rest.empty()) {
        Chain chain;
        bool chained = false;
        for (std::size_t i = 0; i < rest.size() && !chained; ++i)
            for (std::size_t j = 0; j < rest.size() && !chained; ++j) {
                if (i == j || !identical(rest[j].prev, rest[i].next)) continue;
                chained = true;
                chain.sections = {rest[i].prev, rest[i].next};
                chain.last = rest[j].next;
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(j));
                const std::size_t first = j < i ? i - 1 : i;
                if (!is_prev_in(chain.sections[1], rest)) rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(first));
            }
        if (!chained) {
            chain.sections = {rest.front().prev};
            chain.last = rest.front().next;
            rest.erase(rest.begin());
        }
        for (const Term& section : chain.sections)
            if (!is_prev_in(section, rest)) chain.spent.push_back(section);
        chains.push_back(std::move(chain));
    }
    return chains;
}

std::optional<graph::Ends> ends_of(const Term& arc) {
    const std::optional<Atom> a = atom_of(arc);
    return a ? graph::ends(*a) : std::nullopt;
}

bool move_end(const Term& arc, Atom end, Atom new_node) {
    return has_changed_termination(arc, Term::compound(vocabulary::names::to, {Term(end), Term(new_node)}));
}

// Takes a spent section out: the nodes placed on it pass to the survivor,
// then its ties and the arc go, then its end nodes that nothing starts
// from any more, other than the chain's start, the submodel and the end.
void delete_spent(const Term& section, const Term& survivor, const std::vector<Atom>& kept) {
    const std::optional<Atom> x = atom_of(section);
    const std::optional<graph::Ends> e = ends_of(section);
    if (!x || !e) return;
    for (Atom placed : graph::parts(*x)) {
        is_no_longer_part_of(Term(placed), section);
        is_also_part_of(Term(placed), survivor);
    }
    kill_equivalences(section);
    is_no_longer_connector(section);
    for (Atom end : {e->from, e->to}) {
        if (std::find(kept.begin(), kept.end(), end) != kept.end()) continue;
        if (graph::arcs_from(end).empty()) oblitterfry(Term(end));
    }
}

bool join(Atom submodel, const Chain& chain) {
    const Term& p = chain.sections.front();
    const std::optional<graph::Ends> first = ends_of(p), last = ends_of(chain.last);
    if (!first || !last) return true;
    const Atom origin = first->from;
    if (!move_end(chain.last, start_a, origin)) return false;
    copy_start_equivalences(p, chain.last);
    change_references(Term(origin), p, chain.last);
    for (const Term& section : chain.spent) delete_spent(section, chain.last, {origin, submodel, last->to});
    // The border node the survivor started from is left bare once the
    // last branch from it is joined.
    if (last->from != origin && border_node(Term(last->from))) remove_floater(Term(last->from));
    return true;
}

// Whether the listed nodes can all move and every join then lies in one
// model: each is a direct part of the submodel, listed once, and every
// part at which a survivor will start or end is listed.
bool movable(Atom submodel, const std::vector<Term>& items, const std::vector<Chain>& chains) {
    std::vector<Atom> nodes;
    for (const Term& item : items) {
        const std::optional<Atom> n = atom_of(item);
        if (!n || container_of(*n) != submodel || std::find(nodes.begin(), nodes.end(), *n) != nodes.end())
            return false;
        nodes.push_back(*n);
    }
    const auto stays_behind = [&](Atom node) {
        return container_of(node) == submodel && std::find(nodes.begin(), nodes.end(), node) == nodes.end();
    };
    for (const Chain& chain : chains) {
        const std::optional<graph::Ends> first = ends_of(chain.sections.front()), last = ends_of(chain.last);
        if (first && last && (stays_behind(first->from) || stays_behind(last->to))) return false;
    }
    return true;
}

}  // namespace

bool is_output_link(const Term& submodel, const Term& pairs, const Term& arc, Cont k) {
    const std::optional<std::vector<Pair>> known = pairs_of(pairs);
    if (!known || !atom_of(submodel)) return false;
    return draws_inside(arc, submodel, [&] {
        const std::optional<graph::Ends> e = ends_of(arc);
        if (!e || kind_of(e->to) == function_a || appears(Term(e->to)) || is_prev_in(arc.deref(), *known))
            return false;
        return k();
    });
}

bool is_output_link(const Term& submodel, const Term& pairs, const Term& arc) {
    return is_output_link(submodel, pairs, arc, [] { return true; });
}

bool extract_nodes(const Term& submodel, const Term& parent, const Term& nodes) {
    const std::optional<Atom> s = atom_of(submodel);
    std::vector<Term> items;
    if (!s || !atom_of(parent) || !list_to_vector(nodes, items)) return false;
    return as_one_edit([&] {
        for (const Term& item : items) {
            const std::optional<Atom> n = atom_of(item);
            if (!n || container_of(*n) != *s) return false;
            is_no_longer_part_of(Term(*n), submodel);
            is_also_part_of(Term(*n), parent);
        }
        return true;
    });
}

bool make_link_spec(const Term& submodel, const Term& pairs, const Term& joined) {
    const std::optional<Atom> s = atom_of(submodel);
    const std::optional<std::vector<Pair>> given = pairs_of(pairs);
    if (!s || !given) return false;
    const std::vector<Chain> chains = plan_chains(*given);
    return as_one_edit([&] {
        std::vector<Term> survivors;
        for (const Chain& chain : chains) {
            if (!join(*s, chain)) return false;
            survivors.push_back(chain.last);
        }
        for (auto it = survivors.rbegin(); it != survivors.rend(); ++it) scrap_spare_functions(*it);
        return unify(joined, Term::list(survivors));
    });
}

bool decapsulate(const Term& submodel, const Term& nodes, const Term& links) {
    const std::optional<Atom> s = atom_of(submodel);
    if (!s) return false;
    const std::optional<Atom> parent = container_of(*s);
    if (!parent || *parent == vocabulary::names::root || graph::ends(*parent)) return false;
    std::vector<Term> items;
    if (!list_to_vector(nodes, items)) return false;
    // The crossings and the output links as they stand before any change.
    std::vector<Term> pair_terms;
    {
        const Term found = Term::var();
        TrailScope undo;
        if (has_link_equivalences(submodel, found)) list_to_vector(copy_term(found), pair_terms);
    }
    const Term pairs = Term::list(pair_terms);
    std::vector<Term> output;
    const Term arc = Term::var();
    is_output_link(submodel, pairs, arc, [&] {
        output.push_back(arc.deref());
        return false;
    });
    sort_terms(output, true);
    if (!movable(*s, items, plan_chains(*pairs_of(pairs)))) return false;
    return as_one_edit([&] {
        const Term joined = Term::var();
        if (!extract_nodes(submodel, Term(*parent), nodes) || !make_link_spec(submodel, pairs, joined)) return false;
        std::vector<Term> all;
        list_to_vector(joined, all);
        all.insert(all.end(), output.begin(), output.end());
        return unify(links, Term::list(all));
    });
}

bool scrap_spare_functions(const Term& arc) {
    const std::optional<Atom> a = atom_of(arc);
    if (!a || !element_has_sort(*a, has_bowtie_a) || !get_style(Term(sd_a))) return true;
    const Term best_term = Term::var();
    TrailScope undo;
    if (!pick_best_function(arc, best_term)) return true;
    const std::optional<Atom> best = atom_of(best_term);
    if (!best) return true;
    for (Atom spare : graph::parts(*a)) {
        if (spare == *best) continue;
        for (Atom at : graph::arcs_from(spare)) move_end(Term(at), start_a, *best);
        for (Atom at : graph::arcs_into(spare)) move_end(Term(at), finish_a, *best);
        oblitterfry(Term(spare));
    }
    return true;
}

bool pick_best_function(const Term& arc, const Term& function) {
    const std::optional<Atom> a = atom_of(arc);
    if (!a) return false;
    const std::vector<Atom> placed = graph::parts(*a);
    if (placed.empty()) return false;
    const auto valued = std::find_if(placed.begin(), placed.end(),
                                     [](Atom n) { return graph::class_refinement(n, value_a).has_value(); });
    return unify(function, Term(valued != placed.end() ? *valued : placed.front()));
}

}  // namespace eng
