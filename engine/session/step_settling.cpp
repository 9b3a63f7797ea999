#include "session/step_settling.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/edit_journal.h"
#include "model/hosts_and_ghosts.h"
#include "model/identifiers.h"
#include "model/link_vocabulary.h"
#include "modelfiles/model_rules.h"
#include "session/change_replay.h"
#include "session/owed_takings_back.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace hooks {
Hook<bool(const Term& submodel)> dissolve_component("dissolve_component", [](const Term&) { return false; });
}  // namespace hooks

namespace {

const Atom add_a("add"), remove_a("remove"), is_node_a("is_node"), is_arc_a("is_arc"), subsystem_a("subsystem"),
    influence_a("influence"), cloud_a("cloud"), border_a("border"), function_a("function"),
    connection_a("connection"), continues_a("continues"), submodel_a("submodel");

// Passes of taking along before the rules are checked: each pass sees the
// model as the passes before left the step; a chain of hanging elements
// is followed to its end within one pass, so one more is rare.
constexpr int settling_passes = 8;

// Elements by their identifiers' text, so that the first fault told is
// the same from run to run.
struct ByText {
    bool operator()(Atom a, Atom b) const { return a.text() < b.text(); }
};
using Elements = std::set<Atom, ByText>;

bool is_element(Atom a) { return node_number(a) || arc_number(a); }

// The node and arc identifiers the entries name.
Elements named_elements(const std::vector<Term>& entries) {
    Elements named;
    for (const Term& entry : entries) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        if (!fact || !fact->deref().is_compound()) continue;
        const Term& f = fact->deref();
        for (unsigned i = 0; i < f.arity(); ++i)
            if (f.arg(i).deref().is_atom() && is_element(f.arg(i).deref().as_atom()))
                named.insert(f.arg(i).deref().as_atom());
    }
    return named;
}

// The elements the store joins to an element: a node's container and
// links, a link's ends, the valves on it and its neighbouring sections.
// The parts of a node only where asked: a model node the step only adds
// to is joined to every element of the model, and a replay of a large
// model would check it whole at each step.
Elements joined_to(Atom element, bool with_parts = true) {
    Elements joined;
    const auto put = [&](const std::vector<Atom>& more) { joined.insert(more.begin(), more.end()); };
    if (with_parts || arc_number(element)) put(structure::parts(element));
    if (node_number(element)) {
        if (const std::optional<Atom> c = structure::container(element); c && is_element(*c)) joined.insert(*c);
        put(structure::arcs_from(element));
        put(structure::arcs_into(element));
    } else {
        if (const std::optional<structure::Ends> e = structure::ends(element)) joined.insert({e->from, e->to});
        if (const std::optional<Atom> p = structure::predecessor(element)) joined.insert(*p);
        put(structure::successors(element));
    }
    return joined;
}

// The facts the store holds about an element, each copied out.
std::vector<Term> facts_of(Atom element) {
    std::vector<Term> held;
    const Term e(element);
    const auto each = [&](const Term& pattern) {
        const std::vector<Term> found = model_answers(pattern);
        held.insert(held.end(), found.begin(), found.end());
    };
    if (node_number(element)) {
        held.push_back(Term::compound(is_node_a, {e}));
        each(Term::compound(subsystem_a, {Term::var(), e}));
        each(Term::compound("node_class", {e, Term::var()}));
        each(Term::compound("node_refinement", {e, Term::var(), Term::var()}));
        each(Term::compound("node_attribute", {e, Term::var(), Term::var()}));
    } else {
        held.push_back(Term::compound(is_arc_a, {e}));
        each(Term::compound("connection", {Term::var(), Term::var(), e}));
        each(Term::compound("arc_type", {e, Term::var()}));
        each(Term::compound("arc_info", {e, Term::var(), Term::var()}));
        each(Term::compound("continues", {e, Term::var()}));
        each(Term::compound("continues", {Term::var(), e}));
    }
    each(Term::compound("graphical_info", {e, Term::var(), Term::var()}));
    return held;
}

