/*
 * Reads interface records one after another and makes the model's border links agree with them.
 * read_records keeps the current type and direction and passes each link record to apply_record,
 * which first looks for an existing crossing and calls make_connection when there is none.
 * make_connection picks one source section with check_input, collects the destinations with
 * check_output and joins them. A false from any of these steps ends the load, while a mere
 * difference travels as a message term that is put to the user.
 */
#include "editing/interface_loading.h"

#include <optional>
#include <vector>

#include "editing/border_links.h"
#include "editing/edit_scope.h"
#include "editing/interface_records.h"
#include "editing/interface_services.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_terms.h"
#include "terms/lists.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom relation_a("relation"), flow_a("flow"), influence_a("influence"), in_a("in"), out_a("out"),
    border_a("border"), cloud_a("cloud"), control_a("control"), section_a("section"), link_a("link"),
    end_of_file_a("end_of_file"), source_a("source"), destination_a("destination"), root_a("root");

// A missing element or caption counts as no match, and identical compares without binding
// anything.
bool caption_is(std::optional<Atom> element, const Term& caption) {
    if (!element) return false;
    const std::optional<Term> c = caption_of(*element);
    return c && identical(*c, caption);
}

// The control side a flow record's Data names, if any.
std::optional<Atom> control_side(const Term& data) {
    const Term& d = data.deref();
    if (!d.is_compound(control_a, 2) || !d.arg(1).is_atom()) return std::nullopt;
    return d.arg(1).as_atom();
}

bool drawn_cloud(Atom node) {
    return is_of_sort(Term(node), Term(cloud_a)) && appears(Term(node));
}

std::optional<Atom> chain_end(Atom arc) {
    const Term end = Term::var();
    // The atom is taken from end before scope undoes the binding, so the caller gets the result
    // and no leftover binding.
    const TrailScope scope;
    if (!terminates(Term(arc), end)) return std::nullopt;
    return vocabulary::atom_of(end);
}

// An unbound term equals none of these atoms, so the test also tells whether a type has been set
// yet.
bool is_link_type(const Term& t) {
    return t.is_atom(relation_a) || t.is_atom(flow_a) || t.is_atom(influence_a);
}
bool is_direction(const Term& t) { return t.is_atom(in_a) || t.is_atom(out_a); }

Term spare(const Term& type, const Term& direction, Atom side, const Term& field) {
    return Term::compound("spare_interface_spec", {type, direction, Term(side), field});
}

// True lets the reading go on; false makes apply_record fail, and the whole load with it.
bool warn(const Term& message) {
    return query(message, "warning", "top", Term::list({Term::atom("abort")}), Term::atom("more"));
}

// One link record under the current type and direction; false when the
// reading must stop.
bool apply_record(const Term& submodel, const Term& type, const Term& direction, const Term& record) {
    const Term first = record.arg(0), second = record.arg(1), data = record.arg(2);
    Term how = Term::atom("Found");
    Term message = Term::var();
    Term actual = Term::var();
    // Data is asked for as the open variable actual, so a crossing with the right captions but
    // other data is found here and reported below as a mismatch, not joined a second time.
    if (!get_submodel_interface(submodel, type, direction, Term::var(),
                                Term::compound(link_a, {first, second, actual}))) {
        how = Term::atom("Made");
        const Term crossing = Term::var();
        if (!make_connection(submodel, type, direction, crossing, first, second, data, message)) return false;
        // A message still open means that sections were joined. The model is then asked what the
        // new chain gives: for in, crossing is bound and narrows the search to the joined source;
        // for out it is still open.
        if (message.is_var() &&
            !get_submodel_interface(submodel, type, direction, crossing,
                                    Term::compound(link_a, {first, Term::var(), actual})))
            message = spare(type, direction, destination_a, second);
    }
    // If the record says link(a, b, c) and the model already gives link(a, b, d), the user sees
    // interface_mismatch(Found, Type, a, b, d, c).
    if (message.is_var() && !actual.is_var() && !identical(actual, data))
        message = Term::compound("interface_mismatch", {how, type, first, second, actual.deref(), data});
    return message.is_var() || warn(message);
}

// type and direction are copies, replaced at each section record and applied to the link records
// that follow it.
bool read_records(TermReader& reader, CodeStream& stream, const Term& submodel, Term type, Term direction) {
    for (;;) {
        const Term t = reader.read().term;
        if (t.is_atom(end_of_file_a)) {
            stream.close();
            return true;
        }
        if (t.is_compound(section_a, 2)) {
            if (!is_link_type(t.arg(0)) || !is_direction(t.arg(1))) return false;
            type = t.arg(0).deref();
            direction = t.arg(1).deref();
            continue;
        }
        // A link record is matched under a known type and direction, and
        // only as the ground term the writer makes.
        if (!t.is_compound(link_a, 3) || !is_link_type(type) || !is_direction(direction)) return false;
        // A variable in First or Second would unify with whatever caption comes first and so match
        // a link the record does not name.
        if (!all_ground(Term::list({t}))) return false;
        if (!apply_record(submodel, type, direction, t)) return false;
    }
}

}  // namespace

