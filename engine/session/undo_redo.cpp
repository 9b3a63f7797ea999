#include "session/undo_redo.h"

#include <map>
#include <new>
#include <vector>

#include "diagram/view_translations.h"
#include "diagram/drawn_colours.h"
#include "diagram/window_drawing.h"
#include "editing/border_services.h"
#include "model/change_log.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "session/abandoned_moves.h"
#include "session/autosave_records.h"
#include "session/change_replay.h"
#include "session/gesture_state.h"
#include "session/interaction_phase.h"
#include "session/log_streams.h"
#include "session/move_end.h"
#include "session/owed_takings_back.h"
#include "session/session_replay.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/step_drawing_hooks.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove"), graphical_info_a("graphical_info"), subsystem_a("subsystem"),
    node_refinement_a("node_refinement"), arc_info_a("arc_info"), along_a("along"), complete_a("complete"),
    bounding_box_a("bounding_box"), internal_extent_a("internal_extent");

struct StepOrder {
    bool operator()(const Term& a, const Term& b) const { return compare(a, b) < 0; }
};

std::optional<int> slot_of(const Term& slot) {
    const Term& s = slot.deref();
    if (!s.is_int() || s.as_int() < 1 || s.as_int() > backup_states) return std::nullopt;
    return static_cast<int>(s.as_int());
}

std::vector<Term> gather(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) items.clear();
    return items;
}

Term sorted_list(std::vector<Term> items) {
    sort_terms(items, true);
    return Term::list(items);
}

// The elements a step redraws: purge_graphics/4 without the erasing.
void step_graphics(const Term& top, const Term& slot, const Term& resized, const Term& redrawn) {
    internal_extent_jiggered(top, slot, resized);
    appearance_changes(top, slot, resized, redrawn);
}

// What a step erased drawn again, whether it stood or not: the elements
// it redraws or, where that runs short (which can leave a submodel's inside
// moved once already), its model's windows whole, a redraw that can be
// begun again.  Runs on the room kept aside; never raises.
void draw_step_again(const Term& top, const Term& resized, const Term& redrawn) noexcept {
    if (run_on_spare_room([&] { synchronize_graphics(resized, redrawn); }, 1)) return;
    if (!top.deref().is_atom()) return;
    redraw_windows_within(top.deref().as_atom());
}

// A step's erasing, enacting, redrawing and logging, whole or not at all.
// Its record is made ready once it is enacted, when an undone insertion
// has given back the memory it took; a step that raises or runs out of
// memory before its record is ready is taken back, and its elements drawn
// again as they stand; a taking back that runs short even on the room
// kept aside is owed, finished as soon as a goal ends with room.  Only a
// step that stands makes After the ring's present state, and then its
// record reaches the log or waits, held, for the next; its redraw cannot
// undo it, and the windows show it whatever memory is left.
void step(const Term& top, int slot, const char* direction, const char* logged, int after) {
    const Term s = Term::integer(slot);
    std::vector<Term> entries = slot_entries(top, slot);
    sort_terms(entries, true);
    const Term resized = Term::var(), redrawn = Term::var();
    step_graphics(top, s, resized, redrawn);
    std::optional<ReadyRecord> record;
    Enactment enacted(std::move(entries), Term::atom(direction));
    // What draws complete may change beyond the elements the entries name
    // (a stock whose input across a submodel border comes or goes).
    if (top.deref().is_atom()) colours_may_change_within(top.deref().as_atom());
    try {
        for (const Term& e : gather(redrawn)) hooks::off(e);
        enacted.enact();
        record.emplace(slot_record(top, s, Term::atom(logged)));
    } catch (...) {
        take_back_or_owe(top, enacted);
        // The error that stopped the step is the one reported.
        draw_step_again(top, resized, redrawn);
        throw;
    }
    set_current_slot(top, after);
    record->write();
    draw_step_again(top, resized, redrawn);
}

// The pause that ends a replayed step, which stands, in the model's log:
// on the room kept aside or, where even that runs short, the model's
// autosave stops, told (no_autosave), since its log would replay the
// session's next step as part of this one.  Never raises.
void log_pause(const Term& top) noexcept {
    if (run_on_spare_room([&] { append_to_log(top, Term::atom("pause")); })) return;
    run_on_spare_room([&] { give_up_autosave(top, memory_error()); }, 1);
}

