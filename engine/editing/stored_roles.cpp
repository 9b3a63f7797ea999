/*
 * Turns accepted input links into the role lists stored on arcs, and rotates a submodel's
 * references list so that one relation link comes last. In the first path the links are grouped by
 * arc, each group becomes a list of use terms, and that list replaces the arc's old role; the old
 * role must be read before it is overwritten, because it tells which names are already the user's.
 * In the second path the references list is rewritten first, then the same shift and total are
 * carried through nested submodels and influence roles. Both paths meet in the role attribute,
 * whose leading integers are positions in the references list.
 */
#include "editing/stored_roles.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editing/edit_scope.h"
#include "editing/parameters.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom input_link("input_link"), id("id"), use("use"), usr("usr"), role("role"), references("references"),
    input_links_were("input_links_were"), relation("relation"), influence("influence"), flow("flow"),
    squirt("squirt"), submodel("submodel"), function_class("function"), can_lookup("can_lookup"), local("local"),
    of("of"), to("to");

// Guards the bare argument accesses in arc_of and make_role, which rely on five fields and on an
// id of arc, role reference and location.
bool is_input_link(const Term& t) {
    const Term& l = t.deref();
    return l.is_compound(input_link, 5) && l.arg(0).deref().is_compound(id, 3);
}

const Term& arc_of(const Term& link) { return link.deref().arg(0).deref().arg(0); }

// A missing value and one that is no list both give an empty vector, so callers that must tell
// them apart test the optional themselves.
std::vector<Term> elements(const std::optional<Term>& list) {
    std::vector<Term> out;
    if (list && !list_to_vector(*list, out)) out.clear();
    return out;
}

// The link is in the list last handed out, field for field.
bool was_handed_out(const Term& link) {
    const Term remembered = Term::var();
    TrailScope undo;
    if (!facts().first(Term::compound(input_links_were, {remembered}))) return false;
    std::vector<Term> handed_out;
    if (!list_to_vector(remembered, handed_out)) return false;
    for (const Term& h : handed_out) {
        // Each trial has its own scope, so bindings made against one remembered link cannot affect
        // the comparison with the next.
        TrailScope trial;
        if (unify(h, link)) return true;
    }
    return false;
}

// The arc's role already marks the name of this reading as the user's.
bool marked_by_user(const Term& arc, const Term& role_ref, const Term& location) {
    const Term& a = arc.deref();
    if (!a.is_atom()) return false;
    for (const Term& entry : elements(graph::arc_attribute(a.as_atom(), role))) {
        const Term& e = entry.deref();
        if (e.is_compound(use, 4) && identical(e.arg(0), role_ref) && identical(e.arg(1), location) &&
            e.arg(2).deref().is_compound(usr, 1))
            return true;
    }
    return false;
}

struct Partition {
    std::vector<Term> mine, rest;
};

// Both halves keep list order. A term that is no input link goes to the rest instead of failing
// here; store_links rejects it once it reaches the front.
Partition partition_by_arc(const std::vector<Term>& links, const Term& arc) {
    Partition p;
    for (const Term& link : links) {
        const bool mine = is_input_link(link) && identical(arc_of(link), arc);
        (mine ? p.mine : p.rest).push_back(link);
    }
    return p;
}

// An existing role is changed with a to term and a first one added with an of term, so presence
// has to be tested beforehand.
bool store_role(const Term& arc, const Term& uses) {
    const Term& a = arc.deref();
    if (!a.is_atom()) return false;
    if (graph::arc_attribute(a.as_atom(), role))
        return has_changed_attribute(a, Term::compound(to, {Term(role), uses}));
    return has_new_attribute(a, Term::compound(of, {Term(role), uses}));
}