// What one pass finds the step must take along or pass over, read off the
// model as the step leaves it.
class Hanging {
public:
    // `linked`: the nodes the step's records joined links to, before any
    // of them was passed over.
    Hanging(const std::vector<Term>& entries, const Elements& linked) : linked_(linked) {
        for (const Term& entry : entries) {
            bool added = false;
            const Term* fact = entry_fact(entry, added);
            if (!fact) continue;
            const Term& f = fact->deref();
            if (added && f.is_compound(is_arc_a, 1) && f.arg(0).deref().is_atom())
                made_arcs_.insert(f.arg(0).deref().as_atom());
            if (added && f.is_compound(is_node_a, 1) && f.arg(0).deref().is_atom())
                made_nodes_.insert(f.arg(0).deref().as_atom());
            if (!added && f.is_compound(subsystem_a, 2) && f.arg(0).deref().is_atom() && f.arg(1).deref().is_atom())
                container_before_.insert_or_assign(f.arg(1).deref().as_atom(), f.arg(0).deref().as_atom());
        }
    }

    // From the elements around the step (around_step) and those it names.
    void find(Elements examined, const Elements& named) {
        for (Atom e : named) examined.merge(joined_to(e, false));
        for (bool more = true; more;) {
            more = false;
            for (Atom e : Elements(examined)) {
                if (doomed_.contains(e) || rehomed_.contains(e) || !element_exists(e)) continue;
                if (node_number(e) ? judge_node(e) : judge_arc(e)) {
                    examined.merge(joined_to(e));
                    more = true;
                }
            }
        }
    }
    // The changes that take the doomed elements out and move the rehomed
    // ones, as the store holds them now: removals, then additions.
    std::vector<Term> changes() const {
        std::vector<Term> out;
        for (Atom e : doomed_)
            for (const Term& fact : facts_of(e)) out.push_back(Term::compound(remove_a, {fact}));
        for (const auto& [node, to] : rehomed_) {
            for (const Term& fact : facts_of(node))
                if (fact.is_compound(subsystem_a, 2)) out.push_back(Term::compound(remove_a, {fact}));
            out.push_back(Term::compound(add_a, {Term::compound(subsystem_a, {Term(to), Term(node)})}));
        }
        return out;
    }

private:
    bool gone(Atom e) const { return doomed_.contains(e) || !element_exists(e); }
    bool makes(Atom arc) const { return made_arcs_.contains(arc); }
    // The container a submodel the step takes away had before the step.
    std::optional<Atom> container_before(Atom submodel) const {
        const auto at = container_before_.find(submodel);
        return at == container_before_.end() ? std::nullopt : std::optional<Atom>(at->second);
    }

    bool judge_node(Atom node) {
        const std::optional<Atom> container = structure::container(node);
        const std::optional<Atom> cls = structure::node_class(node);
        const bool holds_itself = cls != function_a && cls != border_a;
        if (!container || (is_element(*container) && gone(*container))) {
            // A component left in a submodel the step takes away goes up a
            // level; anything else left without its container goes.
            const std::optional<Atom> up =
                container && node_number(*container) && holds_itself ? container_before(*container) : std::nullopt;
            if (up && (!is_element(*up) || !gone(*up))) rehomed_.insert_or_assign(node, *up);
            else doomed_.insert(node);
            return true;
        }
        // A cloud, a border node or a function node tied to its host that
        // loses its last link in this pass goes with it; a border node is
        // there only for its sections, so one the step left without any
        // (its sections passed over) goes too, and so does a function node
        // the step makes whose links to its host were passed over (the
        // person took the host away).
        if (cls == cloud_a || cls == border_a || (cls == function_a && !arc_number(*container))) {
            std::vector<Atom> links = structure::arcs_from(node);
            for (Atom a : structure::arcs_into(node)) links.push_back(a);
            bool all_doomed = !links.empty() || cls == border_a || lost_its_links(node);
            for (Atom a : links) all_doomed = all_doomed && doomed_.contains(a);
            if (all_doomed) return doomed_.insert(node).second;
        }
        return false;
    }

