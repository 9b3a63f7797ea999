#include "graph_reading.h"

#include "database.h"
#include "graphics_vocabulary.h"
#include "link_chains.h"
#include "link_vocabulary.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng::graph {

using vocabulary::atom_of;
namespace names = vocabulary::names;

namespace {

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

std::optional<Atom> class_of(Atom node) { return structure::node_class(node); }

std::optional<Atom> type_of(Atom arc) { return structure::arc_type(arc); }

bool has_class(Atom node, Atom cls) { return class_of(node) == cls; }
bool has_type(Atom arc, Atom type) { return type_of(arc) == type; }

std::optional<Atom> container(Atom node) { return structure::container(node); }

std::vector<Atom> parts(Atom container) { return structure::parts(container); }

std::optional<Ends> ends(Atom arc) {
    const auto e = structure::ends(arc);
    if (!e) return std::nullopt;
    return Ends{e->from, e->to};
}

std::vector<Atom> arcs_into(Atom node) { return structure::arcs_into(node); }

std::vector<Atom> arcs_from(Atom node) { return structure::arcs_from(node); }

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
