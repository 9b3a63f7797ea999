// Handlers of the records that tie nodes together: arc/6, links/2,
// references/2 and the older ghosts/2.
#include "model/containment.h"
#include "model/fresh_identifiers.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/record_fields.h"
#include "modelfiles/record_handlers.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom from_atom("from"), to_atom("to"), attached_atom("attached"),
    children_atom("children"), function_atom("function"), local_atom("local"), missing_atom("missing"),
    references_atom("references"), has_ghosts_atom("has_ghosts"), is_ghost_atom("is_ghost");

Term ends(const Term& from, const Term& to) {
    return Term::compound(to_atom, {Term::compound(from_atom, {from}), to});
}

// An arc with ends: one that a connection holds.
bool has_ends(const Term& arc) {
    if (!arc.is_atom()) return false;
    TrailScope scope;
    return is_connector(arc, ends(Term::var(), Term::var()));
}

// The mapped identifier of a file identifier, as a term.
std::optional<Term> mapped(const Term& id, const IdMapping& mode) {
    if (!id.is_atom()) return std::nullopt;
    const std::optional<Atom> m = mode.match(id.as_atom());
    if (!m) return std::nullopt;
    return Term(*m);
}

// The first node on the line of `arc` whose class is function.
std::optional<Term> valve_of(const Term& arc) {
    std::optional<Term> found;
    const Term part = Term::var();
    has_part(arc, part, [&] {
        if (has_class(part, Term(function_atom))) found = part.deref();
        return found.has_value();
    });
    return found;
}

// Every arc at the node joins two ends of one end container.
bool arcs_still_join(Atom node) {
    for (const std::vector<Atom>& arcs : {graph::arcs_from(node), graph::arcs_into(node)})
        for (Atom arc : arcs) {
            const std::optional<graph::Ends> e = graph::ends(arc);
            if (!e || parent_of(e->from) != parent_of(e->to)) return false;
        }
    return true;
}

// The older form: an arc record whose To is an arc places From on its line.
// The move is refused where it would cut the node off the model tree (a
// line inside the node itself) or leave an arc at it joining two levels.
bool place_on_line(const Term& node, const Term& line) {
    if (!node.is_atom()) return false;
    const std::optional<Atom> container = container_of(node.as_atom());
    if (!container) return false;
    is_no_longer_part_of(node, Term(*container));
    return is_also_part_of(node, line) && is_model_class(node) && arcs_still_join(node.as_atom());
}

}  // namespace

bool arc(const Term& id, const Term& from, const Term& to, const Term& type, const Term& attributes,
         const Term& graphics, const Term&, IdMapping& mode) {
    std::vector<Term> attrs, graphic_items;
    if (!list_to_vector(attributes, attrs) || !list_to_vector(graphics, graphic_items) || !id.is_atom()) return false;
    Term parts = Term(atoms::nil);
    if (!attrs.empty()) {
        Term key, value;
        if (key_value(attrs.front(), key, value) && (key.is_atom(attached_atom) || key.is_atom(children_atom))) {
            parts = value;
            attrs.erase(attrs.begin());
        }
    }
    const std::optional<Term> new_from = mapped(from, mode), new_to = mapped(to, mode);
    if (!new_from || !new_to) return false;
    // A second arc record of one identifier (a text a faulty store wrote)
    // is a link of its own: merge mode places it under a fresh identifier
    // and leaves the identifier's pair to the first, which every other
    // record that names the identifier then means.
    const bool named_before = !mode.is_copy() && mode.match(id.as_atom());

    if (has_ends(*new_to)) return !named_before && place_on_line(*new_from, *new_to);

    // An identifier that a connected arc holds is not taken over: merge mode
    // draws a fresh one, copy mode refuses the record (an arc has one pair
    // of ends).  Merge mode also draws a fresh one for a withheld
    // identifier: an undo ring or a restore may bring its arc back.
    if (mode.is_copy() && has_ends(id)) return false;
    const bool taken = named_before || has_ends(id) || identifier_withheld(id.as_atom());
    const Term new_id = mode.is_copy() || !taken ? id.deref() : Term::var();
    if (has_ends(*new_from)) {
        const std::optional<Term> valve = valve_of(*new_from);
        if (!valve || !is_new_connector(new_id, ends(*valve, *new_to))) return false;
    } else if (!is_new_connector(new_id, ends(*new_from, *new_to))) {
        return false;
    }
    if (!named_before) mode.add(id.as_atom(), new_id.as_atom());
    return add_children(mode, new_id, parts) && add_each(new_id, attrs, has_new_attribute) &&
           add_each(new_id, graphic_items, has_new_graphical_attribute) && has_new_type(new_id, type);
}