bool load_submodel_interface(TermReader& reader, CodeStream& stream, const Term& submodel, const Term& type,
                             const Term& direction) {
    // All records form one edit, so a failure at the fifth also takes back the joins made for the
    // first four.
    return as_one_edit(
        [&] { return read_records(reader, stream, submodel, type.deref(), direction.deref()); });
}

bool make_connection(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                     const Term& first, const Term& second, const Term& data, const Term& message) {
    auto s = vocabulary::atom_of(submodel);
    if (!s || !is_link_type(type) || !is_direction(direction)) return false;
    const std::optional<Atom> parent = parent_of(*s);
    if (!parent || *parent == root_a) return false;
    const bool in = direction.is_atom(in_a);
    return as_one_edit([&] {
        std::optional<Term> source;
        // For in, the source side is the parent's drawing and the destination side the submodel's;
        // for out they change places.
        for (Atom x : drawing_contents(in ? *parent : *s))
            if (check_input(type, direction, submodel, first, data, Term(x))) {
                source = Term(x);
                break;
            }
        // With message open this returns true: a missing partner is reported, not treated as a
        // failure.
        if (!source) return unify(message, spare(type, direction, source_a, first));
        std::vector<Term> destinations;
        for (Atom d : drawing_contents(in ? *s : *parent))
            if (check_output(type, direction, submodel, second, data, Term(d))) destinations.push_back(Term(d));
        sort_terms(destinations, true);
        if (destinations.empty()) return unify(message, spare(type, direction, destination_a, second));
        if (in && !unify(crossing, *source)) return false;
        // One source may branch to several destinations. Rerouting waits until all of them are
        // joined, and a refused join leaves before it.
        for (const Term& d : destinations)
            if (!link_ends(type, *source, d, Term::var())) return false;
        std::vector<Term> sections{*source};
        sections.insert(sections.end(), destinations.begin(), destinations.end());
        hooks::reroute_sections(Term::list(sections));
        hooks::remove_old_incomplete();
        return true;
    });
}

bool check_input(const Term& type, const Term& direction, const Term& submodel, const Term& first,
                 const Term& data, const Term& section) {
    auto x = vocabulary::atom_of(section);
    auto s = vocabulary::atom_of(submodel);
    if (!x || !s || !type.is_atom() || !graph::has_type(*x, type.as_atom())) return false;
    const std::optional<graph::Ends> ends = graph::ends(*x);
    if (!ends) return false;
    // When the side in control(Units, Side) equals the direction, First holds the flow's own name,
    // as flow_record writes it, so the section's own caption is compared and not that of its
    // chain's start.
    const bool named_here = type.is_atom(flow_a) && control_side(data) && direction.is_atom(*control_side(data));
    if (!caption_is(named_here ? x : graph::chain_start(*x), first)) return false;
    const Atom f = ends->to;
    if (type.is_atom(flow_a) && drawn_cloud(f)) return true;
    if (direction.is_atom(in_a) && f == *s) return !type.is_atom(relation_a) || caption_is(x, data);
    return direction.is_atom(out_a) && graph::has_class(f, border_a);
}

bool check_output(const Term& type, const Term& direction, const Term& submodel, const Term& second,
                  const Term& data, const Term& section) {
    auto d = vocabulary::atom_of(section);
    auto s = vocabulary::atom_of(submodel);
    if (!d || !s || !type.is_atom() || !graph::has_type(*d, type.as_atom())) return false;
    const std::optional<graph::Ends> ends = graph::ends(*d);
    if (!ends) return false;
    const Atom start = ends->from;
    const std::optional<Atom> side = control_side(data);
    std::optional<Atom> named;
    // The mirror of check_input: a control side other than the direction puts the flow's name in
    // Second. For direction in, control(m, out) compares the section's own caption and control(m,
    // in) that of the chain's end.
    if (type.is_atom(flow_a) && side && !direction.is_atom(*side))
        named = d;
    else if (type.is_atom(influence_a))
        named = start;
    else
        named = chain_end(*d);
    if (!caption_is(named, second)) return false;
    if (type.is_atom(flow_a) && drawn_cloud(start)) return true;
    if (type.is_atom(influence_a)) return true;
    if (type.is_atom(relation_a) && direction.is_atom(out_a) && start == *s) return caption_is(d, data);
    return direction.is_atom(in_a) && graph::has_class(start, border_a);
}

}  // namespace eng
