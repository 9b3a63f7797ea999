/*
 * Answers questions about single elements of the model without changing it. Structure reads pass
 * straight to the store, while chain_start, has_graphic and the three value reads pose a query
 * with a fresh variable inside a trail scope, so that no binding outlasts the call. An empty
 * optional means nothing was found.
 */
#include "graph_reading.h"

#include "database.h"
#include "graphics_vocabulary.h"
#include "link_chains.h"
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
    // The atom is read before the scope ends, since its undoing unbinds the slot.
    return atom_of(slot);
}

// The value of the first stored Relation(Element, Key, Value), asked
// without the Key of Value property term the vocabulary reads.
std::optional<Term> first_value(Atom relation, Atom element, Atom key) {
    TrailScope undo;
    const Term value = Term::var();
    if (!query_model(vocabulary::fact(relation, {Term(element), Term(key), value}))) return std::nullopt;
    // Dereferenced while still bound: `value` itself would be an unbound variable again once the
    // scope ends.
    return value.deref();
}

}  // namespace

std::optional<Atom> class_of(Atom node) { return structure::node_class(node); }

std::optional<Atom> type_of(Atom arc) { return structure::arc_type(arc); }

// An absent class equals no atom, so a node without one gives false; has_type works the same way.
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

std::optional<Atom> predecessor(Atom arc) { return structure::predecessor(arc); }

bool has_successor(Atom arc) { return !structure::successors(arc).empty(); }

std::vector<Atom> earlier_sections(Atom arc) { return sections_before(arc); }

std::vector<Atom> later_sections(Atom arc) { return sections_after(arc); }

Atom first_section(Atom arc) {
    // The list runs first section first: in a chain a, b, c it is a, b for c, which gives a; for a
    // it is empty, which gives a itself.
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

// The relation names do not follow the function names: a class refinement is read from
// node_refinement, a model refinement from node_attribute.
std::optional<Term> class_refinement(Atom node, Atom key) { return first_value(names::node_refinement, node, key); }

std::optional<Term> arc_attribute(Atom arc, Atom key) { return first_value(names::arc_info, arc, key); }

std::optional<Term> model_refinement(Atom node, Atom key) { return first_value(names::node_attribute, node, key); }

}  // namespace eng::graph
