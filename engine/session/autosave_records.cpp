#include "session/autosave_records.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/messages.h"
#include "model/containment.h"
#include "session/autosave_logs.h"
#include "session/log_holds.h"
#include "session/slot_entries.h"
#include "session/undo_ring.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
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

struct EntryHash {
    std::size_t operator()(const Term& t) const { return static_cast<std::size_t>(term_hash(t)); }
};
struct SameEntry {
    bool operator()(const Term& a, const Term& b) const { return identical(a, b); }
};

// The entries of a record preceded by the changes Start: a change the
// record undoes leaves both out.  The changes in play are counted by
// entry, so that each entry finds its opposite without a scan.  A record
// in standard order (as a slot's is written) keeps its order: what is
// left of Start, sorted, is merged into it.
Term after_start(const std::vector<Term>& start, const Term& entries) {
    std::unordered_map<Term, std::size_t, EntryHash, SameEntry> in_play;
    for (const Term& s : start) ++in_play[s.deref()];
    std::vector<Term> record;
    list_to_vector(entries, record);
    for (Term& entry : record) {
        entry = entry.deref();
        const auto undone = in_play.find(opposite(entry));
        if (undone != in_play.end()) {
            if (--undone->second == 0) in_play.erase(undone);
        } else {
            ++in_play[entry];
        }
    }
    // Each entry still in play once, those of the record in its order.
    std::vector<Term> kept, rest;
    bool in_order = true;
    for (const Term& entry : record) {
        const auto at = in_play.find(entry);
        if (at == in_play.end() || at->second == 0) continue;
        at->second = 0;
        if (!kept.empty() && compare(kept.back(), entry) >= 0) in_order = false;
        kept.push_back(entry);
    }
    for (const Term& s : start) {
        const auto at = in_play.find(s.deref());
        if (at == in_play.end() || at->second == 0) continue;
        at->second = 0;
        rest.push_back(s.deref());
    }
    if (!in_order) {
        kept.insert(kept.end(), rest.begin(), rest.end());
        sort_terms(kept, true);
        return Term::list(kept);
    }
    sort_terms(rest, true);
    std::vector<Term> merged;
    merged.reserve(kept.size() + rest.size());
    std::merge(kept.begin(), kept.end(), rest.begin(), rest.end(), std::back_inserter(merged), TermLess());
    return Term::list(merged);
}

// Sorts a record's entries in standard order without duplicates, as
// sort_terms does.  Entries of the usual shape, a wrapper of one argument
// around a fact whose first argument is an atom, are ordered first by a
// key that agrees with the standard order on those parts (the wrapper's
// name, the fact's arity and name, the first argument), each name ranked
// once among the distinct names of the record; only entries of one key are
// compared whole.  A record holding any other entry is sorted plainly.
void sort_entries(std::vector<Term>& entries) {
    struct Keyed {
        uint64_t key;
        Term entry;
    };
    std::vector<Atom> names, firsts;
    for (Term& e : entries) {
        e = e.deref();
        if (!e.is_compound() || e.arity() != 1 || !e.arg(0).deref().is_compound() ||
            !e.arg(0).deref().arg(0).deref().is_atom() || e.arg(0).deref().arity() > 255) {
            sort_terms(entries, true);
            return;
        }
        const Term& fact = e.arg(0).deref();
        names.push_back(e.name());
        names.push_back(fact.name());
        firsts.push_back(fact.arg(0).deref().as_atom());
    }
    // Ranks of atoms by their text, as the standard order compares them.
    const auto ranked = [](std::vector<Atom>& atoms) {
        std::sort(atoms.begin(), atoms.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
        atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
        std::sort(atoms.begin(), atoms.end(), [](Atom a, Atom b) { return compare(Term(a), Term(b)) < 0; });
        std::unordered_map<uint32_t, uint64_t> rank;
        rank.reserve(atoms.size());
        for (std::size_t i = 0; i < atoms.size(); ++i) rank.emplace(atoms[i].index(), i);
        return rank;
    };
    const auto name_rank = ranked(names);
    const auto first_rank = ranked(firsts);
    if (name_rank.size() > 0xFF || first_rank.size() > 0xFFFFFFFF) {
        sort_terms(entries, true);
        return;
    }
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (const Term& e : entries) {
        const Term& fact = e.arg(0).deref();
        const uint64_t key = name_rank.at(e.name().index()) << 56 | uint64_t{fact.arity()} << 48 |
                             name_rank.at(fact.name().index()) << 32 |
                             first_rank.at(fact.arg(0).deref().as_atom().index());
        keyed.push_back({key, e});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) return a.key < b.key;
        return compare(a.entry, b.entry) < 0;
    });
    entries.clear();
    for (const Keyed& k : keyed)
        if (entries.empty() || !identical(entries.back(), k.entry)) entries.push_back(k.entry);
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

