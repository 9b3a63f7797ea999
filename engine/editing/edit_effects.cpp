/*
 * Works out which elements an edit touches and whether an element has room for another link end,
 * by reading the model's graph, link chains and containment. Each affects relation first gathers
 * its answers into a plain vector of atoms and only then offers them one by one to the caller's
 * continuation. presence_answers starts from status_answers, adds the dependants that matter only
 * when the element comes or goes, and maps them to their bases. The two fullness tests rest on
 * old_cloud and on the link equivalences of the submodel whose border a section meets.
 */
#include "editing/edit_effects.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editing/link_sections.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/parameter_kinds.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom influence_a("influence"), relation_a("relation"), submodel_a("submodel"), condition_a("condition");
const Atom function_a("function"), cloud_a("cloud"), line_a("line"), transfer_a("transfer");
const Atom multiplication_spec_a("multiplication_spec"), size_a("size"), equals_a("=");

using Atoms = std::vector<Atom>;

// Each binding of an open slot that a relation with a continuation gives.
template <class Relation>
Atoms collected(const Term& slot, Relation&& relation) {
    Atoms out;
    relation([&] {
        if (auto a = atom_of(slot)) out.push_back(*a);
        // Returning false refuses the answer, which sends the relation on to its next one; the
        // atom has to be copied out first, while the slot is still bound.
        return false;
    });
    return out;
}

Atoms influence_sections_from(Atom origin) {
    const Term arc = Term::var();
    Atoms sections = collected(arc, [&](Cont k) { return initiates(arc, Term(origin), k); });
    std::erase_if(sections, [](Atom s) { return !graph::has_type(s, influence_a); });
    return sections;
}

Atoms chain_ends(Atom arc) {
    const Term end = Term::var();
    return collected(end, [&](Cont k) { return terminates(Term(arc), end, k); });
}

Atoms hosts_of(Atom fn) {
    const Term host = Term::var();
    return collected(host, [&](Cont k) { return implicit_function(host, Term(fn), k); });
}

Atoms implicit_functions_of(Atom host) {
    const Term fn = Term::var();
    return collected(fn, [&](Cont k) { return implicit_function(Term(host), fn, k); });
}

Atoms influences_leaving(Atom node) {
    Atoms arcs = graph::arcs_from(node);
    std::erase_if(arcs, [](Atom a) { return !graph::has_type(a, influence_a); });
    return arcs;
}

bool contains_atom(const Atoms& atoms, Atom a) { return std::find(atoms.begin(), atoms.end(), a) != atoms.end(); }

// The list is complete before the first offer, so nothing the continuation does can disturb the
// enumeration. Stops with true at the first accepted answer; an empty list gives false.
bool offer_each(const Atoms& answers, const Term& slot, Cont k) {
    for (Atom a : answers)
        if (offer([&] { return unify(slot, Term(a)); }, k)) return true;
    return false;
}

// Rule 1: X, then each ghost of X; each with the influence sections that
// leave it or, for a line, its implicit function node.
void ghosts_and_outgoing_influences(Atom x, Atoms& out) {
    Atoms carriers{x};
    const Term ghost = Term::var();
    for (Atom g : collected(ghost, [&](Cont k) { return find_ghosts(Term(x), ghost, k); })) carriers.push_back(g);
    for (Atom w : carriers) {
        // X itself goes in as the first carrier; status_answers erases it again at the end.
        out.push_back(w);
        for (Atom s : influence_sections_from(w)) out.push_back(s);
        if (element_has_sort(w, line_a))
            for (Atom fn : implicit_functions_of(w))
                for (Atom s : influence_sections_from(fn)) out.push_back(s);
    }
}

