#include "editing/encapsulation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editing/border_nodes.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/link_sections.h"
#include "editing/section_handover.h"
#include "editing/severed_links.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"

namespace eng {

using vocabulary::atom_of;
using vocabulary::names::from;
using vocabulary::names::minus;
using vocabulary::names::of;
using vocabulary::names::to;

namespace {

const Atom sink_a("sink"), source_a("source"), in_a("in"), out_a("out"), start_a("start"), finish_a("finish"),
    influence_a("influence"), line_a("line"), has_bowtie_a("has_bowtie"), value_a("value"), empty_a("");

using Atoms = std::vector<Atom>;

bool member(const Atoms& atoms, Atom a) { return std::find(atoms.begin(), atoms.end(), a) != atoms.end(); }

Term ends_term(Atom from_node, Atom to_node) {
    return Term::compound(to, {Term::compound(from, {Term(from_node)}), Term(to_node)});
}

// End moves to New: the short form `End to New` of has_changed_termination.
bool move_end(Atom arc, Atom end, Atom new_node) {
    return has_changed_termination(Term(arc), Term::compound(to, {Term(end), Term(new_node)}));
}

// The Prev-Next pairs of a submodel's link equivalences; empty when it has
// none.
std::vector<Term> equivalence_pairs(Atom submodel) {
    const Term pairs = Term::var();
    TrailScope undo;
    std::vector<Term> items;
    if (has_link_equivalences(Term(submodel), pairs)) list_to_vector(pairs.deref(), items);
    for (Term& p : items) p = p.deref();
    return items;
}

bool pair_is(const Term& pair, std::optional<Atom> prev, std::optional<Atom> next) {
    return (!prev || atom_of(pair.arg(0)) == prev) && (!next || atom_of(pair.arg(1)) == next);
}

// A crossing of Submodel's border already made for a chain from Origin:
// an influence section B beyond the border with its pair P-B.
struct Crossing {
    Term prev;
    Atom beyond;
};

std::optional<Crossing> crossing_from(Atom origin, Atom submodel) {
    const std::vector<Term> pairs = equivalence_pairs(submodel);
    std::optional<Crossing> found;
    const Term section = Term::var();
    initiates(section, Term(origin), [&] {
        const std::optional<Atom> b = atom_of(section);
        if (!b || border_at_start(*b) != submodel || !graph::has_type(*b, influence_a)) return false;
        for (const Term& p : pairs)
            if (pair_is(p, std::nullopt, *b)) {
                found = Crossing{p.arg(0).deref(), *b};
                return true;
            }
        return false;
    });
    return found;
}

// Step 3 of a branch: Arc no longer continues the section before it at
// the border it starts from.
bool leave_border_at_start(Atom arc) {
    const std::optional<Atom> s2 = border_at_start(arc);
    if (!s2) return true;
    const std::vector<Term> pairs = equivalence_pairs(*s2);
    std::vector<Term> remaining;
    for (const Term& p : pairs)
        if (!pair_is(p, std::nullopt, arc)) remaining.push_back(p);
    if (remaining.size() == pairs.size()) return false;
    return has_changed_link_equivalences(Term(*s2), Term::list(remaining));
}

// The empty value on the function node of a cut flow's base section, so
// that the section keeps the chain's function node when the cut is joined
// again.
void mark_base_function(Atom arc) {
    if (!element_has_sort(arc, has_bowtie_a)) return;
    const std::optional<Atom> base = base_of(arc);
    if (!base) return;
    const Term fn = Term::var();
    if (!implicit_function(Term(*base), fn)) return;
    const std::optional<Atom> f = atom_of(fn);
    if (f && !graph::class_refinement(*f, value_a))
        has_new_class_refinement(Term(*f), Term::compound(of, {Term(value_a), Term(empty_a)}));
}

// Whether every step of a cut will be accepted: the moved end of the arc
// and the new section each need both ends in one model, so Component must
// lie in the submodel and Other beside it.
bool can_cut(Atom submodel, Atom component, Atom other) {
    const std::optional<Atom> outside = parent_of(submodel);
    return outside && parent_of(component) == submodel && parent_of(other) == outside;
}

struct Cut {
    Atom submodel;
    const Atoms& components;
};

void cut_arc(const Cut& cut, Atom arc, Atom component, Atom direction) {
    const std::optional<graph::Ends> e = graph::ends(arc);
    if (!e) return;
    const Atom at_component = direction == sink_a ? e->from : e->to;
    const Atom other = direction == sink_a ? e->to : e->from;
    // An earlier cut of this walk may have moved the arc away.
    if (at_component != component || member(cut.components, other)) return;
    if (graph::has_type(arc, influence_a) && make_branch(Term(arc), Term(cut.submodel))) return;
    bool held_inside = false;
    for (Atom placed : graph::parts(arc)) held_inside = held_inside || member(cut.components, placed);
    add_section(Term(cut.submodel), Term(direction), Term(held_inside ? in_a : out_a), Term(arc), Term(component),
                Term(other), Term::var());
}

}  // namespace

bool encapsulate(const Term& parent, const Term& components, const Term& submodel) {
    if (components.deref().is_nil()) return true;
    return move_components(parent, components, submodel);
}

bool move_components(const Term& parent, const Term& components, const Term& submodel) {
    const std::optional<Atom> p = atom_of(parent), s = atom_of(submodel);
    std::vector<Term> items;
    if (!p || !s || !list_to_vector(components, items)) return true;
    Atoms listed;
    for (const Term& item : items)
        if (const std::optional<Atom> c = atom_of(item)) listed.push_back(*c);
    const Cut cut{*s, listed};
    for (Atom c : listed) {
        // The submodel itself never moves into itself.
        if (c == *s) continue;
        if (container_of(c) == *p) {
            is_no_longer_part_of(Term(c), Term(*p));
            is_also_part_of(Term(c), Term(*s));
        }
        for (Atom arc : graph::arcs_from(c)) cut_arc(cut, arc, c, sink_a);
        for (Atom arc : graph::arcs_into(c)) cut_arc(cut, arc, c, source_a);
    }
    return true;
}

bool make_branch(const Term& arc, const Term& submodel) {
    const std::optional<Atom> a = atom_of(arc), s = atom_of(submodel);
    if (!a || !s) return false;
    const std::optional<Atom> origin = graph::chain_start(*a);
    const std::optional<graph::Ends> e = graph::ends(*a);
    if (!origin || !e) return false;
    const std::optional<Crossing> crossing = crossing_from(*origin, *s);
    if (!crossing || crossing->beyond == *a) return false;
    const std::optional<graph::Ends> beyond = graph::ends(crossing->beyond);
    if (!beyond) return false;
    const bool branched = as_one_edit([&] {
        if (!leave_border_at_start(*a) || !move_end(*a, start_a, beyond->from)) return false;
        std::vector<Term> pairs{Term::compound(minus, {crossing->prev, Term(*a)})};
        for (const Term& p : equivalence_pairs(*s)) pairs.push_back(p);
        return has_changed_link_equivalences(Term(*s), Term::list(pairs));
    });
    // A border node the arc started from may be left without arcs.
    if (branched && border_node(Term(e->from))) remove_floater(Term(e->from));
    return branched;
}

bool add_section(const Term& submodel, const Term& direction, const Term& holder, const Term& arc,
                 const Term& component, const Term& other, const Term& new_arc) {
    const std::optional<Atom> s = atom_of(submodel), dir = atom_of(direction), held = atom_of(holder),
                              a = atom_of(arc), c = atom_of(component), o = atom_of(other);
    if (!s || !dir || !held || !a || !c || !o) return false;
    if ((*dir != sink_a && *dir != source_a) || (*held != in_a && *held != out_a)) return false;
    const std::optional<Atom> type = graph::type_of(*a);
    const std::optional<graph::Ends> e = graph::ends(*a);
    if (!type || !class_has_sort(*type, line_a) || !e) return false;
    const bool sink = *dir == sink_a, inside = *held == in_a;
    if ((sink ? e->from : e->to) != *c || (sink ? e->to : e->from) != *o) return false;
    if (!can_cut(*s, *c, *o)) return false;
    return as_one_edit([&] {
        mark_base_function(*a);
        const Term border = Term::var();
        if (!make_border_node(Term(*type), Term(*s), border)) return false;
        const Atom b = border.deref().as_atom();
        // The arc keeps the holder's side: its end on the other side moves
        // to the border point there (the submodel node outside, the border
        // node inside).  The new section joins the end given up to the
        // border point on that end's side, in the direction of the link.
        const Atom moved_end = sink != inside ? start_a : finish_a;
        if (!move_end(*a, moved_end, inside ? b : *s)) return false;
        const Atom given = inside ? *o : *c;
        const Atom new_from = sink ? (inside ? *s : *c) : (inside ? *o : b);
        const Atom new_to = sink ? (inside ? *o : b) : (inside ? *s : *c);
        if (!is_new_connector(new_arc, ends_term(new_from, new_to))) return false;
        if (moved_end == start_a) {
            switch_start_equivalences(Term(*a), new_arc);
            if (!now_follows(Term(*a), new_arc)) return false;
        } else {
            switch_finish_equivalences(Term(*a), new_arc);
            if (!now_follows(new_arc, Term(*a))) return false;
        }
        if (!copy_local_attributes(Term(*a), new_arc)) return false;
        change_references(Term(given), Term(*a), new_arc);
        add_implicit_function(new_arc, Term::var());
        return true;
    });
}

}  // namespace eng
