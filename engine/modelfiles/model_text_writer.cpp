/*
 * Writes the contents of one model node as text records. write_model_text settles the saved node,
 * its roots and its properties before it opens the output, then writes the three heading records
 * and lets save_nodes walk the tree. The walk sends node, links and references records straight to
 * the stream while arc records gather in memory, to be appended once the walk has succeeded. The
 * selection term is passed down through the steps, and go_with decides against it which parts,
 * arcs and links are left out.
 */
#include "modelfiles/model_text_writer.h"

#include <deque>
#include <unordered_set>

#include "frontend/native_files.h"
#include "frontend/windowize.h"
#include "model/containment.h"
#include "model/graphics_vocabulary.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/reference_numbers.h"
#include "modelfiles/enum_type_scope.h"
#include "modelfiles/selection_closure.h"
#include "modelfiles/service_hooks.h"
#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "text/record_writing.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom yes_a("yes"), no_a("no"), complete_a("complete");

Term of_term(const Term& key, const Term& value) { return Term::compound("of", {key, value}); }
Term pair(const char* op, const Term& a, const Term& b) { return Term::compound(op, {a, b}); }

bool is_selection_save(const Term& selection) { return selection.is_atom(yes_a); }

Term sorted_set(std::vector<Term> items) {
    sort_terms(items, true);
    return Term::list(items);
}

// Key=Value (or Key-Value) for every answer of a property query, in the
// order of answers; `keep` may pass over a key.
template <class Query, class Keep>
std::vector<Term> properties_of(const char* op, Query&& query, Keep&& keep) {
    std::vector<Term> out;
    const Term key = Term::var(), value = Term::var();
    query(of_term(key, value), [&] {
        // The same two variables are bound anew for each answer, so copies are stored; keep sees
        // the key while it is still bound.
        if (keep(key)) out.push_back(pair(op, copy_term(key), copy_term(value)));
        return false;
    });
    return out;
}

bool any_key(const Term&) { return true; }

// The parts of a node (or the nodes placed on an arc), in the store's order.
std::vector<Term> parts_of(const Term& container) {
    std::vector<Term> parts;
    const Term part = Term::var();
    has_part(container, part, [&] {
        // Stores what the variable is bound to at this answer, not the variable, which the next
        // answer binds again.
        parts.push_back(part.deref());
        return false;
    });
    return parts;
}

std::vector<Term> going(std::vector<Term> elements, const Term& selection) {
    std::erase_if(elements, [&](const Term& e) { return !go_with(e, selection); });
    return elements;
}

void blank_line(OutputStream& stream) { stream.write("\n"); }

// One node record written: the children to save next and the triples of
// the arcs that end at the node.
struct WrittenNode {
    std::vector<Term> children;
    std::vector<Term> triples;
};

std::optional<WrittenNode> write_node(const Term& node, OutputStream& stream, const Term& selection) {
    const Term cls = Term::var();
    // Leaves before anything reaches the stream; on success has_class has bound cls for the record
    // below.
    if (!node.is_atom() || !has_class(node, cls)) return std::nullopt;
    WrittenNode written;
    std::vector<Term>& children = written.children;
    // The same filtered list goes into the record and back to the caller, so save_nodes queues
    // exactly the children that the record names.
    children = going(parts_of(node), selection);
    sort_terms(children, true);
    const bool leave_out_complete = is_selection_save(selection);
    const Term refinements = sorted_set(properties_of(
        "=", [&](const Term& p, Cont k) { return has_class_refinement(node, p, k); },
        [&](const Term& key) { return !(leave_out_complete && key.is_atom(complete_a)); }));
    const Term graphics = sorted_set(properties_of(
        "=", [&](const Term& p, Cont k) { return has_graphical_attribute(node, p, k); }, any_key));
    export_with_breaks(stream,
                       Term::compound("node", {node, cls, Term::list(children), refinements, graphics}));

    std::vector<Term> arcs;
    const Term arc = Term::var(), from = Term::var();
    // Only connectors that end at this node are asked for, so an arc belongs to the node at its
    // far end and is not met again from its start.
    is_connector(arc, Term::compound("to", {Term::compound("from", {from}), node}), [&] {
        arcs.push_back(pair("-", arc.deref(), from.deref()));
        return false;
    });
    // Only the arc is tested against the selection, not the node it comes from. An arc a1 from n1
    // to n2 is held as a1-n1 and becomes the triple (a1-n1)-n2.
    for (const Term& arc_from : arcs)
        if (go_with(arc_from.arg(0), selection)) written.triples.push_back(pair("-", arc_from, node));
    sort_terms(written.triples, true);
    return written;
}