    bool judge_arc(Atom arc) {
        const std::optional<structure::Ends> ends = structure::ends(arc);
        bool hangs = !ends || gone(ends->from) || gone(ends->to);
        // A section goes with the section it carries on, and with the last
        // of those that carry it on: a branch of a fork goes alone.
        if (const std::optional<Atom> p = structure::predecessor(arc)) hangs = hangs || gone(*p);
        const std::vector<Atom> next = structure::successors(arc);
        bool all_next_gone = !next.empty();
        for (Atom s : next) all_next_gone = all_next_gone && gone(s);
        hangs = hangs || all_next_gone;
        if (!hangs && end_container(ends->from) != end_container(ends->to)) {
            if (makes_function_for(arc, *ends))
                return rehomed_.try_emplace(ends->from, *structure::container(ends->to)).second;
            hangs = true;
        }
        if (!hangs && makes(arc) && plain_influence(arc))
            for (Atom other : structure::arcs_from(ends->from)) {
                const std::optional<structure::Ends> o = structure::ends(other);
                if (other != arc && !doomed_.contains(other) && o && o->to == ends->to && plain_influence(other) &&
                    !makes(other))
                    hangs = true;
            }
        return hangs && doomed_.insert(arc).second;
    }
    bool lost_its_links(Atom function_node) const {
        return made_nodes_.contains(function_node) && linked_.contains(function_node) &&
               !appears(Term(function_node));
    }
    // The container an end lies in once the step has moved it.
    std::optional<Atom> end_container(Atom node) const {
        const auto at = rehomed_.find(node);
        return at == rehomed_.end() ? parent_of(node) : std::optional<Atom>(at->second);
    }
    // The function node and its influence the step makes for a host the
    // person has since put into another container: the gesture would make
    // them beside the host now, so the node goes where the host is.
    bool makes_function_for(Atom arc, const structure::Ends& ends) const {
        const std::optional<Atom> made_in = structure::container(ends.from);
        return makes(arc) && made_nodes_.contains(ends.from) && structure::arc_type(arc) == influence_a &&
               structure::node_class(ends.from) == function_a && made_in && !arc_number(*made_in) &&
               structure::container(ends.to);
    }
    // An influence of one section: one across a border ends at the
    // submodel, where others may end for other components inside.
    static bool plain_influence(Atom arc) {
        return structure::arc_type(arc) == influence_a && !structure::predecessor(arc) &&
               structure::successors(arc).empty();
    }

    const Elements& linked_;
    Elements made_arcs_;
    Elements made_nodes_;
    std::map<Atom, Atom, ByText> container_before_;
    Elements doomed_;
    std::map<Atom, Atom, ByText> rehomed_;
};

// The elements the entries take out.
Elements removed_elements(const std::vector<Term>& entries) {
    Elements removed;
    for (const Term& entry : entries) {
        bool added = true;
        const Term* fact = entry_fact(entry, added);
        if (fact && !added && exist_pred(*fact) && fact->deref().arg(0).deref().is_atom())
            removed.insert(fact->deref().arg(0).deref().as_atom());
    }
    return removed;
}

// The elements the entries name and those the store joins to them before
// the step: what the step removes is joined to nothing once it is gone.
Elements around_step(const std::vector<Term>& entries) {
    Elements around = named_elements(entries);
    const Elements removed = removed_elements(entries);
    for (Atom e : Elements(around)) around.merge(joined_to(e, removed.contains(e)));
    return around;
}

std::vector<Term> enacted_order(const Term& model, int slot) {
    std::vector<Term> entries = slot_entries(model, slot);
    sort_terms(entries, true);
    return entries;
}

// Runs `look` on the model as the slot leaves it, then puts the model
// back: should that run short even on the room kept aside, what is left
// is owed, so that the replay's failure never leaves a third model.
template <class Look>
auto as_step_leaves_it(const Term& model, const std::vector<Term>& entries, Look&& look) {
    Enactment trial(entries, Term::atom("forward"));
    try {
        trial.enact();
        auto seen = look();
        trial.take_back();
        return seen;
    } catch (...) {
        take_back_or_owe(model, trial);
        throw;
    }
}

// Enters the changes into the slot: a change of what the step itself put
// in takes that out instead.  True when the slot changed.
bool enter_changes(const Term& model, int slot, const std::vector<Term>& changes) {
    bool changed = false;
    for (const Term& change : changes) {
        const bool adds = change.is_compound(add_a, 1);
        if (take_slot_entry(model, slot, Term::compound(adds ? remove_a : add_a, {change.arg(0)}))) {
            changed = true;
        } else if (!slot_holds_entry(model, slot, change)) {
            add_slot_entry(model, slot, change);
            changed = true;
        }
    }
    return changed;
}