// Each pass handles the arc of the first remaining link and takes all links of that arc with it.
// For links on arcs A, B, A the first pass stores two uses on A and the second one use on B. The
// front link always lands in its own group, so the list shrinks and the loop ends.
bool store_links(std::vector<Term> links) {
    while (!links.empty()) {
        if (!is_input_link(links.front())) return false;
        const Term arc = arc_of(links.front());
        Partition p = partition_by_arc(links, arc);
        std::vector<Term> uses;
        for (const Term& link : p.mine) {
            const Term u = Term::var();
            // make_role looks at the arc's present role, so the whole group is converted before
            // store_role replaces it.
            if (!make_role(link, u)) return false;
            uses.push_back(u.deref());
        }
        if (!store_role(arc, Term::list(uses))) return false;
        links = std::move(p.rest);
    }
    return true;
}

// The last section of Arc's chain that ends at a node without going on:
// Arc itself, else the first of its later sections so, farthest first.
std::optional<Atom> last_section(Atom arc) {
    if (!graph::has_successor(arc)) return arc;
    for (Atom later : graph::later_sections(arc))
        if (!graph::has_successor(later)) return later;
    return std::nullopt;
}

// Every other relation link that ends at End loses the lookup setting.
void clear_other_lookups(Atom end, Atom arc) {
    for (Atom other : graph::arcs_into(end)) {
        if (!graph::has_type(other, relation) || graph::has_successor(other)) continue;
        // Arcs equivalent to the chosen one are passed over, so the setting is cleared on its
        // competitors alone.
        if (equivalent_arcs(Term(other), Term(arc))) continue;
        const Term host = Term::var();
        // The binding of host has to last until add_parameter has used it; the scope then drops it
        // before the next arc. A failed search or parameter change does not stop the loop.
        TrailScope undo;
        if (find_name_host(Term(other), host))
            add_parameter(host, Term::integer(2), Term(can_lookup), Term::integer(0));
    }
}

std::vector<Term> rolled(const std::vector<Term>& entries, int64_t shift, int64_t total) {
    std::vector<Term> out;
    for (const Term& e : entries) out.push_back(roll_match(e, shift, total));
    return out;
}

// Lets the renumbering skip lists that come out the same, so no change is recorded for them.
bool same_entries(const std::vector<Term>& a, const std::vector<Term>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Term& x, const Term& y) { return identical(x, y); });
}

// A missing or malformed references value reads as empty before and after rolling, so it is left
// as it stands.
void roll_references_of(Atom part, int64_t shift, int64_t total) {
    const auto stored = graph::model_refinement(part, references);
    const std::vector<Term> before = elements(stored);
    const std::vector<Term> after = rolled(before, shift, total);
    if (!stored || same_entries(before, after)) return;
    has_changed_model_refinement(Term(part), Term::compound(of, {Term(references), Term::list(after)}));
}

void roll_roles_into(Atom function_node, int64_t shift, int64_t total) {
    for (Atom arc : graph::arcs_into(function_node)) {
        if (!graph::has_type(arc, influence)) continue;
        const auto stored = graph::arc_attribute(arc, role);
        const std::vector<Term> before = elements(stored);
        const std::vector<Term> after = rolled(before, shift, total);
        if (!stored || same_entries(before, after)) continue;
        has_changed_attribute(Term(arc), Term::compound(to, {Term(role), Term::list(after)}));
    }
}

// The function nodes whose inputs may read End's relation links: its
// direct parts and the valves of the flows and squirts drawn in it.
bool reads_end_references(Atom node, Atom end) {
    const auto home = graph::container(node);
    if (!home) return false;
    if (*home == end) return true;
    // The flow or squirt is not compared with End here; renumber_parts passes in only elements
    // drawn in End, which supplies that restriction.
    return graph::has_type(*home, flow) || graph::has_type(*home, squirt);
}

void renumber_parts(Atom end, int64_t shift, int64_t total) {
    for (Atom element : drawing_contents(end)) {
        // Nested submodels count only when End contains them directly, since their numeric entries
        // are then positions in End's list.
        if (graph::has_class(element, submodel) && graph::container(element) == end)
            roll_references_of(element, shift, total);
        else if (graph::has_class(element, function_class) && reads_end_references(element, end))
            roll_roles_into(element, shift, total);
    }
}

}  // namespace

