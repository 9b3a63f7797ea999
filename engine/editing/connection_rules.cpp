#include "editing/connection_rules.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "editing/drawing_services.h"
#include "editing/edit_effects.h"
#include "editing/link_sections.h"
#include "editing/session_services.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom compartment("compartment"), state("state"), function("function"), variable("variable"), event("event");
const Atom cloud("cloud"), flow("flow"), squirt("squirt"), influence("influence"), relation("relation");
const Atom alarm("alarm"), condition("condition"), creation("creation"), immigration("immigration");
const Atom reproduction("reproduction"), loss("loss"), submodel("submodel"), border("border"), sd("sd");

// Style sd: components with equations carry implicit function nodes.
const Atom sd_stock_ends[] = {compartment, cloud};
const Atom sd_state_ends[] = {state, cloud};
const Atom sd_influence_starts[] = {compartment, state, variable, flow, alarm, creation, immigration, reproduction, loss};
const Atom sd_influence_finishes[] = {variable, flow,     compartment, state,       event,        squirt,
                                      alarm,    condition, creation,   immigration, reproduction, loss};
const Atom sd_event_starts[] = {event, squirt};
const Atom sd_event_finishes[] = {event, squirt, state, alarm, condition, immigration, reproduction, loss};
const Atom submodels[] = {submodel};

const ConnectionRow sd_table[] = {
    {flow, sd_stock_ends, sd_stock_ends},
    {squirt, sd_stock_ends, sd_stock_ends},
    {squirt, sd_state_ends, sd_state_ends},
    {influence, sd_influence_starts, sd_influence_finishes},
    {influence, sd_event_starts, sd_event_finishes},
    {relation, submodels, submodels},
};

// Every other style: functions are components of their own, between
// their inputs and what they feed.
const Atom compartments[] = {compartment};
const Atom clouds[] = {cloud};
const Atom functions[] = {function};
const Atom variables[] = {variable};
const Atom flows[] = {flow};
const Atom function_finishes[] = {variable, flow, compartment, alarm, condition, creation, immigration, reproduction, loss};

const ConnectionRow function_table[] = {
    {flow, compartments, sd_stock_ends},
    {flow, clouds, sd_stock_ends},
    {influence, compartments, functions},
    {influence, functions, function_finishes},
    {influence, variables, functions},
    {influence, flows, functions},
    {relation, submodels, submodels},
};

bool lists(std::span<const Atom> classes, Atom cls) {
    return std::find(classes.begin(), classes.end(), cls) != classes.end();
}

Atom current_style() {
    const Term style = Term::var();
    return get_style(style) && style.is_atom() ? style.as_atom() : sd;
}

bool primitive(Atom kind) { return is_primitive(Term(kind)); }

// The class test of a finish whose type is primitive and not the link's
// own: a row lists it among its finishes and the effective start among
// its starts, any start doing for a start that is not primitive.
bool table_allows_finish(Atom type, Atom start_kind, Atom finish_kind) {
    for (const ConnectionRow& row : connection_table(current_style()))
        if (row.type == type && lists(row.finishes, finish_kind) &&
            (!primitive(start_kind) || lists(row.starts, start_kind)))
            return true;
    return false;
}

// The node at which an element starts: a link's start node, else itself.
std::optional<Atom> start_node(Atom element) {
    if (!graph::type_of(element)) return element;
    auto e = graph::ends(element);
    return e ? std::optional<Atom>(e->from) : std::nullopt;
}

// A finish that is a section of the link's own type: it must be its
// chain's first section, starting outside the effective start's parent.
bool joins_own_type(Atom finish, Atom effective_start) {
    auto f0 = start_node(finish);
    auto s = start_node(effective_start);
    if (!f0 || !s || graph::chain_start(finish) != f0) return false;
    auto parent = graph::container(*s);
    return !parent || graph::container(*f0) != parent;
}

bool class_test(Atom type, Atom start, Atom finish) {
    auto start_kind = kind_of(start), finish_kind = kind_of(finish);
    if (!start_kind || !finish_kind) return false;
    if (!primitive(*finish_kind)) return true;
    std::optional<Atom> effective = start;
    if (*start_kind == type) {
        auto e = graph::ends(start);
        if (!e) return false;
        effective = e->from;
    }
    if (*finish_kind == type) return joins_own_type(finish, *effective);
    auto effective_kind = kind_of(*effective);
    return effective_kind && table_allows_finish(type, *effective_kind, *finish_kind);
}

bool both_complete_flows(Atom type, Atom start, Atom finish) {
    return type == flow && kind_of(start) == flow && kind_of(finish) == flow && draws_complete(Term(start)) &&
           draws_complete(Term(finish));
}

