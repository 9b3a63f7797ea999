#include "session/autosave_restore.h"

#include <vector>

#include "diagram/window_titles.h"
#include "frontend/file_commands.h"
#include "frontend/messages.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "session/autosave_logs.h"
#include "session/change_replay.h"
#include "session/identifier_remapping.h"
#include "session/log_streams.h"
#include "session/move_end.h"
#include "session/save_status.h"
#include "session/undo_ring.h"
#include "support/atom_helpers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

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
    try {
        if (fault) keep_bad_copy(stream);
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

}  // namespace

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

std::vector<Term> map_change_record(const Term& model, int slot, const Term& record, IdPairs& pairs, bool deferred) {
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
    std::vector<Term> mapped = remap_entries(model, slot, entries, pairs);
    if (!deferred) enact_list(mapped, Term::atom("forward"));
    return mapped;
}

void obey_record(const Term& model, const Term& record, IdPairs& pairs) {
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
        } else if (r.is_atom(redo_a) && m->current != m->last) {
            enact_changes(model, Term::integer(m->current), Term::atom("forward"));
            set_current_slot(model, next_slot(m->current));
        }
        return;
    }
    if (!r.is_cons() && !r.is_nil()) refuse_record(Term::compound("unknown_record", {indicator_of(r)}));
    const Term slot = Term::var();
    if (!get_ring_point(model, slot)) refuse_record(Term::atom("no_ring"));
    const int s = static_cast<int>(slot.deref().as_int());
    clear_slot(model, s);
    map_change_record(model, s, r, pairs, false);
}

bool restore_save_file(const Term& model, const Term& stream, IdPairs& pairs) {
    const ClosesLog closes{stream};
    const PairsInUse in_use(pairs);
    std::optional<Term> fault;
    for (int64_t n = 1;; ++n) {
        const LogRead read = next_record(stream);
        if (read.kind == LogRead::Kind::end) break;
        try {
            if (read.kind == LogRead::Kind::fault) refuse_record(read.term);
            obey_record(model, read.term, pairs);
            record_obeyed(stream);
        } catch (const RecordFault& f) {
            fault = Term::compound("record", {Term::integer(n), f.reason});
        } catch (const EngineError& e) {
            fault = Term::compound("record", {Term::integer(n), e.term()});
        }
        if (fault) break;
    }
    replace_pending_headers(model, Term::list({Term::compound(translated_a, {pairs.to_term()})}));
    return settle_log(stream, fault);
}

bool restore_save_file(const Term& model, const Term& stream, const Term& id_pairs) {
    std::optional<IdPairs> pairs = IdPairs::from_term(id_pairs);
    if (!pairs) {
        close_log(stream);
        return false;
    }
    restore_save_file(model, stream, *pairs);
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
    try {
        map_change_record(model, static_cast<int>(s.as_int()), record, *pairs, d.is_atom(Atom("yes")));
    } catch (const RecordFault&) {
        return false;
    }
    return unify(new_id_pairs, pairs->to_term());
}

bool check_autosave(const Term& model, const Term& file, const Term& id_mapping, const Term& restored) {
    if (!model.deref().is_atom() || !valid_mapping(id_mapping)) return false;
    set_save_status(model, Term::atom("safe"));
    disable_edit_items(model);
    if (!is_toplevel(model)) {
        finish_move(model, Term::integer(0));
        return true;
    }
    initialize_ring(model);
    // A log that another model of this run writes is no left-over of a
    // crash: this model takes a name of its own beside it.
    const std::optional<Term> stem = make_auto_name(file, Term::atom(""));
    if (!stem) return false;
    const std::optional<Term> log = unshared_log_name(model, atomic_text(*stem).value_or(""));
    facts().assertz(Term::compound("autosave_file_is", {model, *log}));
    const Term buttons = Term::list({Term::atom("ignore"), Term::atom("apply")});
    if (my_file_exists(*log) && query(Term::atom("offer_restore"), "question", "top", buttons, Term::atom("apply"))) {
        const std::optional<Term> stream = open_log(*log);
        if (!stream) return false;
        std::optional<IdPairs> pairs = initial_id_pairs(model, id_mapping);
        const bool usable = restore_save_file(model, *stream, *pairs);
        set_edit_abilities(model);
        set_save_status(model, Term::atom("risky"));
        facts().retractall(Term::compound("autosave_file_is", {model, Term::var()}));
        if (usable) facts().assertz(Term::compound("autosave_file_is", {model, *log}));
        return unify(restored, Term::integer(1));
    }
    my_delete_file(*log);
    std::vector<Term> header{Term::compound(top_level_is_a, {model})};
    if (!id_mapping.deref().is_atom(copy_a))
        header.push_back(Term::compound(translated_a, {initial_id_pairs(model, id_mapping)->to_term()}));
    replace_pending_headers(model, Term::list(header));
    return true;
}

}  // namespace eng