// Rule 2: the last sections of the links that run from one of the two
// submodels a relation joins into the other.
void links_between_related(Atom x, Atoms& out) {
    auto origin = graph::chain_start(x);
    if (!origin) return;
    // Both directions are tried. Say a link leaves submodel A by section s1, which ends at
    // submodel B, and s2 follows it to V inside B: with near A and far B, s1 passes the test on
    // far, and s2 is kept because V is among the ends of the chain.
    for (Atom end : chain_ends(x)) {
        const std::pair<Atom, Atom> ways[] = {{*origin, end}, {end, *origin}};
        for (const auto& [near, far] : ways) {
            for (Atom arc : graph::arcs_from(near)) {
                const Atoms ends_of_chain = chain_ends(graph::first_section(arc));
                // The section that reaches far need not be the one that leaves near, so the whole
                // rest of the chain is searched.
                Atoms taken{arc};
                for (Atom later : graph::later_sections(arc)) taken.push_back(later);
                for (Atom m : taken) {
                    auto e = graph::ends(m);
                    if (!e || e->to != far) continue;
                    for (Atom y : graph::later_sections(m)) {
                        auto ye = graph::ends(y);
                        if (ye && contains_atom(ends_of_chain, ye->to)) out.push_back(y);
                    }
                }
            }
        }
    }
}

bool is_size_of(const Term& item, const Term& caption) {
    const Term& t = item.deref();
    return (t.is_compound(size_a, 1) || t.is_compound(size_a, 2)) && identical(t.arg(0), caption);
}

// The specification is read as a list of Key = Values settings, and one of another shape is
// skipped. For caption c, k = [3, size(c)] matches, while k = size(c) does not, since its right
// side is no list.
bool sized_by(Atom submodel, const Term& caption) {
    auto spec = graph::class_refinement(submodel, multiplication_spec_a);
    std::vector<Term> settings, values;
    if (!spec || !list_to_vector(*spec, settings)) return false;
    for (const Term& setting : settings) {
        const Term& s = setting.deref();
        values.clear();
        if (!s.is_compound(equals_a, 2) || !list_to_vector(s.arg(1), values)) continue;
        for (const Term& v : values)
            if (is_size_of(v, caption)) return true;
    }
    return false;
}

// Rule 3: the submodels of X's top-level model sized by X's caption.
void size_references(Atom x, Atoms& out) {
    auto caption = caption_of(x);
    auto top = toplevel_model(x);
    if (!caption || !top) return;
    const Term y = Term::var();
    for (Atom s : collected(y, [&](Cont k) { return contains(Term(*top), y, k); }))
        if (graph::has_class(s, submodel_a) && sized_by(s, *caption)) out.push_back(s);
}

Atoms status_answers(Atom x) {
    Atoms out;
    ghosts_and_outgoing_influences(x, out);
    if (graph::has_type(x, relation_a)) links_between_related(x, out);
    if (graph::has_class(x, submodel_a)) size_references(x, out);
    // Removes each occurrence, as rules 2 and 3 may also have added X.
    std::erase(out, x);
    return out;
}

// The hosts that the influences leaving a submodel feed, directly or
// through a ghost, outside the submodel.
void hosts_fed_from(Atom submodel, Atoms& out) {
    for (Atom s : influences_leaving(submodel)) {
        for (Atom v : chain_ends(s)) {
            for (Atom h : hosts_of(v)) out.push_back(h);
            if (!is_ghost(Term(v))) continue;
            for (Atom s2 : influences_leaving(v))
                for (Atom e : chain_ends(s2))
                    for (Atom h : hosts_of(e))
                        if (!contains(Term(submodel), Term(h))) out.push_back(h);
        }
    }
}

Atoms presence_answers(Atom x) {
    Atoms dependants = status_answers(x);
    if (graph::has_type(x, influence_a))
        if (auto e = graph::ends(x))
            for (Atom h : hosts_of(e->to)) dependants.push_back(h);
    if (graph::has_class(x, submodel_a)) hosts_fed_from(x, dependants);
    // Only the last section of a relation counts; one with a successor adds nothing by this rule.
    if (graph::has_type(x, relation_a) && !graph::has_successor(x))
        if (auto e = graph::ends(x)) dependants.push_back(e->to);
    if (graph::has_class(x, condition_a))
        if (auto owner = graph::container(x)) dependants.push_back(*owner);
    // Dependants without a base drop out. X is not erased again, so a dependant whose base is X
    // gives X back. The ghost link ends added below are not mapped to bases.
    Atoms out;
    for (Atom z : dependants)
        if (auto base = base_of(z)) out.push_back(*base);
    const Term from = Term::var(), to = Term::var();
    ghost_link(Term(x), from, to, [&] {
        auto f = atom_of(from), t = atom_of(to);
        if (f && t) out.insert(out.end(), {*f, *t});
        return false;
    });
    return out;
}