void clear_missing_arcs() { facts().retractall(Term::compound(missing_atom, {Term::var()})); }

std::optional<Term> first_missing_arc() {
    const Term arc = Term::var();
    if (!facts().first(Term::compound(missing_atom, {arc}))) return std::nullopt;
    return copy_term(arc);
}

bool links(const Term& submodel, const Term& pairs, const Term&, IdMapping& mode) {
    std::vector<Term> items;
    if (!list_to_vector(pairs, items)) return false;
    auto placed = [&] {
        const std::optional<Term> new_submodel = mapped(submodel, mode);
        if (!new_submodel) return false;
        std::vector<Term> mapped_pairs;
        for (const Term& item : items) {
            const Term& pair = item.deref();
            if (!pair.is_compound(atoms::minus, 2)) return false;
            const std::optional<Term> prev = mapped(pair.arg(0), mode), next = mapped(pair.arg(1), mode);
            if (!prev || !next || !has_ends(*prev) || !has_ends(*next)) return false;
            mapped_pairs.push_back(Term::compound(atoms::minus, {*prev, *next}));
        }
        sort_terms(mapped_pairs, true);
        if (mapped_pairs.size() != items.size()) return false;
        if (!has_new_link_equivalences(*new_submodel, Term::list(mapped_pairs))) return false;
        TrailScope scope;
        return has_link_equivalences(*new_submodel, Term::var());
    };
    if (placed()) return true;
    clear_missing_arcs();
    for (const Term& item : items) {
        const Term& pair = item.deref();
        if (!pair.is_compound(atoms::minus, 2)) continue;
        for (unsigned side = 0; side < 2; ++side) {
            const Term& arc_id = pair.arg(side);
            const bool lacking = mode.is_copy() ? !has_ends(arc_id) : !mapped(arc_id, mode);
            if (lacking) facts().assertz(Term::compound(missing_atom, {copy_term(arc_id)}));
        }
    }
    return false;
}

std::optional<Term> update_locals(const Term& entries, const IdMapping& mode) {
    std::vector<Term> items;
    if (!list_to_vector(entries, items)) return std::nullopt;
    for (Term& item : items) {
        if (!item.is_compound(local_atom, 1)) continue;
        const std::optional<Term> arc_id = mapped(item.arg(0), mode);
        if (!arc_id) return std::nullopt;
        item = Term::compound(local_atom, {*arc_id});
    }
    return Term::list(items);
}

bool references(const Term& element, const Term& entries, const Term&, IdMapping& mode) {
    const std::optional<Term> new_element = mapped(element, mode);
    if (!new_element) return false;
    if (const std::optional<Term> locals = update_locals(entries, mode))
        if (has_new_model_refinement(*new_element, of(Term(references_atom), *locals))) return true;
    const std::optional<Term> translated = translate_all(entries, mode);
    return translated && has_new_attribute(*new_element, of(Term(references_atom), *translated));
}

bool ghosts(const Term& node, const Term& ghost_list, const Term&, IdMapping& mode) {
    const std::optional<Term> new_node = mapped(node, mode);
    const std::optional<Term> new_ghosts = translate_all(ghost_list, mode);
    if (!new_node || !new_ghosts) return false;
    if (!has_new_model_refinement(*new_node, of(Term(has_ghosts_atom), *new_ghosts))) return false;
    for (const Term* p = &new_ghosts->deref(); p->is_cons(); p = &p->arg(1).deref())
        if (!has_new_model_refinement(p->arg(0), of(Term(is_ghost_atom), *new_node))) return false;
    return true;
}

}  // namespace eng
