/*
 * Finds the name an element is shown by and joins such names into container paths. An element is
 * mapped to its hosts and then to a base, whose stored name is read; a relation without a class
 * refinement is looked up through its chain's name hosts, the same search that find_name_host
 * offers to callers. The Term versions fail when the element yields no atom.
 */
#include "captions.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "support/atom_helpers.h"
#include "terms/unify.h"
#include "drawing_containment.h"
#include "graph_reading.h"
#include "hosts_and_ghosts.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom name_a("name"), relation_a("relation"), influence_a("influence"), blank_a(" ");

// The candidates of find_name_host: the arc, the sections after it, then
// the sections before it.
std::vector<Atom> chain_sections(Atom arc) {
    std::vector<Atom> out{arc};
    for (Atom later : graph::later_sections(arc)) out.push_back(later);
    for (Atom earlier : graph::earlier_sections(arc)) out.push_back(earlier);
    return out;
}

// The sections whose home contains every section: the home must enclose
// each section, so it is among the elements every section's climb meets.
std::vector<Atom> relation_name_hosts(const std::vector<Atom>& sections) {
    // Counts, for each enclosing element, how many sections it encloses. With two sections at home
    // in m and one in a submodel s of m, m is met 3 times and s once, so only the two at home in m
    // are kept.
    std::unordered_map<Atom, std::size_t> met;
    for (Atom s : sections)
        for (Atom up : enclosing(s)) ++met[up];
    std::vector<Atom> out;
    for (Atom s : sections) {
        auto home = home_of(s);
        if (home && met[*home] == sections.size()) out.push_back(s);
    }
    return out;
}

std::vector<Atom> name_hosts(Atom arc) {
    const std::optional<Atom> type = graph::type_of(arc);
    if (type == relation_a) return relation_name_hosts(chain_sections(arc));
    std::vector<Atom> out;
    if (type != influence_a) return out;
    for (Atom s : chain_sections(arc))
        if (!graph::has_successor(s)) out.push_back(s);
    return out;
}

std::optional<Term> caption_of_base(Atom base) {
    // A class refinement is tried first whatever the type, so it wins over an arc attribute.
    if (auto name = graph::class_refinement(base, name_a)) return name;
    if (graph::has_type(base, relation_a)) {
        for (Atom host : name_hosts(base))
            if (auto name = graph::arc_attribute(host, name_a)) return name;
        return std::nullopt;
    }
    if (auto name = graph::arc_attribute(base, name_a)) return name;
    return Term(blank_a);
}

std::vector<Atom> hosts_of(Atom element) {
    std::vector<Atom> out;
    const Term host = Term::var();
    get_host(Term(element), host, [&] {
        if (auto h = atom_of(host)) out.push_back(*h);
        // Returning false asks get_host for its next answer, so every host is collected.
        return false;
    });
    return out;
}

}  // namespace

std::optional<Term> caption_of(Atom element) {
    // The first host with a base decides: its result is returned even when empty, and later hosts
    // are not tried.
    for (Atom host : hosts_of(element))
        if (auto base = base_of(host)) return caption_of_base(*base);
    return std::nullopt;
}

bool caption_for(const Term& element, const Term& caption) {
    auto e = atom_of(element);
    if (!e) return false;
    auto c = caption_of(*e);
    return c && unify(caption, *c);
}

bool abs_path_for(const Term& element, const Term& path) {
    auto e = atom_of(element);
    if (!e) return false;
    std::vector<std::string> captions;  // of the containers, innermost first
    // Starting with the element itself, this set ends the climb if the containers ever form a
    // loop.
    std::unordered_set<Atom> seen{*e};
    for (auto p = graph::container(*e); p && *p != vocabulary::names::root && seen.insert(*p).second;
         p = graph::container(*p)) {
        auto c = caption_of(*p);
        auto text = c ? atomic_text(*c) : std::nullopt;
        if (!text) break;
        captions.push_back(std::move(*text));
    }
    std::string joined;
    // The climb gathered the captions innermost first, so they are joined in reverse: "b", "a"
    // becomes "/a/b".
    for (auto it = captions.rbegin(); it != captions.rend(); ++it) joined += '/' + *it;
    return unify(path, Term::atom_from_internal(joined));
}

bool find_name_host(const Term& arc, const Term& name_host, Cont k) {
    auto a = atom_of(arc);
    if (!a) return false;
    // A true from k ends the search; otherwise the next host is offered.
    for (Atom host : name_hosts(*a))
        if (offer([&] { return unify(name_host, Term(host)); }, k)) return true;
    return false;
}

bool find_name_host(const Term& arc, const Term& name_host) {
    return find_name_host(arc, name_host, [] { return true; });
}

}  // namespace eng
