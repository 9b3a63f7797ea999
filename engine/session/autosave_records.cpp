#include "session/autosave_records.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/messages.h"
#include "frontend/native_files.h"
#include "session/autosave_logs.h"
#include "session/undo_ring.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/record_writing.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove"), yes_a("yes"), no_a("no");

// The texts of records that could not be written, by model, oldest first.
std::unordered_map<uint32_t, std::string>& held_records() {
    static std::unordered_map<uint32_t, std::string> held;
    return held;
}

// The entries each model's next change record begins with, by model.
std::unordered_map<uint32_t, std::vector<Term>>& log_starts() {
    static std::unordered_map<uint32_t, std::vector<Term>> starts;
    return starts;
}

Term opposite(const Term& entry) {
    return Term::compound(entry.is_compound(add_a, 1) ? remove_a : add_a, {entry.arg(0)});
}

// The entries of a record preceded by the changes Start: a change the
// record undoes leaves both out.
Term after_start(std::vector<Term> start, const Term& entries) {
    std::vector<Term> record;
    list_to_vector(entries, record);
    for (const Term& entry : record) {
        const Term undone = opposite(entry.deref());
        const auto at = std::find_if(start.begin(), start.end(), [&](const Term& s) { return identical(s, undone); });
        if (at != start.end()) {
            start.erase(at);
        } else {
            start.push_back(entry);
        }
    }
    sort_terms(start, true);
    return Term::list(start);
}

// The eleven model relations, by name and arity.
bool model_fact(const Term& fact) {
    static const std::pair<Atom, unsigned> relations[] = {
        {Atom("is_node"), 1},          {Atom("subsystem"), 2},      {Atom("node_class"), 2},
        {Atom("node_refinement"), 3},  {Atom("node_attribute"), 3}, {Atom("graphical_info"), 3},
        {Atom("is_arc"), 1},           {Atom("connection"), 3},     {Atom("arc_type"), 2},
        {Atom("arc_info"), 3},         {Atom("continues"), 2},
    };
    for (const auto& [name, arity] : relations)
        if (fact.is_compound(name, arity)) return true;
    return false;
}

bool change_entry(const Term& entry) {
    return (entry.is_compound(add_a, 1) || entry.is_compound(remove_a, 1)) && model_fact(entry.arg(0)) &&
           is_ground(entry);
}

bool id_pairs(const Term& pairs) {
    std::vector<Term> items;
    if (!list_to_vector(pairs, items)) return false;
    for (const Term& p : items)
        if (!p.is_compound(Atom("-"), 2) || !is_ground(p)) return false;
    return true;
}

// What a restore can obey: a step word, or a change record.
bool loggable_record(const Term& record) {
    const Term& r = record.deref();
    if (r.is_atom(Atom("pause")) || r.is_atom(Atom("undo")) || r.is_atom(Atom("redo"))) return true;
    std::vector<Term> items;
    if (!list_to_vector(r, items)) return false;
    std::size_t at = 0;
    if (at < items.size() && items[at].is_compound(Atom("top_level_is"), 1) && items[at].arg(0).is_atom()) ++at;
    if (at < items.size() && items[at].is_compound(Atom("translated"), 1) && id_pairs(items[at].arg(0))) ++at;
    for (; at < items.size(); ++at)
        if (!change_entry(items[at])) return false;
    return true;
}

std::vector<Term> logs_of(const Term& model) {
    std::vector<Term> files;
    const Term file = Term::var();
    autosave_file_is(model, file, [&] {
        files.push_back(file.deref());
        return false;
    });
    return files;
}

// Writes the text to the log in one write and closes it.  False when the
// log does not open (open_native has shown bad_access); an error while
// writing or closing is shown as no_autosave and forgets the oldest log.
bool write_to_log(const Term& model, const Term& file, const std::string& text) {
    std::optional<NativeStream> stream = open_native(file, OpenMode::append);
    if (!stream) return false;
    try {
        stream->write(text);
        stream->close();
    } catch (const EngineError& e) {
        stream.reset();  // closes the file
        query(Term::compound("no_autosave", {file, e.term()}), "warning", "top", Term::list({Term::atom("ok")}));
        facts().retract(Term::compound("autosave_file_is", {model, Term::var()}));
    }
    return true;
}

}  // namespace

bool point_act(const Term& model, const Term& slot, const Term& direction, const Term& entry, Cont k) {
    const Term& d = direction.deref();
    const bool as_stored = d.is_atom(yes_a);
    if (!as_stored && !d.is_atom(no_a)) return false;
    const Term& s = slot.deref();
    if (!s.is_int()) return false;
    for (const Term& stored : slot_entries(model, static_cast<int>(s.as_int()))) {
        const Term shown = as_stored ? stored : opposite(stored);
        if (offer([&] { return unify(entry, shown); }, k)) return true;
    }
    return false;
}

void update_autosave(const Term& model, const Term& slot, const Term& direction) {
    std::vector<Term> entries;
    const Term entry = Term::var();
    point_act(model, slot, direction, entry, [&] {
        entries.push_back(entry.deref());
        return false;
    });
    sort_terms(entries, true);
    into_save_file(model, Term::list(entries));
}

void begin_log_with(const Term& model, std::vector<Term> entries) {
    const Term& m = model.deref();
    if (!m.is_atom()) return;
    if (entries.empty()) {
        log_starts().erase(m.as_atom().index());
        return;
    }
    // Held past the goal: copies, which no later undoing of the caller's
    // bindings can reach.
    for (Term& entry : entries) entry = copy_term(entry);
    log_starts()[m.as_atom().index()] = std::move(entries);
}

void into_save_file(const Term& model, const Term& entries) {
    Term record = entries;
    const Term& m = model.deref();
    if (m.is_atom()) {
        const auto start = log_starts().find(m.as_atom().index());
        if (start != log_starts().end()) {
            record = after_start(std::move(start->second), entries);
            log_starts().erase(start);
        }
    }
    const Term items = Term::var();
    if (facts().retract(Term::compound("translation_info", {model, items}))) {
        std::vector<Term> header;
        if (list_to_vector(items, header)) record = Term::list(header, record);
    }
    append_to_log(model, record);
}

bool append_to_log(const Term& model, const Term& record) {
    if (!loggable_record(record)) return false;
    const std::vector<Term> logs = logs_of(model);
    if (logs.empty()) return true;
    const Term& m = model.deref();
    std::string text = m.is_atom() ? held_records()[m.as_atom().index()] : std::string();
    text += record_text(record);
    for (const Term& file : logs) {
        if (write_to_log(model, file, text)) {
            forget_held_records(model);
            return true;
        }
    }
    if (m.is_atom()) held_records()[m.as_atom().index()] = std::move(text);
    return true;
}

void hold_log_header(const Term& model, const Term& record) {
    if (model.deref().is_atom()) held_records()[model.deref().as_atom().index()] = record_text(record);
}

void write_held_records(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return;
    const auto held = held_records().find(m.as_atom().index());
    if (held == held_records().end() || held->second.empty()) return;
    const std::string text = held->second;
    for (const Term& file : logs_of(model)) {
        if (write_to_log(model, file, text)) {
            held_records().erase(m.as_atom().index());
            return;
        }
    }
}

void forget_held_records(const Term& model) {
    if (!model.deref().is_atom()) return;
    held_records().erase(model.deref().as_atom().index());
    log_starts().erase(model.deref().as_atom().index());
}

}  // namespace eng