// One pass of taking along: true when it changed the slot.
bool take_along(const Term& model, int slot, const Elements& linked) {
    const std::vector<Term> entries = enacted_order(model, slot);
    Elements around = around_step(entries);
    // What the model holds about what the step removes goes with it, the
    // facts the step's records did not name (a continuation the person
    // drew on to a removed line) among them.
    std::vector<Term> changes;
    for (Atom e : removed_elements(entries))
        for (const Term& fact : facts_of(e)) changes.push_back(Term::compound(remove_a, {fact}));
    const std::vector<Term> hanging_changes = as_step_leaves_it(model, entries, [&] {
        Hanging hanging(entries, linked);
        hanging.find(std::move(around), named_elements(entries));
        return hanging.changes();
    });
    changes.insert(changes.end(), hanging_changes.begin(), hanging_changes.end());
    return enter_changes(model, slot, changes);
}

std::optional<Atom> atom_arg(const Term& fact, unsigned i) {
    const Term& a = fact.deref().arg(i).deref();
    return a.is_atom() ? std::optional<Atom>(a.as_atom()) : std::nullopt;
}

// The facts the entries put in.
std::vector<Term> added_facts(const std::vector<Term>& entries) {
    std::vector<Term> facts;
    for (const Term& entry : entries) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        if (fact && added && fact->deref().is_compound()) facts.push_back(fact->deref());
    }
    return facts;
}

// The nodes the step's records join links to.
Elements linked_by_step(const std::vector<Term>& entries) {
    Elements linked;
    for (const Term& fact : added_facts(entries))
        if (fact.is_compound(connection_a, 3))
            for (const unsigned end : {0u, 1u})
                if (const std::optional<Atom> n = atom_arg(fact, end)) linked.insert(*n);
    return linked;
}

// The sections of a link meet at a submodel and at a border node inside
// it, one on each side of its border.  Records that end a section at the
// very node the next one starts from make a link joining two containers
// wherever the person has put its ends: the file has been damaged, and
// passing the link over would lose it unseen.
void refuse_sections_met_at_one_node(const std::vector<Term>& entries) {
    std::map<Atom, structure::Ends, ByText> ends;
    std::vector<std::pair<Atom, Atom>> ties;
    for (const Term& fact : added_facts(entries)) {
        if (fact.is_compound(connection_a, 3)) {
            const std::optional<Atom> to = atom_arg(fact, 0), from = atom_arg(fact, 1), arc = atom_arg(fact, 2);
            if (to && from && arc) ends.insert_or_assign(*arc, structure::Ends{*from, *to});
        } else if (fact.is_compound(continues_a, 2)) {
            const std::optional<Atom> prev = atom_arg(fact, 0), next = atom_arg(fact, 1);
            if (prev && next) ties.emplace_back(*prev, *next);
        }
    }
    for (const auto& [prev, next] : ties) {
        const auto p = ends.find(prev), n = ends.find(next);
        if (p != ends.end() && n != ends.end() && p->second.to == n->second.from)
            refuse_record(Term::compound("ill_formed", {Term::compound("arc_across_containers", {Term(prev)})}));
    }
}

// One of the element's own facts, which go with it: its record, its
// container, its class, properties and geometry.
bool own_fact(const Term& fact, Atom element) {
    static const Atom node_class_a("node_class"), node_refinement_a("node_refinement"),
        node_attribute_a("node_attribute"), graphical_info_a("graphical_info");
    const Term& f = fact.deref();
    if (f.is_compound(subsystem_a, 2)) return f.arg(1).deref().is_atom(element);
    const bool of_a_node = f.is_compound(is_node_a, 1) || f.is_compound(node_class_a, 2) ||
                           f.is_compound(node_refinement_a, 3) || f.is_compound(node_attribute_a, 3) ||
                           f.is_compound(graphical_info_a, 3);
    return of_a_node && f.arg(0).deref().is_atom(element);
}

int depth_of(Atom node) {
    int depth = 0;
    for (std::optional<Atom> c = structure::container(node); c && node_number(*c) && depth < 10000;
         c = structure::container(*c))
        ++depth;
    return depth;
}