// The nodes an influence onto the finish ends at: its implicit function
// nodes; for a submodel, the submodel and its border nodes.
std::vector<Atom> influence_targets(Atom finish) {
    std::vector<Atom> targets;
    const Term fn = Term::var();
    implicit_function(Term(finish), fn, [&] {
        if (auto f = atom_of(fn)) targets.push_back(*f);
        return false;
    });
    if (graph::has_class(finish, submodel)) {
        targets.push_back(finish);
        for (Atom part : drawing_contents(finish))
            if (graph::has_class(part, border)) targets.push_back(part);
    }
    return targets;
}

bool already_connected(Atom start, Atom target) {
    if (graph::type_of(start) && terminates(Term(start), Term(target))) return true;
    for (Atom arc : graph::arcs_into(target))
        if (graph::has_type(arc, influence) && graph::chain_start(arc) == start) return true;
    return false;
}

bool duplicate_influence(Atom start, Atom finish) {
    for (Atom target : influence_targets(finish))
        if (already_connected(start, target)) return true;
    return false;
}

bool lies_inside(Atom container, Atom element) { return element != container && contains(Term(container), Term(element)); }

// The turn-back test for one section of the link's type that runs into a
// submodel: drawn in it, the other end must stay inside when the section
// is continued (leave, when it is joined); drawn outside, the reverse.
bool turns_back(Atom type, Atom section, Atom other, bool continued) {
    if (!graph::has_type(section, type)) return false;
    auto into = border_at_finish(section);
    if (!into) return false;
    const bool drawn_in = find_all_comps(Term(*into), Term(section));
    const bool inside = lies_inside(*into, other);
    return continued ? drawn_in == inside : drawn_in != inside;
}

std::vector<Atom> relation_origins_ending_at(Atom node) {
    std::vector<Atom> out;
    for (Atom arc : graph::arcs_into(node))
        if (graph::has_type(arc, relation) && !graph::has_successor(arc))
            if (auto origin = graph::chain_start(arc)) out.push_back(*origin);
    return out;
}

}  // namespace

std::span<const ConnectionRow> connection_table(Atom style) {
    if (style == sd) return sd_table;
    return function_table;
}

bool can_connect(const Term& type, const Term& start_class, const Term& finish_class, Cont k) {
    for (const ConnectionRow& row : connection_table(current_style()))
        for (Atom s : row.starts)
            for (Atom f : row.finishes)
                if (offer([&] { return unify(type, Term(row.type)) && unify(start_class, Term(s)) && unify(finish_class, Term(f)); }, k))
                    return true;
    return false;
}

bool can_connect(const Term& type, const Term& start_class, const Term& finish_class) {
    TrailScope scope;
    if (!can_connect(type, start_class, finish_class, [] { return true; })) return false;
    scope.keep();
    return true;
}

bool can_start(const Term& type, const Term& element) {
    auto t = atom_of(type), e = atom_of(element);
    if (!t || !e) return false;
    auto kind = kind_of(*e);
    if (!kind) return false;
    TrailScope scope;
    if (*kind != *t && !can_connect(type, Term(*kind), Term::var())) return false;
    return !start_full(type, element);
}

bool can_finish(const Term& type, const Term& start, const Term& finish) {
    auto t = atom_of(type), s = atom_of(start), f = atom_of(finish);
    if (!t || !s || !f) return false;
    TrailScope scope;
    if (!appears(finish) && !contains(finish, start)) return false;
    if (!different(start, finish)) return false;
    if (u_turn(type, start, finish)) return false;
    if (!class_test(*t, *s, *f)) return false;
    if (finish_full(type, finish)) return false;
    if (both_complete_flows(*t, *s, *f)) return false;
    if (*t == relation && membership_depends(finish, start)) return false;
    if (*t == influence && duplicate_influence(*s, *f)) return false;
    return true;
}

bool u_turn(const Term& type, const Term& start, const Term& finish) {
    auto t = atom_of(type), s = atom_of(start), f = atom_of(finish);
    return t && s && f && (turns_back(*t, *s, *f, true) || turns_back(*t, *f, *s, false));
}

bool different(const Term& a, const Term& b) {
    auto x = atom_of(a), y = atom_of(b);
    if (!x || !y) return false;
    auto base_a = base_of(*x);
    return base_a && base_a != base_of(*y);
}

bool membership_depends(const Term& a, const Term& b) {
    auto ancestor = atom_of(a), start = atom_of(b);
    if (!ancestor || !start) return false;
    // Relations can run both ways between two submodels: each element is
    // climbed from once.
    std::unordered_set<Atom> seen{*start};
    std::vector<Atom> pending{*start};
    while (!pending.empty()) {
        const Atom z = pending.back();
        pending.pop_back();
        std::vector<Atom> above = containers_of(z);
        for (Atom origin : relation_origins_ending_at(z)) above.push_back(origin);
        if (std::find(above.begin(), above.end(), *ancestor) != above.end()) return true;
        // Pushed in reverse, so that containers are climbed from first.
        for (auto it = above.rbegin(); it != above.rend(); ++it)
            if (seen.insert(*it).second) pending.push_back(*it);
    }
    return false;
}

}  // namespace eng