bool make_role(const Term& link, const Term& use_out) {
    if (!is_input_link(link)) return false;
    const Term& l = link.deref();
    const Term& ident = l.arg(0).deref();
    // A name once marked as the user's stays marked, even when its link comes back exactly as
    // handed out.
    const bool plain = was_handed_out(l) && !marked_by_user(ident.arg(0), ident.arg(1), ident.arg(2));
    const Term name = plain ? l.arg(2) : Term::compound(usr, {l.arg(2)});
    return unify(use_out, Term::compound(use, {ident.arg(1), ident.arg(2), name, l.arg(4)}));
}

bool update_links_and_vars(const Term& links) {
    std::vector<Term> items;
    if (!list_to_vector(links, items)) return false;
    return as_one_edit([&] { return store_links(std::move(items)); });
}

bool sort_for_link(const Term& links, const Term& arc, const Term& mine, const Term& rest) {
    std::vector<Term> items;
    if (!list_to_vector(links, items)) return false;
    const Partition p = partition_by_arc(items, arc);
    return unify(mine, Term::list(p.mine)) && unify(rest, Term::list(p.rest));
}

bool make_role_first(const Term& arc) {
    const Term& a = arc.deref();
    if (!a.is_atom()) return false;
    const auto last = last_section(a.as_atom());
    const auto last_ends = last ? graph::ends(*last) : std::nullopt;
    if (!last_ends) return false;
    const Atom end = last_ends->to;

    // This happens before the references are searched, so the lookup settings are cleared even
    // when the entry is absent or already last.
    clear_other_lookups(end, a.as_atom());

    const std::vector<Term> refs = elements(graph::model_refinement(end, references));
    const Term entry = Term::compound(local, {Term(*last)});
    const auto at = std::find_if(refs.begin(), refs.end(), [&](const Term& r) { return identical(r, entry); });
    if (at == refs.end()) return false;
    // The shift is the number of entries behind the chosen one. In [a, b, c, d] with b chosen, two
    // entries follow, so shift is 2 and total is 4.
    const auto shift = static_cast<int64_t>(refs.end() - at - 1), total = static_cast<int64_t>(refs.size());
    if (shift == 0) return false;

    // The list is rotated rather than having one entry pulled out, so that a single shift
    // describes every new position. With b chosen, [a, b, c, d] becomes [c, d, a, b].
    std::vector<Term> reordered(at + 1, refs.end());
    reordered.insert(reordered.end(), refs.begin(), at);
    reordered.push_back(entry);
    has_changed_model_refinement(Term(end), Term::compound(of, {Term(references), Term::list(reordered)}));
    renumber_parts(end, shift, total);
    return false;
}

// One subtraction is enough because n and shift are both expected to be below total. With shift 2
// and total 4, position 1 moves to 3, and position 2 gives 4 and wraps to 0.
int64_t roll_ref(int64_t n, int64_t shift, int64_t total) {
    const int64_t s = n + shift;
    return s >= total ? s - total : s;
}

// Entries such as local(Arc) begin with an atom and pass through untouched, so mixed lists can be
// rolled whole. With shift 2 and total 4, use(1, L, N, T) becomes use(3, L, N, T).
Term roll_match(const Term& term, int64_t shift, int64_t total) {
    const Term& t = term.deref();
    if (!t.is_compound()) return t;
    const Term& first = t.arg(0).deref();
    if (!first.is_int() || first.as_int() < 0) return t;
    std::vector<Term> args;
    for (unsigned i = 0; i < t.arity(); ++i) args.push_back(t.arg(i));
    args[0] = Term::integer(roll_ref(first.as_int(), shift, total));
    return Term::compound(t.name(), args);
}

}  // namespace eng