// What the change log gained between two readings of its entries: an
// entry it holds now and did not, or the opposite of one a change
// cancelled.
std::vector<Term> log_changes(const std::vector<Term>& before, const std::vector<Term>& after) {
    std::map<Term, int, TermLess> held;
    for (const Term& entry : before) ++held[entry];
    std::vector<Term> changes;
    for (const Term& entry : after)
        if (held[entry]-- <= 0) changes.push_back(copy_term(entry));
    for (const auto& [entry, count] : held) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        for (int n = 0; fact && n < count; ++n)
            changes.push_back(Term::compound(added ? remove_a : add_a, {copy_term(*fact)}));
    }
    return changes;
}

// A submodel the step takes away may still hold what the person put into
// it since (a component with its function node, the border node of a link
// drawn across its border): Edit > delete would take it whole, so the same
// deletion is made, in the model as the step leaves all but the submodel
// itself, innermost submodel first.  The changes it makes, but those to
// the submodels, which the step takes away.  It is tried as Edit > delete
// makes it, under the drawing, since the routes of the links it joins are
// drawn to be found; the windows are drawn again from the model once it
// is taken back.
std::vector<Term> dissolve_what_is_left(const Term& model, int slot) {
    const std::vector<Term> entries = enacted_order(model, slot);
    std::vector<Atom> submodels;
    for (Atom e : removed_elements(entries))
        if (node_number(e) && structure::node_class(e) == submodel_a) submodels.push_back(e);
    if (submodels.empty()) return {};
    std::stable_sort(submodels.begin(), submodels.end(), [](Atom a, Atom b) { return depth_of(a) > depth_of(b); });
    const auto of_a_submodel = [&](const Term& fact) {
        return std::any_of(submodels.begin(), submodels.end(), [&](Atom s) { return own_fact(fact, s); });
    };
    std::vector<Term> kept;
    for (const Term& entry : entries) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        if (!fact || !of_a_submodel(*fact)) kept.push_back(entry);
    }
    bool tried = false;
    const auto redraw = [&] {
        if (tried && model.deref().is_atom()) redraw_windows_within(model.deref().as_atom());
    };
    std::vector<Term> changes;
    try {
        changes = as_step_leaves_it(model, kept, [&] {
            std::vector<Term> made;
            if (std::none_of(submodels.begin(), submodels.end(),
                             [](Atom s) { return !structure::parts(s).empty(); }))
                return made;
            const std::vector<Term> before = pending_entries();
            const std::size_t mark = open_edit_journal();
            tried = true;
            try {
                // A dissolve refused leaves the step as it was, which
                // takes what is left up a level on its own.
                bool dissolved = true;
                for (Atom s : submodels)
                    if (dissolved && !structure::parts(s).empty()) dissolved = hooks::dissolve_component(Term(s));
                if (dissolved) made = log_changes(before, pending_entries());
            } catch (...) {
                run_on_spare_room([&] { take_back_edit_journal(mark); });
                throw;
            }
            take_back_edit_journal(mark);
            return made;
        });
    } catch (...) {
        redraw();
        throw;
    }
    redraw();
    std::erase_if(changes, [&](const Term& change) { return of_a_submodel(change.arg(0)); });
    return changes;
}

std::optional<Term> first_fault(const Term& model, int slot) {
    const std::vector<Term> entries = enacted_order(model, slot);
    Elements checked = around_step(entries);
    return as_step_leaves_it(model, entries, [&]() -> std::optional<Term> {
        for (Atom e : named_elements(entries)) checked.merge(joined_to(e, false));
        for (Atom e : checked)
            if (std::optional<Term> fault = element_fault(e)) return copy_term(*fault);
        return std::nullopt;
    });
}

}  // namespace

void settle_replayed_step(const Term& model, int slot, StepChanges& changes) {
    const std::vector<Term> written = enacted_order(model, slot);
    refuse_sections_met_at_one_node(written);
    const Elements linked = linked_by_step(written);
    changes.pass_over_missing_elements(model, slot);
    enter_changes(model, slot, dissolve_what_is_left(model, slot));
    for (int pass = 0; pass < settling_passes && take_along(model, slot, linked); ++pass) {
    }
    if (const std::optional<Term> fault = first_fault(model, slot))
        refuse_record(Term::compound("ill_formed", {*fault}));
}

}  // namespace eng