// The session step: the next step of the session file into the current
// slot C, which is also the last, then made.  On failure the markers and
// the slot are put back and the file closed; the replay has ended, and the
// person is told (session_stopped) when the step was refused or ran short
// of memory.
bool session_step(const Term& top, int c, const RingMarkers& before, const Term& stream, const Term& pairs) {
    const std::vector<Term> kept = slot_entries(top, c);
    const Term file = log_file(stream).value_or(Term::atom(""));
    take_running_session(top);
    get_ring_point(top, Term::integer(c));
    clear_slot(top, c);
    const auto put_back = [&] {
        set_ring_markers(top, before);
        clear_slot(top, c);
        for (const Term& e : kept) add_slot_entry(top, c, e);
        close_log(stream);
    };
    const Term result = Term::var();
    bool read = false;
    try {
        read = run_move_from_file(top, stream, Term::integer(c), pairs, result);
    } catch (...) {
        put_back();
        throw;
    }
    if (!read) {
        put_back();
        return false;
    }
    try {
        step(top, c, "forward", "yes", next_slot(c));
    } catch (const std::bad_alloc&) {
        // The step has given its memory back by now.  A telling that runs
        // short in turn keeps the first error.
        try {
            tell_session_stopped(file, memory_error());
        } catch (...) {
        }
        put_back();
        throw;
    } catch (...) {
        put_back();
        throw;
    }
    // The step stands: the replay goes on from the next record or, where
    // even the room kept aside runs short of noting that, ends told.
    if (!result.deref().is_atom(Atom("done")) &&
        !run_on_spare_room([&] { set_running_session(top, stream, result.deref()); }))
        run_on_spare_room(
            [&] {
                close_log(stream);
                tell_session_stopped(file, memory_error());
            },
            1);
    return true;
}

// The top-level model of the start object of the link being added,
// unbound when there is none.
Term link_start_model() {
    const Term start = Term::var();
    Term top = Term::var();
    if (get_line_start_obj(start))
        if (const std::optional<Atom> s = vocabulary::atom_of(start))
            if (const std::optional<Atom> t = toplevel_model(*s)) top = Term(*t);
    return top;
}

// The link being added given up, its menu entries left as they are; its
// top-level model, unbound when there is none.
Term withdraw_link() {
    facts().retractall(Term::compound("instant_link", {Term::var()}));
    const Term top = link_start_model();
    const Term start = Term::var();
    // The link's own press may have made its start: a cloud placed on
    // empty canvas, or the function node of a flow an influence starts
    // at.  That goes again, and nothing else: changes that waited for the
    // next move end stay pending, and what the link's later gestures made
    // their own releases take back.
    if (get_line_start_obj(start) && made_by_unfinished_move(start)) {
        hooks::off(start.deref());
        withdraw_new_node(start);
    }
    // `dragging` has no way back in the phase table: the gesture ends here.
    initialize_phase();
    return top;
}

// exit_two_click_op/0, which also gives the link's top-level model
// (unbound when there was no link or it had none).
bool exit_link(Term& link_top) {
    if (!get_phase(Term::atom("targetting"))) return false;
    const Term start = Term::var();
    const bool at_cloud = get_line_start_obj(start) && is_of_sort(start, Term::atom("cloud"));
    link_top = withdraw_link();
    return at_cloud;
}

// A pending two-click operation cancelled by a step of Top: a link begun
// in another top-level model leaves that model's Undo and Redo entries as
// its press set them, so they are set from its ring, which the step
// leaves alone.  True when the link began at a cloud.
bool exit_link_for_step(const Term& top) {
    Term link_top = Term::var();
    const bool at_cloud = exit_link(link_top);
    if (link_top.is_atom() && !identical(link_top, top.deref()) && ring_markers(link_top))
        set_edit_abilities(link_top);
    return at_cloud;
}

// restart_move/1 for a step of Top.  A move whose move end ran out of
// memory waits, its changes pending; the step takes them back, and the
// windows, which drew them, are drawn again from the model.  Only the
// model's own facts (a resize, a scroll) pending ask for no drawing.
void take_back_pending(const Term& top) {
    const Term& t = top.deref();
    const bool drawn_elsewhere = t.is_atom() && some_pending_entry(t.as_atom(), [&](bool added, const Term& fact) {
        const Term& f = fact.deref();
        return !is_derived_mark(added, f) && (f.arity() == 0 || !identical(f.arg(0), t));
    });
    restart_move(top);
    if (!drawn_elsewhere) return;
    redraw_windows_within(t.as_atom());
}

}  // namespace

bool exit_two_click_op() {
    Term link_top = Term::var();
    return exit_link(link_top);
}

bool cancel_two_click_op() {
    if (!get_phase(Term::atom("targetting"))) return false;
    give_up_link();
    return true;
}

void give_up_link() {
    const Term top = withdraw_link();
    if (top.is_atom() && ring_markers(top)) set_edit_abilities(top);
}

bool go_back(const Term& top) {
    if (exit_link_for_step(top)) {
        // Cancelling the link is all this Undo does: what waited for the
        // next move end (a resize, a scroll) stays pending, to be recorded
        // once by it.
        if (!ring_markers(top)) return false;
        set_edit_abilities(top);
        return true;
    }
    take_back_pending(top);
    const std::optional<RingMarkers> ring = ring_markers(top);
    if (!ring) return false;
    // At the oldest state the slot before holds no move, or one the ring
    // gave up: nothing to undo.
    if (ring->current != ring->first) {
        const int p = previous_slot(ring->current);
        step(top, p, "reverse", "no", p);
    }
    // The step stands: the menus follow it whatever memory is left.
    run_on_spare_room([&] { set_edit_abilities(top); });
    return true;
}