// Takes the triple apart without checking its shape, so callers test it with is_triple first. An
// arc without a type fails before anything is written to the buffer.
bool write_arc(const Term& triple, OutputStream& arc_buffer) {
    const Term& arc = triple.arg(0).arg(0);
    const Term type = Term::var();
    if (!has_type(arc, type)) return false;
    std::vector<Term> attributes = properties_of(
        "=", [&](const Term& p, Cont k) { return has_attribute(arc, p, k); }, any_key);
    sort_terms(attributes, true);
    // Inserted after the sort so that attached leads the list whatever the other keys are; sorting
    // afterwards would move it to its place by name.
    attributes.insert(attributes.begin(), pair("=", Term::atom("attached"), sorted_set(parts_of(arc))));
    const Term graphics = sorted_set(properties_of(
        "=", [&](const Term& p, Cont k) { return has_graphical_attribute(arc, p, k); }, any_key));
    export_with_breaks(arc_buffer, Term::compound("arc", {arc, triple.arg(0).arg(1), triple.arg(1), type,
                                                          Term::list(attributes), graphics}));
    return true;
}

// The roots of a save: the parts of Top that go, narrowed in a selection
// save to the one unselected part that holds everything that goes.
struct SavedContents {
    Term top;
    std::vector<Term> roots;
};

// A containment cycle, which only a store changed without the vocabulary's
// checks can hold, stops the narrowing where it comes back.
SavedContents narrowed(Term top, const Term& selection) {
    // Needs top to be an atom, which write_model_text checks before the call.
    std::unordered_set<Atom> passed{top.as_atom()};
    for (;;) {
        std::vector<Term> roots = going(parts_of(top), selection);
        sort_terms(roots, true);
        // Steps down only while a single root goes and is not itself highlit. If Top holds just
        // s1, and s1 holds the selected a and b, the first pass finds [s1] and the second [a, b],
        // so s1 becomes the saved node. The insert stands last so that a node is marked as passed
        // only when the step is really taken.
        const bool narrow = is_selection_save(selection) && roots.size() == 1 && roots.front().is_atom() &&
                            !hooks::get_highlit_obj(Term::integer(0), roots.front(), [] { return true; }) &&
                            passed.insert(roots.front().as_atom()).second;
        if (!narrow) return {top, std::move(roots)};
        top = roots.front();
    }
}

// (Arc-From)-To.
bool is_triple(const Term& t) { return t.is_compound(atoms::minus, 2) && t.arg(0).is_compound(atoms::minus, 2); }

