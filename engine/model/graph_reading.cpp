#include "graph_reading.h"

#include "containment.h"
#include "graphics_vocabulary.h"
#include "link_chains.h"
#include "link_vocabulary.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng::graph {

using vocabulary::atom_of;
namespace names = vocabulary::names;

namespace {

// from F to T
Term link_ends(const Term& from, const Term& to) {
    return Term::compound(names::to, {Term::compound(names::from, {from}), to});
}

// The atom `slot` takes on the first answer of a query; bindings undone.
template <class Query>
std::optional<Atom> first(const Term& slot, Query&& query) {
    TrailScope undo;
    if (!query()) return std::nullopt;
    return atom_of(slot);
}

// The atoms `slot` takes over every answer of a query, in answer order.
template <class Query>
std::vector<Atom> every(const Term& slot, Query&& query) {
    std::vector<Atom> out;
    query([&] {
        if (auto a = atom_of(slot)) out.push_back(*a);
        return false;
    });
    return out;
}

std::optional<Term> first_value(const Term& value, bool found) {
    if (!found) return std::nullopt;
    return value.deref();
}

}  // namespace

std::optional<Atom> class_of(Atom node) {
    const Term cls = Term::var();
    return first(cls, [&] { return eng::has_class(Term(node), cls); });
}

std::optional<Atom> type_of(Atom arc) {
    const Term type = Term::var();
    return first(type, [&] { return eng::has_type(Term(arc), type); });
}

bool has_class(Atom node, Atom cls) { return class_of(node) == cls; }
bool has_type(Atom arc, Atom type) { return type_of(arc) == type; }

std::optional<Atom> container(Atom node) { return container_of(node); }

std::vector<Atom> parts(Atom container) {
    const Term part = Term::var();
    return every(part, [&](Cont k) { return has_part(Term(container), part, k); });
}

std::optional<Ends> ends(Atom arc) {
    TrailScope undo;
    const Term from = Term::var(), to = Term::var();
    if (!is_connector(Term(arc), link_ends(from, to))) return std::nullopt;
    auto f = atom_of(from), t = atom_of(to);
    if (!f || !t) return std::nullopt;
    return Ends{*f, *t};
}

std::vector<Atom> arcs_into(Atom node) {
    const Term arc = Term::var();
    const Term link = link_ends(Term::var(), Term(node));
    return every(arc, [&](Cont k) { return is_connector(arc, link, k); });
}

std::vector<Atom> arcs_from(Atom node) {
    const Term arc = Term::var();
    const Term link = link_ends(Term(node), Term::var());
    return every(arc, [&](Cont k) { return is_connector(arc, link, k); });
}

std::optional<Atom> predecessor(Atom arc) {
    const Term prev = Term::var();
    return first(prev, [&] { return follows(Term(arc), prev); });
}

bool has_successor(Atom arc) {
    TrailScope undo;
    return follows(Term::var(), Term(arc));
}

std::vector<Atom> earlier_sections(Atom arc) {
    const Term earlier = Term::var();
    return every(earlier, [&](Cont k) { return sequence(earlier, Term(arc), k); });
}

std::vector<Atom> later_sections(Atom arc) {
    const Term later = Term::var();
    return every(later, [&](Cont k) { return sequence(Term(arc), later, k); });
}

Atom first_section(Atom arc) {
    const std::vector<Atom> before = earlier_sections(arc);
    return before.empty() ? arc : before.front();
}

std::optional<Atom> chain_start(Atom arc) {
    const Term start = Term::var();
    return first(start, [&] { return initiates(Term(arc), start); });
}

bool has_graphic(Atom element, Atom key) {
    TrailScope undo;
    return has_graphical_attribute(Term(element), Term::compound(names::of, {Term(key), Term::var()}));
}

std::optional<Term> class_refinement(Atom node, Atom key) {
    TrailScope undo;
    const Term value = Term::var();
    return first_value(value, has_class_refinement(Term(node), Term::compound(names::of, {Term(key), value})));
}

std::optional<Term> arc_attribute(Atom arc, Atom key) {
    TrailScope undo;
    const Term value = Term::var();
    return first_value(value, has_attribute(Term(arc), Term::compound(names::of, {Term(key), value})));
}

std::optional<Term> model_refinement(Atom node, Atom key) {
    TrailScope undo;
    const Term value = Term::var();
    return first_value(value, has_model_refinement(Term(node), Term::compound(names::of, {Term(key), value})));
}

}  // namespace eng::graph
