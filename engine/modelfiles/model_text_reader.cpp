/*
 * Loads a model text file: the header is read from the raw bytes, then each record goes through
 * dispatch_record to the handler for its form. Records that are refused wait until the end of the
 * file, where deal_with_rest tries them again, since what they refer to may have come later. One
 * id mapping is handed through all of this and then to the upgrade chain, which needs every record
 * settled first. The list of missing arcs is shared state outside the mapping: ryn_merge clears it
 * at the start and deal_with_rest reads it for its report.
 */
#include "modelfiles/model_text_reader.h"

#include <cmath>
#include <sstream>

#include "editing/edit_scope.h"
#include "editing/parameters.h"
#include "frontend/messages.h"
#include "frontend/native_files.h"
#include "model/containment.h"
#include "modelfiles/service_hooks.h"
#include "modelfiles/store_room.h"
#include "modelfiles/unfinished_nodes.h"
#include "modelfiles/record_handlers.h"
#include "modelfiles/upgrade_chain.h"
#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "text/code_lists.h"
#include "text/code_stream.h"
#include "text/text_relations.h"

namespace eng {

namespace {

const Atom source_atom("source"), version_atom("version"), date_atom("date"), equals_atom("="),
    end_of_file_atom("end_of_file"), node00000_atom("node00000");

Term ok_button() { return Term::list({Term::atom("ok")}); }

// The records and their handlers, by name and arity of the record.
using Handler = bool (*)(const Term& record, const Term& target, IdMapping& mode);

struct RecordForm {
    Atom name;
    unsigned arity;
    Handler handler;
};

// Name and arity must both match, since node has two forms. The lambdas capture nothing and so
// convert to plain function pointers; each unpacks the record's arguments for its handler. Null
// means there is no such form.
const RecordForm* record_form(Atom name, unsigned arity) {
    static const RecordForm forms[] = {
        {Atom("roots"), 1, [](const Term& r, const Term& t, IdMapping& m) { return roots(r.arg(0), t, m); }},
        {Atom("properties"), 1,
         [](const Term& r, const Term& t, IdMapping& m) { return properties(r.arg(0), t, m); }},
        {Atom("node"), 5,
         [](const Term& r, const Term& t, IdMapping& m) {
             return node(r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(4), t, m);
         }},
        {Atom("node"), 6,
         [](const Term& r, const Term& t, IdMapping& m) {
             // The longer node record passes its sixth argument where the shorter one passes its
             // fifth; its own fifth is not handed on.
             return node(r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(5), t, m);
         }},
        {Atom("arc"), 6,
         [](const Term& r, const Term& t, IdMapping& m) {
             return arc(r.arg(0), r.arg(1), r.arg(2), r.arg(3), r.arg(4), r.arg(5), t, m);
         }},
        {Atom("links"), 2, [](const Term& r, const Term& t, IdMapping& m) { return links(r.arg(0), r.arg(1), t, m); }},
        {Atom("references"), 2,
         [](const Term& r, const Term& t, IdMapping& m) { return references(r.arg(0), r.arg(1), t, m); }},
        {Atom("ghosts"), 2, [](const Term& r, const Term& t, IdMapping& m) { return ghosts(r.arg(0), r.arg(1), t, m); }},
    };
    for (const RecordForm& form : forms)
        if (form.name == name && form.arity == arity) return &form;
    return nullptr;
}

// The version V of a header source(_, version=V), source(_, version=V,
// date=_) or source(_, version=V, Key=Value, date=_).
std::optional<Term> header_version(const Term& t) {
    // Gives V as it stands, not evaluated, or empty when the term has another shape. The caller
    // then treats that term as the first record, so a near miss is not an error here.
    const Term& h = t.deref();
    if (!h.is_compound() || h.name() != source_atom || h.arity() < 2 || h.arity() > 4) return std::nullopt;
    const Term& v = h.arg(1).deref();
    if (!v.is_compound(equals_atom, 2) || !v.arg(0).is_atom(version_atom)) return std::nullopt;
    auto is_date = [](const Term& d) { return d.is_compound(equals_atom, 2) && d.arg(0).is_atom(date_atom); };
    if (h.arity() == 3 && !is_date(h.arg(2))) return std::nullopt;
    if (h.arity() == 4 && (!h.arg(2).is_compound(equals_atom, 2) || !is_date(h.arg(3)))) return std::nullopt;
    return v.arg(1);
}

double number_value(const Term& n) { return n.is_int() ? static_cast<double>(n.as_int()) : n.as_float(); }

// The running program's version, the number version_is/1 spells.
double running_version() {
    // The fact holds the version as a list of character codes, which goes through text and an atom
    // to become a number. A missing fact raises an existence error, and a value that is no code
    // list a type error.
    const Term codes = Term::var();
    if (!facts().first(Term::compound("version_is", {codes})))
        throw_existence_error("procedure", Term::compound("/", {Term::atom("version_is"), Term::integer(1)}));
    const std::optional<std::string> text = code_list_text(codes);
    if (!text) throw_type_error("list", codes);
    const Term number = Term::var();
    atom_number(Term::atom_from_internal(*text), number);
    return number_value(number);
}

// The version check: an older file marks the target's program out of date,
// a file of a newer major version is warned about.
bool check_version(const Term& target, const Term& program_version) {
    const double file = number_value(program_version);
    const double running = running_version();
    // The file's number has had 4.0 taken off, which can leave a rounding error: 5.3 becomes
    // 1.2999999999999998. The margin keeps a running version of 1.3 from counting as newer than
    // that. A file without header has -1 and so is older than any running version from 0 up.
    if (running > file + 0.001)
        return add_parameter(target, Term::integer(1), Term::atom("c_new"), Term::integer(0));
    // Only the whole part of the file's number counts: 2.7 opened by 2.1 passes silently, while
    // 2.0 opened by 1.9 brings the warning. The load goes on after the warning.
    if (running >= std::floor(file)) return true;
    query(Term::compound("future_shock", {program_version}), "warning", "top", ok_button());
    return true;
}

}  // namespace

IdMapping starting_mapping(const Term& target, std::string_view text, bool restarts_ring) {
    // Copy mode needs every test here to pass; the two that need no walk through the store come
    // first.
    if (!target.is_atom(node00000_atom) || names_an_arc_twice(text)) return IdMapping::merge();
    bool other = false;
    const Term child = Term::var(), container = Term::var();
    is_part_of(child, container, [&] {
        other = !child.is_atom(node00000_atom);
        // True ends the search at the first node other than the target, which is enough to rule
        // out copy mode.
        return other;
    });
    if (other) return IdMapping::merge();
    const std::optional<Atom> restarting = restarts_ring ? std::optional<Atom>(node00000_atom) : std::nullopt;
    return names_held_identifier(text, node00000_atom, restarting) ? IdMapping::merge() : IdMapping::copy();
}

bool dispatch_record(const Term& record, const Term& target, IdMapping& mode) {
    const Term& r = record.deref();
    if (r.is_var()) throw_instantiation_error();
    if (!r.is_atom() && !r.is_compound()) throw_type_error("callable", r);
    const RecordForm* form = record_form(r.name(), r.arity());
    if (!form) {
        // The indicator counts three arguments more than the record has, so an unknown foo(a, b)
        // is reported as foo/5.
        const Term indicator = Term::compound("/", {Term(r.name()), Term::integer(r.arity() + 3)});
        throw EngineError(error_term(Term::compound("existence_error", {Term::atom("procedure"), indicator}), indicator));
    }
    // Model text holds no variables; one in a record would be saved under
    // a new name each time.
    if (!is_ground(r)) return false;
    // A record is placed whole or not at all: what a refusing handler
    // changed is taken back, so that no element stands half made.
    const std::size_t pairs = mode.size();
    EditScope edit;
    if (!edit.settle(form->handler(r, target, mode))) {
        // The mapping is cut back separately to the length noted before the handler ran. Otherwise
        // a pair could stay behind for an element that was taken back, and a later try would find
        // it.
        mode.truncate(pairs);
        return false;
    }
    return true;
}

// Only the reading stands inside the try, so errors thrown by record handlers are not caught here
// or turned into this question.
std::optional<Term> read_skipping_junk(TermReader& reader) {
    for (;;) {
        try {
            return reader.read().term;
        } catch (const EngineError& e) {
            const Term reply = query(Term::compound("declaration_misparse", {e.term()}), "error", "top",
                                     Term::list({Term::atom("abort")}));
            if (!reply.is_atom(Atom("more"))) return std::nullopt;
        }
    }
}

void deal_with_rest(std::vector<Term> records, const Term& target, IdMapping& mode) {
    // Each further pass needs a shorter list than the last, so the loop ends after at most as many
    // passes as there were records. With C, B, A given and only C placed, the next pass gets A, B.
    while (!records.empty()) {
        const std::size_t count = records.size();
        std::vector<Term> refused;
        for (const Term& record : records)
            if (!dispatch_record(record, target, mode)) refused.push_back(record);
        // Refused again into the front of the next list: the last refusal first.
        records.assign(refused.rbegin(), refused.rend());
        if (records.size() < count) continue;
        break;
    }
    // Nodes whose own record never came are dropped, and named with the
    // records that could not be placed.
    for (const Term& node : drop_unfinished_nodes(target, mode)) records.push_back(node);
    // Tested only after the unfinished nodes are added: even when every record was placed, dropped
    // nodes still have to be reported.
    if (records.empty()) return;
    const Term unplaced = Term::list(records);
    if (const std::optional<Term> arc = first_missing_arc())
        query(Term::compound("lost_component", {*arc, unplaced}), "warning", "top", ok_button());
    else
        query(Term::compound("bad_model_format", {unplaced}), "warning", "top", ok_button());
}

std::optional<IdMapping> store_term(const Term& first, TermReader& reader, const Term& target, IdMapping mode) {
    std::vector<Term> deferred;  // in order of refusal
    // When the first term is already end_of_file the loop is skipped, but the steps after it still
    // run, with nothing deferred.
    for (Term record = first; !record.is_atom(end_of_file_atom);) {
        if (!dispatch_record(record, target, mode)) deferred.push_back(record);
        std::optional<Term> next = read_skipping_junk(reader);
        if (!next) return std::nullopt;
        record = std::move(*next);
    }
    hooks::reassure_user(Term::atom("pl_coord"), Term(atoms::nil));
    // Turned round so that the record refused last is tried first, the order deal_with_rest
    // expects.
    deal_with_rest(std::vector<Term>(deferred.rbegin(), deferred.rend()), target, mode);
    return mode;
}

std::optional<LoadResult> ryn_merge(const Term& target, const Term& file, const Term&, bool restarts_ring) {
    // Without this, an arc missed in an earlier load could be named in this load's report.
    clear_missing_arcs();
    std::optional<NativeStream> stream = open_native(file, OpenMode::read);
    if (!stream) return std::nullopt;
    hooks::reassure_user(Term::atom("reading_file"), Term(atoms::nil));

    // The header is read from the file's bytes as they are.
    std::string bytes = swallow_to_chars(stream->input());
    // Counted before any record is placed, so a file that is too large is turned away with the
    // store untouched.
    if (!room_for_records(count_records(bytes))) {
        stream->close();
        return std::nullopt;
    }
    // Must come before the bytes are moved into the stream below, and before the first record
    // changes the store it looks at.
    IdMapping mode = starting_mapping(target, bytes, restarts_ring);
    CodeStream raw(std::move(bytes));
    const ReadOptions options{true, file_name_text(file)};
    TermReader raw_reader(raw, options);
    Term first = raw_reader.read().term;

    Term program_version = Term::integer(-1);
    std::optional<CodeStream> decoded;
    // Declared out here because records may point to it until store_term is done.
    std::optional<TermReader> decoded_reader;
    TermReader* records = &raw_reader;
    if (const std::optional<Term> version = header_version(first)) {
        program_version = evaluate(Term::compound("-", {*version, Term::flt(4.0)}));
        // The full version decides here, not the one less 4.0: 10.0 gives a program version of 6.0
        // and switches to decoding, while 9.9 stays with the raw reader.
        if (number_value(evaluate(*version)) >= 10.0) {
            // Files from version 10.0 on are UTF-8 after the header.
            std::istringstream rest{std::string(raw.rest())};
            // The unread bytes have been copied into rest by now, so the raw stream and the file
            // can be closed before decoding starts.
            raw.close();
            stream->close();
            decoded = reopen_stream_internally_formatted(rest);
            if (!decoded) return std::nullopt;
            records = &decoded_reader.emplace(*decoded, options);
        }
        // The header is no record, so the first record is read here; without a header, the term
        // already read is that record.
        first = records->read().term;
    }
    const std::optional<IdMapping> mapping = store_term(first, *records, target, std::move(mode));
    if (decoded) close_internally_formatted_stream(*decoded);
    raw.close();
    stream->close();
    // Tested only after the streams are closed, so that giving up on a misparsed record releases
    // them too.
    if (!mapping) return std::nullopt;

    const Term mapping_term = mapping->to_term();
    // The upgrade steps get the finished mapping, deferred records included. The version check
    // follows, so the target is marked out of date only once the chain has succeeded.
    if (!run_upgrade_chain(number_value(program_version), mapping_term, target)) return std::nullopt;
    if (!check_version(target, program_version)) return std::nullopt;
    return LoadResult{program_version, mapping_term};
}

}  // namespace eng