// The file under its windowized name; an error raised while opening fails
// the save like a refusal does.
std::optional<NativeStream> open_for_writing(const Term& file) {
    try {
        return open_native(windowize(file), OpenMode::write);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<Term> model_text_version() {
    const Term codes = Term::var();
    if (!facts().first(Term::compound("version_is", {codes}))) return std::nullopt;
    // The added full stop ends the text as a term for the reader. Codes that spell 7 are read as
    // the term 7, and evaluating 7+4 gives 11.
    const ReadTerm read = sys_read_from_chars(code_list_text(codes).value_or("") + " .");
    return evaluate(Term::compound("+", {read.term, Term::integer(4)}));
}

Term saved_properties(const Term& top, const Term& selection) {
    if (selection.is_atom(no_a) && is_toplevel(top)) {
        // Joined with "-" and not "=" as in node records, because the properties handler refuses
        // an item of another shape. With no refinements the code falls through to the enumeration
        // types below.
        std::vector<Term> refinements = properties_of(
            "-", [&](const Term& p, Cont k) { return has_class_refinement(top, p, k); }, any_key);
        if (!refinements.empty()) return sorted_set(std::move(refinements));
    }
    std::vector<Term> types;
    const Term type = Term::var();
    ancestor_has_enum_type(top, type, [&] {
        types.push_back(copy_term(type));
        return false;
    });
    if (types.empty()) return Term(atoms::nil);
    // When the text is read back, this key is not set as a plain refinement: its list goes to
    // merge_enum_types, which adds the names the target does not see yet.
    return Term::list({pair("-", Term::atom("enum_types"), sorted_set(std::move(types)))});
}

// Drops the children that write_node also gives; save_nodes needs both and so calls write_node
// itself. On failure triples keeps its old value.
bool save_node(const Term& node, OutputStream& stream, const Term& selection, std::vector<Term>& triples) {
    auto written = write_node(node, stream, selection);
    if (!written) return false;
    triples = std::move(written->triples);
    return true;
}

// No triples is a success. Records written before a failing triple stay in the buffer, so the
// caller has to discard it.
bool save_arcs(std::span<const Term> triples, OutputStream& arc_buffer) {
    for (const Term& triple : triples)
        if (!is_triple(triple) || !write_arc(triple, arc_buffer)) return false;
    return true;
}

// Uses parts_of unfiltered, just as write_arc does for attached, so the nodes an arc record names
// are the ones queued for records of their own. A term that is no triple is passed over here,
// whereas save_arcs fails on it.
std::vector<Term> arcmem(std::span<const Term> triples) {
    std::vector<Term> placed;
    for (const Term& triple : triples) {
        if (!is_triple(triple)) continue;
        std::vector<Term> parts = parts_of(triple.arg(0).arg(0));
        placed.insert(placed.end(), parts.begin(), parts.end());
    }
    sort_terms(placed, true);
    return placed;
}

void save_links(const Term& node, OutputStream& stream, const Term& selection) {
    const Term pairs = Term::var();
    std::vector<Term> all;
    if (!has_link_equivalences(node, pairs) || !list_to_vector(pairs, all)) return;
    std::vector<Term> kept;
    // A pair needs both ends to go: with c left out, [a-b, a-c] is written as [a-b].
    for (const Term& p : all)
        if (p.is_compound(atoms::minus, 2) && go_with(p.arg(0), selection) && go_with(p.arg(1), selection))
            kept.push_back(p);
    if (kept.empty()) return;
    export_with_breaks(stream, Term::compound("links", {node, sorted_set(std::move(kept))}));
}

Term check_ref_entry(const Term& node, const Term& entry, const Term& selection, const Term& position) {
    if (!entry.is_compound(Atom("local"), 1)) return entry;
    const Term& arc = entry.arg(0);
    if (find_reference(node, position, arc) && go_with(arc, selection)) return entry;
    // The entry is replaced, not removed, because entries are found by position. If a is gone,
    // [local(a), local(b)] becomes [obsolete, local(b)] and b stays at position 1.
    return Term::atom("obsolete");
}

void save_refs(const Term& node, OutputStream& stream, const Term& selection) {
    const Term list = Term::var();
    if (!has_model_refinement(node, of_term(Term::atom("references"), list))) return;
    // A value that is no list is written as it stands rather than lost.
    Term written = list;
    std::vector<Term> entries;
    if (list_to_vector(list, entries)) {
        // Runs over the entries read beforehand, so one that find_reference appends to the stored
        // list meanwhile is not part of this record.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i] = check_ref_entry(node, entries[i], selection, Term::integer(static_cast<int64_t>(i)));
        written = Term::list(entries);
    }
    export_with_breaks(stream, Term::compound("references", {node, written}));
}

bool save_nodes(const Term& queue, OutputStream& stream, const Term& selection, OutputStream& arc_buffer) {
    // Queues still to run, the last one first: a node's parts join the
    // front of the running queue; the nodes placed on its incoming arcs
    // form a queue of their own that waits until the running one is done.
    // A node is written once, even where a store changed without the
    // vocabulary's checks holds it in two containers or in a cycle.
    std::vector<std::deque<Term>> pending(1);
    std::unordered_set<Atom> written_nodes;
    std::vector<Term> first;
    if (!list_to_vector(queue, first)) return false;
    pending.back().assign(first.begin(), first.end());
    while (!pending.empty()) {
        if (pending.back().empty()) {
            pending.pop_back();
            continue;
        }
        // Copied out before pop_front, which destroys the element in the queue.
        const Term node = pending.back().front();
        pending.back().pop_front();
        // Marked before it is written, so a cycle that leads back here finds the node already
        // taken. A term that is no atom passes this test and makes write_node fail the save.
        if (node.is_atom() && !written_nodes.insert(node.as_atom()).second) continue;
        auto written = write_node(node, stream, selection);
        if (!written || !save_arcs(written->triples, arc_buffer)) return false;
        save_links(node, stream, selection);
        save_refs(node, stream, selection);
        std::vector<Term> placed = arcmem(written->triples);
        if (!placed.empty()) {
            // The placed nodes take the running queue's slot and the running queue goes back on
            // top, so they wait beneath it. Saving [a, b], where a has the child c and p sits on
            // an arc into a, leaves [p] under [c, b] after a and writes a, c, b, p.
            std::deque<Term> running = std::move(pending.back());
            pending.back().assign(placed.begin(), placed.end());
            pending.push_back(std::move(running));
        }
        // The back is the running queue again here, whether or not a waiting queue was slipped in
        // beneath it. Putting the children in front makes the walk depth first.
        pending.back().insert(pending.back().begin(), written->children.begin(), written->children.end());
    }
    return true;
}

ModelTextWrite write_model_text(const Term& file, const Term& top, const Term& date, const Term& selection) {
    if (!top.is_atom() || !(selection.is_atom(yes_a) || selection.is_atom(no_a))) return ModelTextWrite::unwritable;
    const SavedContents saved = narrowed(top, selection);
    const Term properties = saved_properties(saved.top, selection);
    // Checked before the file is opened, so a root outside the model tree ends the save without
    // touching the file system.
    for (const Term& root : saved.roots)
        if (!is_model_class(root)) return ModelTextWrite::unwritable;

    // Until close() the text goes to a temporary file beside the target;
    // every way out before it drops the stream and leaves the target alone.
    std::optional<NativeStream> stream = open_for_writing(file);
    if (!stream) return ModelTextWrite::not_opened;
    // Asked for only after opening, so when the file cannot be opened either, the result is
    // not_opened.
    const std::optional<Term> version = model_text_version();
    if (!version) return ModelTextWrite::unwritable;

    hooks::reassure_user(Term::atom("writing_root"), Term(atoms::nil));
    export_with_breaks(*stream, Term::compound("source", {pair("=", Term::atom("program"), Term::atom("RYN")),
                                                          pair("=", Term::atom("version"), *version),
                                                          pair("=", Term::atom("date"), date)}));
    blank_line(*stream);
    export_with_breaks(*stream, Term::compound("roots", {Term::list(saved.roots)}));
    blank_line(*stream);
    export_with_breaks(*stream, Term::compound("properties", {properties}));
    blank_line(*stream);
    hooks::reassure_user(Term::atom("writing_node"), Term(atoms::nil));
    // Arcs turn up node by node during the walk, but their records must follow all node records,
    // so they are held here until it ends.
    MemoryOutput arc_buffer;
    if (!save_nodes(Term::list(saved.roots), *stream, selection, arc_buffer)) return ModelTextWrite::unwritable;
    blank_line(*stream);
    hooks::reassure_user(Term::atom("writing_arc"), Term(atoms::nil));
    stream->write(arc_buffer.text());
    stream->close();
    return ModelTextWrite::written;
}

// Folds not_opened and unwritable into one failure; a caller that must tell them apart uses
// write_model_text.
bool ryn_save(const Term& file, const Term& top, const Term& date, const Term& selection, const Term&) {
    return write_model_text(file, top, date, selection) == ModelTextWrite::written;
}

}  // namespace eng
