#include "session/autosave_restore.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "diagram/window_titles.h"
#include "frontend/file_commands.h"
#include "frontend/messages.h"
#include "frontend/native_files.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/fresh_identifiers.h"
#include "session/autosave_logs.h"
#include "session/autosave_records.h"
#include "session/change_replay.h"
#include "session/identifier_remapping.h"
#include "session/log_headers.h"
#include "session/log_holds.h"
#include "session/log_start.h"
#include "session/log_streams.h"
#include "session/move_end.h"
#include "session/save_status.h"
#include "session/undo_ring.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_stream.h"
#include "text/record_writing.h"

namespace eng {
namespace {

const Atom top_level_is_a("top_level_is"), translated_a("translated"), undo_a("undo"), redo_a("redo"),
    pause_a("pause"), minus_a("-"), copy_a("copy");

Term ok_button() { return Term::list({Term::atom("ok")}); }

void warn(const Term& message) { query(message, "warning", "top", ok_button()); }

// The pairs of a translated/1 header item: atoms on both sides.
std::optional<std::vector<std::pair<Atom, Atom>>> header_pairs(const Term& t) {
    std::vector<Term> items;
    if (!list_to_vector(t, items)) return std::nullopt;
    std::vector<std::pair<Atom, Atom>> pairs;
    pairs.reserve(items.size());
    for (const Term& item : items) {
        const Term& p = item.deref();
        if (!p.is_compound(minus_a, 2) || !p.arg(0).is_atom() || !p.arg(1).is_atom()) return std::nullopt;
        pairs.emplace_back(p.arg(0).as_atom(), p.arg(1).as_atom());
    }
    return pairs;
}

// Closes the stream however the reading ends.
struct ClosesLog {
    const Term& stream;
    ~ClosesLog() { close_log(stream); }
};

// After the reading stopped: the warning, and the file mended so that the
// model's next record starts on a line of its own.  False when mending the
// file failed (no_autosave is shown).
bool settle_log(const Term& stream, const std::optional<Term>& fault) {
    const Term file = log_file(stream).value_or(Term::atom(""));
    if (!fault && !log_tail_cut_off(stream)) return true;
    bool usable = true;
    if (fault) keep_bad_copy(stream);
    try {
        cut_log_back(stream);
    } catch (const EngineError& e) {
        warn(Term::compound("no_autosave", {file, e.term()}));
        usable = false;
    }
    warn(fault ? Term::compound("bad_autosave", {file, *fault}) : Term::compound("truncated_autosave", {file}));
    return usable;
}

void disable_edit_items(const Term& model) {
    const char* items[][3] = {{"undo", "edit", "Undo"}, {"redo", "edit", "Redo"}, {"save", "file", "Save"}};
    for (const auto& [item, menu, label] : items)
        hooks::update_ability(model, Term::atom(item), Term::atom(menu), Term::atom(label), Term::integer(0));
}

bool valid_mapping(const Term& id_mapping) {
    return id_mapping.deref().is_atom(copy_a) || header_pairs(id_mapping).has_value();
}

Term opposite_entry(const Term& entry) {
    const Term& e = entry.deref();
    return Term::compound(e.is_compound(Atom("add"), 1) ? "remove" : "add", {e.arg(0)});
}

bool begins_with_top_level(const Term& record) {
    const Term& r = record.deref();
    return r.is_cons() && r.arg(0).deref().is_compound(top_level_is_a, 1);
}

// A fault that the state of this run, not the log, is to blame for: no
// fresh identifier left, or no memory for the record.
bool stopped_by_this_run(const Term& reason) {
    const Term& r = reason.deref();
    return r.is_compound(Atom("no_fresh_identifier"), 1) || is_identifiers_used_up(r) || identical(r, memory_error());
}

std::optional<Term>& preferred_log() {
    static std::optional<Term> log;
    return log;
}

bool offer_restore() {
    const Term buttons = Term::list({Term::atom("ignore"), Term::atom("apply")});
    return query(Term::atom("offer_restore"), "question", "top", buttons, Term::atom("apply"));
}

// The header of the first record a log begun at a load writes:
// top_level_is(Model), and for a mapping that is not `copy` translated of
// Model-Model and the mapping's pairs.
Term first_header(const Term& model, const Term& id_mapping) {
    std::vector<Term> header{Term::compound(top_level_is_a, {model})};
    if (!id_mapping.deref().is_atom(copy_a))
        header.push_back(Term::compound(translated_a, {initial_id_pairs(model, id_mapping)->to_term()}));
    return Term::list(header);
}

// The logs found beside a file: the one offered for restore, held by
// this engine while it is offered, and the others, each with what it
// continues (`unknown` for a log of an earlier version), which are left
// as they are.
struct LogsOfFile {
    std::optional<Term> offered;
    std::vector<std::pair<Term, Term>> others;
};

// True when Log is nothing Model may offer or tell of: no regular file,
// a log another model of this run writes, or one a running engine holds.
bool not_for_model(const Term& model, const Term& log) {
    return !log_is_regular_file(log) || log_of_another_model(model, log) || holds_log(log) ||
           log_in_use_elsewhere(log);
}

// Looks at Stem.vrx and each Stem-N.vrx there is, passing over the logs
// that other models of this run write and those a running engine holds.
// A log continues this file when its header names the file as it is now
// (Continues); one of an earlier version, without a header, when it has
// the unnumbered name.  The first such log is offered, or Preferred when
// it is one.  Any other log that holds nothing but its header is deleted,
// not told of: it gives nothing back.
LogsOfFile logs_of_file(const Term& model, const std::string& stem, const Term& continues,
                        const std::optional<Term>& preferred) {
    LogsOfFile found;
    std::vector<Term> names;
    const Term unnumbered = numbered_log_name(stem, 1);
    if (my_file_exists(unnumbered)) names.push_back(unnumbered);
    for (const Term& log : numbered_logs(stem)) names.push_back(log);
    if (preferred && std::none_of(names.begin(), names.end(), [&](const Term& t) { return identical(t, *preferred); }) &&
        my_file_exists(*preferred))
        names.push_back(preferred->deref());
    std::erase_if(names, [&](const Term& log) { return not_for_model(model, log); });
    for (const Term& log : names) {
        const std::optional<Term> begins = log_continues(log);
        const bool ours = begins ? identical(*begins, continues) : identical(log, numbered_log_name(stem, 1));
        const bool first_choice = preferred ? identical(log, *preferred) : !found.offered;
        // Held before it is offered, so that no other engine restores or
        // deletes it meanwhile; one that another engine took first is
        // passed over.
        if (ours && first_choice) {
            // One that cannot be held, and that no engine holds, is offered
            // all the same: its restore tells what keeps it from opening.
            if (take_leftover(log) || !log_in_use_elsewhere(log)) found.offered = log;
        } else if (log_is_bare(log)) {
            delete_log(log);
        } else {
            found.others.emplace_back(log, begins.value_or(Term::atom("unknown")));
        }
    }
    return found;
}

// The entries of the header Log begins with, each fact given Model as its
// element; empty for a log whose header has none, or has no header.
std::vector<Term> header_entries_of(const Term& log, const Term& model) {
    const std::optional<Term> header = log_header(log);
    if (!header) return {};
    return header_entries(*header, model).value_or(std::vector<Term>{});
}

// The restored log Log, which Model goes on writing, begins with the
// properties Model kept through its load (Kept) before those its header
// carried: a later restore gives back both.  When the log cannot be
// rewritten, Model's autosave stops with it (give_up_log), so that no
// later record goes into a log whose restore would lose Kept.
void keep_properties_in_log(const Term& model, const Term& log, const Term& file, const std::vector<Term>& kept,
                            const std::vector<Term>& carried) {
    if (kept.empty()) return;
    try {
        // The new header takes the old one's line; the records behind it
        // are copied a piece at a time.
        const std::optional<LogHeaderLine> line = log_header_line(log);
        std::vector<Term> entries = kept;
        entries.insert(entries.end(), carried.begin(), carried.end());
        const Term what = line ? line->header.deref().arg(0) : file_header(file).arg(0);
        rewrite_held_log(log, record_text(header_with(Term::compound("continues", {what}), entries)),
                         line ? line->length : 0, UINT64_MAX, true);
    } catch (const EngineError& e) {
        give_up_log(model, log, e.term());
    }
}

// Each log is looked at again just before it is told of: while the offer,
// the restore and the warnings before it waited for the front end, another
// engine may have taken it.
void tell_other_logs(const Term& model, const std::vector<std::pair<Term, Term>>& others) {
    for (const auto& [log, continues] : others)
        if (!not_for_model(model, log)) warn(Term::compound("other_autosave", {log, continues}));
}

// Restores the log open on Stream into Model, whose load gave Mapping; on
// a whole or cut restore the log becomes the model's only one.
RestoreEnd restore_log(const Term& model, const Term& stream, const Term& id_mapping, NetChanges* applied) {
    const Term log = log_file(stream).value_or(Term::atom(""));
    std::optional<IdPairs> pairs = initial_id_pairs(model, id_mapping);
    const RestoreEnd end = restore_save_file(model, stream, *pairs, applied);
    set_edit_abilities(model);
    set_save_status(model, Term::atom("risky"));
    facts().retractall(Term::compound("autosave_file_is", {model, Term::var()}));
    if (end == RestoreEnd::usable) facts().assertz(Term::compound("autosave_file_is", {model, log}));
    return end;
}

// A restore that ran out of memory outside the reading of a record: the
// log is left as it was for a fresh engine, and the model, which may hold
// part of what it gave, writes no log that would lose that part.
void give_up_restore(const Term& model, const Term& log) {
    let_go_of_log(log);
    facts().retractall(Term::compound("autosave_file_is", {model, Term::var()}));
    warn(Term::compound("no_autosave", {log, memory_error()}));
}

}  // namespace

void NetChanges::add(const Term& entry) {
    if (!net_.erase(opposite_entry(entry))) net_.insert(entry.deref());
}

std::vector<Term> NetChanges::entries() const { return {net_.begin(), net_.end()}; }

void replace_pending_headers(const Term& model, const Term& items) {
    facts().retractall(Term::compound("translation_info", {model, Term::var()}));
    facts().assertz(Term::compound("translation_info", {model, items}));
}

std::optional<IdPairs> initial_id_pairs(const Term& model, const Term& id_mapping) {
    const Term& m = model.deref();
    if (!m.is_atom()) return std::nullopt;
    IdPairs pairs;
    if (id_mapping.deref().is_atom(copy_a)) {
        std::vector<Term> elements;
        const Term element = Term::var();
        contains(m, element, [&] {
            elements.push_back(element.deref());
            return false;
        });
        sort_terms(elements, true);
        for (const Term& e : elements)
            if (e.is_atom()) pairs.push_back(e.as_atom(), e.as_atom());
        return pairs;
    }
    const auto given = header_pairs(id_mapping);
    if (!given) return std::nullopt;
    pairs.push_back(m.as_atom(), m.as_atom());
    for (const auto& [old, fresh] : *given) pairs.push_back(old, fresh);
    return pairs;
}

std::vector<Term> map_change_record(const Term& model, int slot, const Term& record, IdPairs& pairs,
                                    StepChanges* step) {
    std::vector<Term> items;
    if (!list_to_vector(record, items)) refuse_record(Term::compound("unknown_record", {indicator_of(record)}));
    std::size_t at = 0;
    if (at < items.size() && items[at].is_compound(top_level_is_a, 1)) {
        const Term& top = items[at].arg(0).deref();
        const Term& m = model.deref();
        if (!top.is_atom() || !m.is_atom() || !pairs.rename_old_of(m.as_atom(), top.as_atom()))
            refuse_record(Term::compound("unmapped_header", {indicator_of(items[at])}));
        ++at;
    }
    if (at < items.size() && items[at].is_compound(translated_a, 1)) {
        const auto translated = header_pairs(items[at].arg(0));
        if (!translated || !pairs.merge(*translated))
            refuse_record(Term::compound("unmapped_header", {indicator_of(items[at])}));
        ++at;
    }
    const std::vector<Term> entries(items.begin() + static_cast<std::ptrdiff_t>(at), items.end());
    std::vector<Term> mapped = remap_entries(model, slot, entries, pairs, step);
    if (!step) enact_list(mapped, Term::atom("forward"));
    return mapped;
}

void obey_record(const Term& model, const Term& record, IdPairs& pairs) { obey_record(model, record, pairs, nullptr); }

void obey_record(const Term& model, const Term& record, IdPairs& pairs, NetChanges* applied) {
    const Term& r = record.deref();
    if (r.is_atom(pause_a)) return;
    if (r.is_atom(undo_a) || r.is_atom(redo_a)) {
        const std::optional<RingMarkers> m = ring_markers(model);
        if (!m) refuse_record(Term::atom("no_ring"));
        // A step past the oldest or the newest state is passed over.
        if (r.is_atom(undo_a) && m->current != m->first) {
            const int slot = previous_slot(m->current);
            set_current_slot(model, slot);
            enact_changes(model, Term::integer(slot), Term::atom("reverse"));
            if (applied)
                for (const Term& e : slot_entries(model, slot)) applied->add(opposite_entry(e));
        } else if (r.is_atom(redo_a) && m->current != m->last) {
            enact_changes(model, Term::integer(m->current), Term::atom("forward"));
            if (applied)
                for (const Term& e : slot_entries(model, m->current)) applied->add(e);
            set_current_slot(model, next_slot(m->current));
        }
        return;
    }
    if (!r.is_cons() && !r.is_nil()) refuse_record(Term::compound("unknown_record", {indicator_of(r)}));
    const std::optional<RingMarkers> before = ring_markers(model);
    const Term slot = Term::var();
    if (!before || !get_ring_point(model, slot)) refuse_record(Term::atom("no_ring"));
    const int s = static_cast<int>(slot.deref().as_int());
    clear_slot(model, s);
    try {
        const std::vector<Term> mapped = map_change_record(model, s, r, pairs, nullptr);
        if (applied)
            for (const Term& e : mapped) applied->add(e);
    } catch (const RecordFault&) {
        // Nothing of the record was applied: the ring gives its slot back.
        clear_slot(model, s);
        set_ring_markers(model, *before);
        throw;
    }
}

RestoreEnd restore_save_file(const Term& model, const Term& stream, IdPairs& pairs, NetChanges* applied) {
    const ClosesLog closes{stream};
    const PairsInUse in_use(pairs);
    std::optional<Term> fault;
    bool began = false;     // a record named the log's top-level model
    bool recorded = false;  // a change record was read
    bool headed = false;    // the log begins with a header
    for (int64_t n = 1;; ++n) {
        const LogRead read = next_record(stream);
        if (read.kind == LogRead::Kind::end) break;
        try {
            if (read.kind == LogRead::Kind::fault) refuse_record(read.term);
            // The header that begins a log, or the first top_level_is of
            // an older one, comes once: another is where a second model's
            // records begin.  A log that begins with a header holds one
            // model's records alone: a later top_level_is there names that
            // model again (one that a session replay wrote, in an earlier
            // version, after the replay), and is obeyed as the first was.
            const bool header = is_log_header(read.term);
            const bool top = begins_with_top_level(read.term);
            headed = headed || (header && n == 1);
            if ((header && n > 1) || (top && began && !headed)) refuse_record(Term::atom("second_log_header"));
            began = began || top;
            recorded = recorded || (!header && (read.term.deref().is_cons() || read.term.deref().is_nil()));
            if (header) {
                // What the model kept through its load is part of the load.
                const std::optional<std::vector<Term>> kept = header_entries(read.term, model);
                if (!kept) refuse_record(Term::atom("bad_log_header"));
                enact_list(*kept, Term::atom("forward"));
            } else {
                obey_record(model, read.term, pairs, applied);
            }
            record_obeyed(stream);
        } catch (const RecordFault& f) {
            fault = Term::compound("record", {Term::integer(n), f.reason});
        } catch (const EngineError& e) {
            fault = Term::compound("record", {Term::integer(n), e.term()});
        } catch (const std::bad_alloc&) {
            // The record is given up, and with it what it took.
            fault = Term::compound("record", {Term::integer(n), memory_error()});
        }
        if (fault) break;
    }
    if (fault && stopped_by_this_run(fault->arg(1))) {
        // The log is sound: a fresh engine can restore it whole.
        warn(Term::compound("autosave_kept", {log_file(stream).value_or(Term::atom("")), *fault}));
        return RestoreEnd::kept;
    }
    // A log without a change record yet (a header alone, or empty) has its
    // next record name this model, as a log begun at a load does.
    std::vector<Term> header;
    if (!began && !recorded) header.push_back(Term::compound(top_level_is_a, {model}));
    header.push_back(Term::compound(translated_a, {pairs.to_term()}));
    replace_pending_headers(model, Term::list(header));
    return settle_log(stream, fault) ? RestoreEnd::usable : RestoreEnd::unusable;
}

bool restore_save_file(const Term& model, const Term& stream, const Term& id_pairs) {
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    if (!pairs) {
        close_log(stream);
        return false;
    }
    restore_save_file(model, stream, *pairs, nullptr);
    return true;
}

bool repeat_action(const Term& model, const Term& record, const Term& id_pairs, const Term& new_id_pairs) {
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    if (!pairs) return false;
    try {
        obey_record(model, record, *pairs);
    } catch (const RecordFault&) {
        return false;
    }
    return unify(new_id_pairs, pairs->to_term());
}

bool enact_from_file(const Term& model, const Term& slot, const Term& id_pairs, const Term& new_id_pairs,
                     const Term& record, const Term& deferred) {
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    const Term& s = slot.deref();
    const Term& d = deferred.deref();
    if (!pairs || !s.is_int() || !(d.is_atom(Atom("yes")) || d.is_atom(Atom("no")))) return false;
    StepChanges step;
    try {
        map_change_record(model, static_cast<int>(s.as_int()), record, *pairs,
                          d.is_atom(Atom("yes")) ? &step : nullptr);
    } catch (const RecordFault&) {
        return false;
    }
    return unify(new_id_pairs, pairs->to_term());
}

void prefer_log(const std::optional<Term>& log) { preferred_log() = log; }

bool check_autosave(const Term& model, const Term& file, const Term& id_mapping, const Term& restored) {
    const std::optional<Term> preferred = std::exchange(preferred_log(), std::nullopt);
    if (!model.deref().is_atom() || !valid_mapping(id_mapping)) return false;
    set_save_status(model, Term::atom("safe"));
    disable_edit_items(model);
    if (!is_toplevel(model)) {
        finish_move(model, Term::integer(0));
        return true;
    }
    initialize_ring(model);
    const std::optional<Term> stem_term = make_auto_name(file, Term::atom(""));
    if (!stem_term) return false;
    const std::string stem = atomic_text(*stem_term).value_or("");
    // From here on the model's records continue the file: logs it began
    // before go.
    const std::vector<Term> kept = kept_through_load(model);
    scrub_autosave(model);
    const Term header = file_header(file);
    // A log of the model's own beside the file, its header carrying the
    // properties the model kept through the load (and Carried, those a
    // restore's header gave it), its first record beginning with Entries.
    const auto own_log = [&](std::vector<Term> carried, std::vector<Term> entries) {
        std::vector<Term> properties = kept;
        properties.insert(properties.end(), carried.begin(), carried.end());
        start_log(model, stem, header_with(header, properties), log_is_bare);
        replace_pending_headers(model, first_header(model, id_mapping));
        begin_log_with(model, std::move(entries));
    };
    const LogsOfFile logs = logs_of_file(model, stem, header.arg(0), preferred);
    if (logs.offered && offer_restore()) {
        const Term log = *logs.offered;
        const std::vector<Term> carried = header_entries_of(log, model);
        const std::optional<Term> stream = open_log(log);
        if (!stream) {
            let_go_of_log(log);
            own_log({}, {});
            return false;
        }
        NetChanges applied;
        RestoreEnd end;
        try {
            end = restore_log(model, *stream, id_mapping, &applied);
        } catch (const std::bad_alloc&) {
            close_log(*stream);
            give_up_restore(model, log);
            return unify(restored, Term::integer(1));
        }
        tell_other_logs(model, logs.others);
        if (end == RestoreEnd::usable) {
            keep_properties_in_log(model, log, file, kept, carried);
        } else {
            let_go_of_log(log);
            // A restore stopped by this run: the model goes on in a log of
            // its own that begins with what the restore gave it.
            if (end == RestoreEnd::kept) own_log(carried, applied.entries());
        }
        return unify(restored, Term::integer(1));
    }
    // The modeller's answer `ignore` gives the log up.
    if (logs.offered) delete_log(*logs.offered);
    tell_other_logs(model, logs.others);
    own_log({}, {});
    return true;
}

bool restore_named_log(const Term& model, const Term& log, const Term& restored) {
    if (!model.deref().is_atom() || !is_toplevel(model)) return false;
    set_save_status(model, Term::atom("safe"));
    disable_edit_items(model);
    initialize_ring(model);
    // Nothing to restore from a log that is missing or no regular file,
    // that a running engine holds, or that this engine's own new model
    // took (it held nothing).  One that cannot be held is offered all the
    // same.
    if (!log_is_regular_file(log) || holds_log(log) || (!take_leftover(log) && log_in_use_elsewhere(log)))
        return true;
    if (!offer_restore()) {
        delete_log(log);
        return true;
    }
    const std::optional<Term> stream = open_log(log);
    if (!stream) {
        let_go_of_log(log);
        return false;
    }
    // The model's own log, never written, gives way to the restored one.
    scrub_autosave(model);
    NetChanges applied;
    RestoreEnd end;
    try {
        end = restore_log(model, *stream, Term::atom("copy"), &applied);
    } catch (const std::bad_alloc&) {
        close_log(*stream);
        give_up_restore(model, log);
        return unify(restored, Term::integer(1));
    }
    if (end != RestoreEnd::usable) let_go_of_log(log);
    if (end == RestoreEnd::kept) {
        renew_autosave(model);
        begin_log_with(model, applied.entries());
    }
    return unify(restored, Term::integer(1));
}

}  // namespace eng