// The submodel's link equivalences hold a pair with the section on the
// given side (0 Prev, 1 Next).
bool continued_at(Atom submodel, Atom section, unsigned side) {
    // For a submodel holding the pair f-g, f is continued on side 0 and g on side 1. A submodel
    // without equivalences continues nothing.
    const Term pairs = Term::var();
    std::vector<Term> items;
    if (!has_link_equivalences(Term(submodel), pairs) || !list_to_vector(pairs, items)) return false;
    return std::any_of(items.begin(), items.end(),
                       [&](const Term& p) { return atom_of(p.deref().arg(side)) == section; });
}

// Only a bound, positive integer code counts as a parameter; with a code of 0 the answer depends
// on the cloud test alone.
bool parameter_or_cloud(Atom node) {
    const Term code = Term::var();
    if (is_parameter(Term(node), code) && code.is_int() && code.as_int() > 0) return true;
    return element_has_sort(node, cloud_a);
}

}  // namespace

bool status_affects(const Term& x, const Term& y, Cont k) {
    auto a = atom_of(x);
    return a && offer_each(status_answers(*a), y, k);
}

bool presence_affects(const Term& x, const Term& y, Cont k) {
    auto a = atom_of(x);
    return a && offer_each(presence_answers(*a), y, k);
}

bool is_top_arc(const Term& arc) {
    auto a = atom_of(arc);
    auto e = a ? graph::ends(*a) : std::nullopt;
    return e && appears(Term(e->from)) && (appears(Term(e->to)) || graph::has_class(e->to, function_a));
}

bool old_cloud(const Term& node) {
    auto n = atom_of(node);
    return n && graph::has_class(*n, cloud_a) && (!graph::arcs_from(*n).empty() || !graph::arcs_into(*n).empty());
}

// A chain in which no bow tie is found gives false, as does the section that carries the bow tie.
bool connects_ghost_flow(const Term& type, const Term& element) {
    auto e = atom_of(element);
    if (!type.is_atom(influence_a) || !e || !element_has_sort(*e, transfer_a)) return false;
    auto bowtie = bowtie_section_of(*e);
    return bowtie && *bowtie != *e;
}

// The cloud test comes first because it holds for any type. After it, a flow section f finishing
// at the border of m is full once m holds a pair f-g, whereas an influence there may branch and is
// never full.
bool start_full(const Term& type, const Term& element) {
    if (old_cloud(element)) return true;
    auto t = atom_of(type), e = atom_of(element);
    if (!t || !e || !graph::has_type(*e, *t)) return false;
    auto border = border_at_finish(*e);
    return !border || (*t != influence_a && continued_at(*border, *e, 0));
}

bool finish_full(const Term& type, const Term& element) {
    if (old_cloud(element) || connects_ghost_flow(type, element)) return true;
    auto t = atom_of(type), e = atom_of(element);
    if (!t || !e || !graph::has_type(*e, *t)) return false;
    auto origin = graph::chain_start(*e);
    // Takes precedence over the border test: a chain from a parameter or cloud can still be
    // finished wherever this section starts.
    if (origin && parameter_or_cloud(*origin)) return false;
    auto border = border_at_start(*e);
    // With no border at its start the section is full. With one, section g is full only if the
    // submodel already holds a pair f-g; influences get no exemption here, unlike in start_full.
    return !(border && !continued_at(*border, *e, 1));
}

}  // namespace eng