// The records held for a model, oldest first; null when none are.
std::string* held_text(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return nullptr;
    const auto held = held_records().find(m.as_atom().index());
    return held == held_records().end() ? nullptr : &held->second;
}

// Writes the records held for the model, then the text, to the log, which
// this engine holds from its claim, each in one write; the held records
// are let go of once written.  False when the log cannot be held (a
// running engine holds it, or it does not open: bad_access is shown).  An
// error while writing gives the log up (give_up_log).
bool write_to_log(const Term& model, const Term& file, const std::string& text) {
    if (!hold_log(file)) return false;
    try {
        if (std::string* held = held_text(model); held && !held->empty()) {
            append_to_held_log(file, *held, true);
            held->clear();
        }
        append_to_held_log(file, text, true);
    } catch (const EngineError& e) {
        give_up_log(model, file, e.term());
    }
    return true;
}

// Writes a record's text as append_to_log/2 does: false when no log could
// take it; true also when the model neither has a log nor waits for one,
// and the text is dropped.
bool reach_log(const Term& model, const std::string& text) {
    std::vector<Term> logs = logs_of(model);
    // A model whose log could not be claimed tries again; while it fails,
    // the record waits with the others.
    if (logs.empty() && claim_waiting_log(model)) logs = logs_of(model);
    if (logs.empty() && !has_autosave_log(model)) return true;
    for (const Term& file : logs) {
        if (write_to_log(model, file, text)) {
            forget_held_records(model);
            return true;
        }
    }
    return false;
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
    slot_record(model, slot, direction).write();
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

ReadyRecord::ReadyRecord(const Term& model, const Term& record)
    : model_(model.deref()), loggable_(loggable_record(record)) {
    if (!loggable_) return;
    text_ = record_text(record);
    // Room for the text after the records held already, should the log
    // not take it either; with none held, the text itself is kept.
    const Term& m = model_.deref();
    if (!m.is_atom()) return;
    std::string& held = held_records()[m.as_atom().index()];
    if (!held.empty()) held.reserve(held.size() + text_.size());
}

ReadyRecord ReadyRecord::change_record(const Term& model, const Term& entries) {
    Term record = entries;
    bool takes_start = false;
    const Term& m = model.deref();
    if (m.is_atom()) {
        const auto start = log_starts().find(m.as_atom().index());
        if (start != log_starts().end()) {
            record = after_start(start->second, entries);
            takes_start = true;
        }
    }
    std::optional<Term> header;
    const Term items = Term::var();
    if (facts().first(Term::compound("translation_info", {model, items}))) {
        header = Term::compound("translation_info", {model, copy_term(items)});
        std::vector<Term> head;
        if (list_to_vector(items, head)) record = Term::list(head, record);
    }
    ReadyRecord ready(model, record);
    ready.takes_start_ = takes_start;
    ready.header_ = std::move(header);
    return ready;
}

bool ReadyRecord::write() {
    const Term& m = model_.deref();
    if (takes_start_ && m.is_atom()) log_starts().erase(m.as_atom().index());
    if (header_) facts().retract(*header_);
    if (!loggable_) return false;
    try {
        if (reach_log(model_, text_)) return true;
    } catch (const std::bad_alloc&) {
        // Memory ran short on the way to the log: the text waits with the
        // records held, and goes out as the goal ends with room.
        if (m.is_atom()) owe_work(OwedWork::held_records, m.as_atom());
    } catch (...) {
        // The front end failed on the way to the log: the text waits with
        // the records held, for the next record (so that the modeller
        // hears of a log that will not take it once a move).
    }
    // The room was made with the record; a model whose held records went
    // meanwhile has lost its logs, and the text goes with them.
    if (std::string* held = held_text(model_)) {
        if (held->empty()) *held = std::move(text_);
        else if (held->capacity() - held->size() >= text_.size()) held->append(text_);
    }
    return true;
}

ReadyRecord step_record(const Term& model, std::vector<Term> entries, bool as_stored) {
    if (!as_stored)
        for (Term& entry : entries) entry = opposite(entry.deref());
    sort_entries(entries);
    return ReadyRecord::change_record(model, Term::list(entries));
}

ReadyRecord slot_record(const Term& model, const Term& slot, const Term& direction) {
    // What point_act/4 gives, taken from the slot at once.
    const Term& d = direction.deref();
    const Term& s = slot.deref();
    if ((!d.is_atom(yes_a) && !d.is_atom(no_a)) || !s.is_int()) return step_record(model, {}, true);
    return step_record(model, slot_entries(model, static_cast<int>(s.as_int())), d.is_atom(yes_a));
}

void into_save_file(const Term& model, const Term& entries) { ReadyRecord::change_record(model, entries).write(); }

bool append_to_log(const Term& model, const Term& record) { return ReadyRecord(model, record).write(); }

void give_up_log(const Term& model, const Term& file, const Term& error) {
    if (held_log_restorable(file))
        let_go_of_log(file);
    else
        delete_log(file);
    facts().retract(Term::compound("autosave_file_is", {model, file}));
    forget_held_records(model);
    tell_autosave_stopped(model, file, error);
}

namespace {

const Term& ok_button() {
    static const Term ok = Term::list({Term::atom("ok")});
    return ok;
}

// The telling owed: unless the model has a log again, or is gone.
void finish_telling(Atom model, Atom file) {
    if (!is_toplevel(Term(model)) || has_autosave_log(Term(model))) return;
    query(Term::compound("no_autosave", {Term(file), memory_error()}), "warning", "top", ok_button());
}

}  // namespace

void tell_autosave_stopped(const Term& model, const Term& file, const Term& error) noexcept {
    const Term& m = model.deref();
    const Term& f = file.deref();
    try {
        const SpareRoomInUse room;
        query(Term::compound("no_autosave", {f, error}), "warning", "top", ok_button());
    } catch (const std::bad_alloc&) {
        if (m.is_atom() && f.is_atom()) owe_work(OwedWork::autosave_told, m.as_atom(), f.as_atom());
    } catch (...) {
    }
}

void provide_autosave_telling() { finish_owed_work_by(OwedWork::autosave_told, finish_telling); }

void give_up_autosave(const Term& model, const Term& error) {
    for (const Term& file : logs_of(model)) give_up_log(model, file, error);
    forget_waiting_claim(model);
    forget_held_records(model);
}

namespace {

// The records held for Model, or for every model (Atom()), written as far
// as its log takes them; a log that does not take them leaves them held
// for the model's next record.
void finish_held_records(Atom model, Atom) {
    if (model != Atom()) {
        reach_log(Term(model), "");
        return;
    }
    std::vector<Term> waiting;
    for (const auto& [index, text] : held_records())
        if (!text.empty()) waiting.push_back(Term(Atom::from_index(index)));
    for (const Term& each : waiting) reach_log(each, "");
}

}  // namespace

void provide_held_records() { finish_owed_work_by(OwedWork::held_records, finish_held_records); }

void forget_held_records(const Term& model) {
    if (!model.deref().is_atom()) return;
    held_records().erase(model.deref().as_atom().index());
    log_starts().erase(model.deref().as_atom().index());
    settle_work(OwedWork::held_records, model.deref().as_atom());
}

}  // namespace eng
