/*
 * Turns the links crossing a submodel's border into link records, and pairs its references list
 * with captions for writing and reading. For the records, for_each_group picks type and direction,
 * connections_of finds the crossings from the stored link equivalences, and record_for builds the
 * term by type. For the references, pair_with_captions works in both directions: save_references
 * gives it entries and gets captions, load_references the reverse. Searches that bind variables
 * take a trail mark first and undo to it before the next attempt, so a failed attempt leaves
 * nothing bound.
 */
#include "editing/interface_records.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "editing/input_links.h"
#include "editing/model_lookups.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/record_writing.h"

namespace eng {

namespace {

const Atom relation_a("relation"), flow_a("flow"), influence_a("influence"), in_a("in"), out_a("out"),
    compartment_a("compartment"), references_a("references"), local_a("local"), ancestor_a("ancestor"),
    obsolete_a("obsolete"), disused_a("/disused/"), none_a("none"), of_a("of"), minus_a("-"),
    link_a("link"), control_a("control"), entry_a("entry"), name_a("name");

// for_each_group follows this order, so relation records come before those of flows and
// influences, and in before out.
const std::array<Atom, 3> link_types{relation_a, flow_a, influence_a};
const std::array<Atom, 2> directions{in_a, out_a};

// The caption an element stands under; the blank for anything unnamed, as
// caption_for/2 gives it for `none` and `outside`.
Term caption_or_blank(const Term& element) {
    if (auto a = vocabulary::atom_of(element))
        if (auto c = caption_of(*a)) return *c;
    return Term::atom(" ");
}

std::optional<Term> caption_of_term(const Term& element) {
    auto a = vocabulary::atom_of(element);
    if (!a) return std::nullopt;
    return caption_of(*a);
}

// One group of link equivalences: Prev and its sorted continuations.
struct Group {
    Term prev;
    std::vector<Term> nexts;
};

// Joins neighbouring Prev-Next pairs that share Prev: a-c, a-b, d-e gives a with [b, c] and d with
// [e]. Just the last group is compared, so a Prev that returns after another one starts a second
// group. Items of another shape are skipped, and a submodel without equivalences gives no groups.
std::vector<Group> equivalence_groups(const Term& submodel) {
    std::vector<Group> groups;
    const Term pairs = Term::var();
    if (!has_link_equivalences(submodel, pairs)) return groups;
    for (const Term& pair : lookups::list_items(pairs)) {
        if (!pair.is_compound(minus_a, 2)) continue;
        const Term prev = pair.arg(0), next = pair.arg(1);
        if (groups.empty() || !identical(groups.back().prev, prev)) groups.push_back({prev, {}});
        groups.back().nexts.push_back(next);
    }
    for (Group& g : groups) sort_terms(g.nexts, true);
    return groups;
}

// The crossing is the section that touches the submodel node itself. For in that is Prev, which
// must end at the submodel; for out it is the first of the sorted continuations, which must start
// there. A group therefore gives at most one crossing per direction, even with several
// continuations. The sections have to be atoms.
std::optional<Term> crossing_of(const Group& group, Atom direction, Atom submodel) {
    if (direction == in_a) {
        auto e = graph::ends(group.prev.as_atom());
        if (e && e->to == submodel) return group.prev;
        return std::nullopt;
    }
    if (group.nexts.empty()) return std::nullopt;
    auto e = graph::ends(group.nexts.front().as_atom());
    if (e && e->from == submodel) return group.nexts.front();
    return std::nullopt;
}

// The section of the crossing's chain, the crossing or one after it, that
// ends at End; the arcs into End in the store's order.
std::optional<Atom> last_section(Atom crossing, Atom end) {
    // The crossing itself qualifies when it already ends at End; otherwise sequence must lead from
    // it to the arc.
    for (Atom arc : graph::arcs_into(end))
        if (arc == crossing || sequence(Term(crossing), Term(arc))) return arc;
    return std::nullopt;
}

// Offers at most one answer for each equivalence group. A group is passed over when it has no
// crossing in this direction, its type differs, the chain's two ends cannot be found, one of them
// has no caption, or no last section reaches the end.
bool connections_of(Atom submodel, Atom type, Atom direction, const Term& crossing, const Term& origin_caption,
                    const Term& end_caption, const Term& end, const Term& last, Cont k) {
    for (const Group& group : equivalence_groups(Term(submodel))) {
        const std::optional<Term> x = crossing_of(group, direction, submodel);
        if (!x || !graph::has_type(x->as_atom(), type)) continue;
        const Term origin = Term::var(), finish = Term::var();
        if (!connects_eg(*x, origin, finish)) continue;
        const std::optional<Term> oc = caption_of_term(origin), ec = caption_of_term(finish);
        const auto end_atom = vocabulary::atom_of(finish);
        const std::optional<Atom> l = end_atom ? last_section(x->as_atom(), *end_atom) : std::nullopt;
        if (!oc || !ec || !l) continue;
        const bool done = offer(
            [&] {
                return unify(crossing, *x) && unify(origin_caption, *oc) && unify(end_caption, *ec) &&
                       unify(end, finish) && unify(last, Term(*l));
            },
            k);
        if (done) return true;
    }
    return false;
}

// The chain's bow-tie section among the candidates, its units and name.
struct FlowSide {
    // name fills one of the two end places of the link record, units goes into its control(Units,
    // Side) term.
    Term name, units;
};

// Takes the first candidate that is its own bow-tie section. Its units stay at any when it has no
// implicit function or that function has no units.
std::optional<FlowSide> bowtie_among(const std::vector<Atom>& candidates) {
    for (Atom b : candidates) {
        if (bowtie_section_of(b) != b) continue;
        Term units = Term::atom("any");
        const Term fn = Term::var();
        if (implicit_function(Term(b), fn)) {
            const Term u = Term::var();
            if (get_spec_units(fn, u)) units = u;
        }
        // The arc's own name attribute comes before its caption, and a section with neither gets
        // the blank.
        const std::optional<Term> name = graph::arc_attribute(b, name_a);
        return FlowSide{name ? *name : caption_or_blank(Term(b)), units};
    }
    return std::nullopt;
}

bool is_compartment(const Term& node) {
    auto a = vocabulary::atom_of(node);
    return a && graph::has_class(*a, compartment_a);
}

// The one flow record a crossing gives: the control side equal to the
// direction first, then the other side.
std::optional<Term> flow_record(Atom direction, Atom crossing, const Term& origin, const Term& origin_caption,
                                const Term& end, const Term& end_caption) {
    // The bow-tie lies on one side of the crossing and a compartment must stand at the chain's far
    // end on the other. For direction in, side in needs a compartment at the end and a bow-tie
    // among the earlier sections or the crossing, giving link(Name, EndCaption, control(Units,
    // in)); side out needs a compartment at the origin and a bow-tie further on, giving
    // link(OriginCaption, Name, control(Units, out)). The loop takes in before out for both
    // directions.
    for (Atom side : directions) {
        const bool same = side == direction;
        if (!is_compartment(same ? end : origin)) continue;
        std::vector<Atom> candidates = same ? graph::earlier_sections(crossing) : graph::later_sections(crossing);
        // The crossing touches the submodel node from outside whichever way it runs, so it counts
        // among the candidates for side in and not for side out.
        if (side == in_a) candidates.push_back(crossing);
        const std::optional<FlowSide> b = bowtie_among(candidates);
        if (!b) continue;
        const Term data = Term::compound(control_a, {b->units, Term(side)});
        return same ? Term::compound(link_a, {b->name, end_caption, data})
                    : Term::compound(link_a, {origin_caption, b->name, data});
    }
    return std::nullopt;
}

// The origin's caption fills both places, because check_output compares Second with the caption of
// an influence's start node. Without any parameter entry there is no record.
std::optional<Term> influence_record(const Term& origin_caption, const Term& end, Atom last) {
    std::vector<Term> entries;
    const Term e = Term::var();
    get_param_entry(Term(last), end, e, [&] {
        entries.push_back(e.deref());
        return false;
    });
    if (entries.empty()) return std::nullopt;
    // apply_record compares Data with identical, so the entries need a fixed order; the same ones
    // in another order would be reported as a mismatch.
    sort_terms(entries, true);
    return Term::compound(link_a, {origin_caption, origin_caption, Term::list(entries)});
}

std::optional<Term> record_for(Atom type, Atom direction, Atom crossing, const Term& origin_caption,
                               const Term& end_caption, const Term& end, Atom last) {
    if (type == relation_a) {
        const std::optional<Term> c = caption_of(last);
        if (!c) return std::nullopt;
        return Term::compound(link_a, {origin_caption, end_caption, *c});
    }
    if (type == flow_a) {
        const Term origin = Term::var(), finish = Term::var();
        // The caller passes just the origin's caption, but flow_record has to test the origin node
        // itself, so the chain's ends are looked up again.
        if (!connects_eg(Term(crossing), origin, finish)) return std::nullopt;
        return flow_record(direction, crossing, origin, origin_caption, end, end_caption);
    }
    return influence_record(origin_caption, end, last);
}

// Calls each(type, direction) for the pairs that the arguments allow.
template <class Each>
bool for_each_group(const Term& type, const Term& direction, Each&& each) {
    // An open argument allows all its values and a bound one just its own: type flow with
    // direction open gives (flow, in), then (flow, out). A true from each stops both loops.
    for (Atom t : link_types)
        for (Atom d : directions) {
            if (!type.is_var() && !type.is_atom(t)) continue;
            if (!direction.is_var() && !direction.is_atom(d)) continue;
            if (each(t, d)) return true;
        }
    return false;
}

// A node without a references refinement and one whose refinement is no proper list both give
// nullopt; an empty list gives an empty vector.
std::optional<std::vector<Term>> references_of(Atom node) {
    const std::optional<Term> refs = graph::model_refinement(node, references_a);
    if (!refs) return std::nullopt;
    std::vector<Term> items;
    if (!list_to_vector(*refs, items)) return std::nullopt;
    return items;
}

// Works from either side. A known arc must start or end at the submodel, and its caption is then
// unified with the given one. With the arc open, the caption must be known and the arcs are
// searched for it; with both open there is nothing to search by and the match fails.
bool match_local(const Term& submodel, const Term& arc, const Term& caption) {
    if (!arc.is_var()) {
        if (!initiates(arc, submodel) && !terminates(arc, submodel)) return false;
        const std::optional<Term> c = caption_of_term(arc);
        return c && unify(caption, *c);
    }
    if (caption.is_var()) return false;
    const auto fits = [&] {
        const std::optional<Term> c = caption_of_term(arc);
        return c && identical(*c, caption);
    };
    const TrailMark m = trail().mark();
    // fits runs for each arc found, and its false asks for the next one. Arcs starting at the
    // submodel are tried before those ending there.
    if (initiates(arc, submodel, fits) || terminates(arc, submodel, fits)) return true;
    trail().undo_to(m);
    return false;
}

// The index is a position, counted from 0, in the parent's references list. That entry is matched
// from the parent's point of view through match_caption, so an entry that is itself
// ancestor(Index) climbs one container further. The climb ends in failure at a container without a
// parent or without references.
bool match_ancestor(const Term& submodel, const Term& index, const Term& caption) {
    auto s = vocabulary::atom_of(submodel);
    const std::optional<Atom> parent = s ? parent_of(*s) : std::nullopt;
    if (!parent) return false;
    const std::optional<std::vector<Term>> entries = references_of(*parent);
    if (!entries) return false;
    if (!index.is_var()) {
        // With three entries, 0 to 2 are accepted; 3, a negative number or a term that is no
        // integer fails before the list is touched.
        if (!index.is_int() || index.as_int() < 0 || static_cast<std::size_t>(index.as_int()) >= entries->size())
            return false;
        return match_caption(Term(*parent), (*entries)[index.as_int()], caption);
    }
    for (std::size_t n = 0; n < entries->size(); ++n) {
        const TrailMark m = trail().mark();
        if (match_caption(Term(*parent), (*entries)[n], caption) &&
            unify(index, Term::integer(static_cast<int64_t>(n))))
            return true;
        trail().undo_to(m);
    }
    return false;
}

// Settles one position of the two lists in three steps: a real match, then the pair of /disused/
// and obsolete, then a question to the user. The question is reached just when the caption is
// known and is not /disused/, because an open caption accepts the second step.
bool pair_one(const Term& submodel, const Term& entry, const Term& caption) {
    {
        const TrailMark m = trail().mark();
        if (match_caption(submodel, entry, caption)) return true;
        trail().undo_to(m);
    }
    {
        const TrailMark m = trail().mark();
        // When saving, an entry that matches nothing gets the caption /disused/; when loading,
        // that caption turns an open entry into obsolete.
        if (unify(caption, Term(disused_a)) && (!entry.is_var() || unify(entry, Term(obsolete_a)))) return true;
        trail().undo_to(m);
    }
    // The user may go on without the relation; the position then stands
    // for nothing.
    if (!query(Term::compound("missing_relation", {caption}), "warning", "top", Term::list({Term::atom("abort")}),
               Term::atom("more")))
        return false;
    // The position is kept and not dropped, since ancestor(Index) entries of inner submodels count
    // positions in this list. An entry already bound to something else fails here.
    return unify(entry, Term(obsolete_a));
}

}  // namespace

bool get_connection(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                    const Term& origin_caption, const Term& end_caption, const Term& end, const Term& last,
                    Cont k) {
    auto s = vocabulary::atom_of(submodel);
    if (!s) return false;
    // The chosen type and direction are bound before the crossings are searched, so k sees them.
    // for_each_group looks at both terms again for the next pair, so these bindings must not
    // outlast their turn.
    return for_each_group(type, direction, [&](Atom t, Atom d) {
        return offer(
            [&] {
                return unify(type, Term(t)) && unify(direction, Term(d));
            },
            [&] { return connections_of(*s, t, d, crossing, origin_caption, end_caption, end, last, k); });
    });
}

bool get_submodel_interface(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                            const Term& link, Cont k) {
    auto s = vocabulary::atom_of(submodel);
    if (!s) return false;
    return for_each_group(type, direction, [&](Atom t, Atom d) {
        // The search runs on variables of its own, and the caller's terms are unified once the
        // record is built. A link pattern such as link(First, Second, Open) therefore selects
        // among finished records; a crossing that gives no record is passed over.
        const Term x = Term::var(), oc = Term::var(), ec = Term::var(), end = Term::var(), last = Term::var();
        return connections_of(*s, t, d, x, oc, ec, end, last, [&] {
            const std::optional<Term> record =
                record_for(t, d, x.as_atom(), oc.deref(), ec.deref(), end.deref(), last.as_atom());
            if (!record) return false;
            return offer(
                [&] {
                    return unify(type, Term(t)) && unify(direction, Term(d)) && unify(crossing, x) &&
                           unify(link, *record);
                },
                k);
        });
    });
}

bool get_submodel_interface(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                            const Term& link) {
    // The continuation accepts at once, so the first matching record is taken and its bindings are
    // there for the caller, as apply_record needs to read the data.
    return get_submodel_interface(submodel, type, direction, crossing, link, [] { return true; });
}

bool get_param_entry(const Term& last, const Term& end, const Term& entry, Cont k) {
    const Term source_type = Term::var(), relation = Term::var(), location = Term::var();
    return get_link_source_data(last, end, Term::var(), source_type, relation, Term::var(), location, [&] {
        // A relation left open by the lookup is written as none, while a relation without a
        // caption gets the blank.
        const Term relation_caption = relation.is_var() ? Term(none_a) : caption_or_blank(relation);
        return offer(
            [&] {
                return unify(entry, Term::compound(entry_a, {source_type.deref(), relation_caption,
                                                             location.deref()}));
            },
            k);
    });
}

bool member_eg(const Term& element, const Term& list) {
    for (const Term& item : lookups::list_items(list)) {
        // A failed unify may have bound part of element; undoing it lets the next item start from
        // the same state.
        const TrailMark m = trail().mark();
        if (unify(element, item)) return true;
        trail().undo_to(m);
    }
    return false;
}

bool connects_eg(const Term& arc, const Term& origin, const Term& end) {
    return connects(arc, origin, end);
}

// The captions start open, so an entry that no longer matches is written as /disused/ and the user
// is not asked. Without a references list the atom no_references is written in its place. The
// writing happens before scope undoes the bindings.
void save_references(OutputStream& stream, const Term& submodel) {
    auto s = vocabulary::atom_of(submodel);
    const std::optional<Term> refs = s ? graph::model_refinement(*s, references_a) : std::nullopt;
    const TrailScope scope;
    const Term captions = Term::var();
    if (refs && pair_with_captions(submodel, *refs, captions))
        write_with_breaks(stream, Term::compound(references_a, {captions}));
    else
        write_with_breaks(stream, Term::atom("no_references"));
}

bool load_references(const Term& submodel, const Term& captions) {
    const Term entries = Term::var();
    if (!pair_with_captions(submodel, entries, captions)) return false;
    // Replaces the references refinement if there is one to change; otherwise a new one is added.
    if (has_changed_model_refinement(submodel, Term::compound(of_a, {Term(references_a), entries}))) return true;
    return has_new_model_refinement(submodel, Term::compound(of_a, {Term(references_a), entries}));
}

// One list must be known in full, and its length sets that of the other: entries [local(a),
// obsolete] with captions open makes two fresh captions, which become the caption of a and
// /disused/. Two known lists of different length fail, as do two that are both open.
bool pair_with_captions(const Term& submodel, const Term& entries, const Term& captions) {
    std::vector<Term> es, cs;
    const bool have_entries = list_to_vector(entries, es), have_captions = list_to_vector(captions, cs);
    if (!have_entries && !have_captions) return false;
    const std::size_t n = have_entries ? es.size() : cs.size();
    if (have_entries && have_captions && es.size() != cs.size()) return false;
    es.resize(n);
    cs.resize(n);
    // The side that was no proper list gets a fresh variable for each position, replacing whatever
    // the conversion left there.
    for (std::size_t i = 0; i < n; ++i) {
        if (!have_entries) es[i] = Term::var();
        if (!have_captions) cs[i] = Term::var();
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!pair_one(submodel, es[i], cs[i])) return false;
    return unify(entries, Term::list(es)) && unify(captions, Term::list(cs));
}

// A bound entry is followed by its form, and one that is neither local nor ancestor, such as
// obsolete, matches nothing. For an open entry the submodel's own relations are tried before the
// parent's list, so a caption found in both places gives local(Arc).
bool match_caption(const Term& submodel, const Term& entry, const Term& caption) {
    const Term& e = entry.deref();
    if (e.is_compound(local_a, 1)) return match_local(submodel, e.arg(0), caption);
    if (e.is_compound(ancestor_a, 1)) return match_ancestor(submodel, e.arg(0), caption);
    if (!e.is_var()) return false;
    const TrailMark m = trail().mark();
    const Term arc = Term::var();
    if (match_local(submodel, arc, caption) && unify(entry, Term::compound(local_a, {arc}))) return true;
    trail().undo_to(m);
    const Term index = Term::var();
    if (match_ancestor(submodel, index, caption) && unify(entry, Term::compound(ancestor_a, {index}))) return true;
    trail().undo_to(m);
    return false;
}

}  // namespace eng