bool go_forward(const Term& top) {
    exit_link_for_step(top);
    take_back_pending(top);
    const std::optional<RingMarkers> ring = ring_markers(top);
    if (!ring) return false;
    const int c = ring->current;
    const Term stream = Term::var(), pairs = Term::var();
    const bool replaying = c == ring->last && running_session(top, stream, pairs, [] { return true; });
    if (replaying) {
        if (!session_step(top, c, *ring, stream.deref(), pairs.deref())) return false;
    } else if (c == ring->last) {
        // Nothing recorded to redo: the current slot holds no move, or one
        // a later move made obsolete.
        set_edit_abilities(top);
        return true;
    } else {
        step(top, c, "forward", "yes", next_slot(c));
    }
    if (replaying) log_pause(top);
    run_on_spare_room([&] { set_edit_abilities(top); });
    return true;
}

bool get_extent_change(const Term& top, const Term& slot, const Term& pair, Cont k) {
    const std::optional<int> s = slot_of(slot);
    if (!s) return false;
    // Per element and key, whether the slot removes and adds a value.
    std::map<Term, std::map<uint32_t, std::pair<bool, bool>>, StepOrder> changes;
    std::vector<Term> order;
    std::map<Term, bool, StepOrder> moved_in;
    for (const Term& entry : slot_entries(top, *s)) {
        bool added = false;
        const Term* fact = entry_fact(entry, added);
        if (!fact) continue;
        const Term& f = fact->deref();
        if (added && f.is_compound(subsystem_a, 2)) moved_in[f.arg(1).deref()] = true;
        if (!f.is_compound(graphical_info_a, 3)) continue;
        const Term& key = f.arg(1).deref();
        if (!key.is_atom(bounding_box_a) && !key.is_atom(internal_extent_a)) continue;
        const Term e = f.arg(0).deref();
        auto [it, fresh] = changes.try_emplace(e);
        if (fresh) order.push_back(e);
        auto& seen = it->second[key.as_atom().index()];
        (added ? seen.second : seen.first) = true;
    }
    const Term identity = Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)});
    for (const Term& e : order) {
        if (moved_in.count(e)) continue;
        for (Atom key : {bounding_box_a, internal_extent_a}) {
            const auto& keys = changes[e];
            auto it = keys.find(key.index());
            if (it == keys.end() || !it->second.first || !it->second.second) continue;
            if (offer(
                    [&] {
                        const Term t = Term::var();
                        return add_to_translation(identity, e, t) &&
                               unify(pair, Term::compound("-", {e, t.deref()}));
                    },
                    k))
                return true;
        }
    }
    return false;
}

bool internal_extent_jiggered(const Term& top, const Term& slot, const Term& resized) {
    std::vector<Term> pairs;
    const Term p = Term::var();
    get_extent_change(top, slot, p, [&] {
        pairs.push_back(copy_term(p));
        return false;
    });
    return unify(resized, sorted_list(std::move(pairs)));
}

bool mentions_graphics(const Term& entry, const Term& element, Cont k) {
    bool added = false;
    const Term* fact = entry_fact(entry, added);
    if (!fact) return false;
    const Term& f = fact->deref();
    if (f.is_compound(graphical_info_a, 3)) {
        if (offer([&] { return unify(element, f.arg(0)); }, k)) return true;
        return f.arg(1).deref().is_atom(along_a) && get_host(f.arg(0), element, k);
    }
    if (f.is_compound(node_refinement_a, 3)) return get_host(f.arg(0), element, k);
    if (f.is_compound(arc_info_a, 3) && f.arg(1).deref().is_atom(complete_a))
        return offer([&] { return unify(element, f.arg(0)); }, k);
    return false;
}

bool appearance_changes(const Term& top, const Term& slot, const Term& resized, const Term& redrawn) {
    const std::optional<int> s = slot_of(slot);
    std::map<Term, bool, StepOrder> skipped;
    for (const Term& pair : gather(resized))
        if (pair.deref().is_compound(Atom("-"), 2)) skipped[pair.deref().arg(0).deref()] = true;
    std::vector<Term> mentioned;
    if (s)
        for (const Term& entry : slot_entries(top, *s)) {
            const Term e = Term::var();
            mentions_graphics(entry, e, [&] {
                if (!skipped.count(e.deref())) mentioned.push_back(copy_term(e));
                return false;
            });
        }
    return unify(redrawn, sorted_list(std::move(mentioned)));
}

bool purge_graphics(const Term& top, const Term& slot, const Term& resized, const Term& redrawn) {
    const Term r = Term::var(), d = Term::var();
    step_graphics(top, slot, r, d);
    for (const Term& e : gather(d)) hooks::off(e);
    return unify(resized, r) && unify(redrawn, d);
}

void synchronize_graphics(const Term& resized, const Term& redrawn) {
    const std::vector<Term> pairs = gather(resized), elements = gather(redrawn);
    for (const Term& p : pairs) hooks::adjust_submodel_internals(p);
    for (const Term& e : elements) hooks::redisplay_border(e);
    for (const Term& e : elements) hooks::make_any_links_follow(e);
    for (const Term& p : pairs)
        if (p.deref().is_compound(Atom("-"), 2)) hooks::tweak_link_connections(p.deref().arg(0), Term::atom("dummy"));
}

}  // namespace eng
