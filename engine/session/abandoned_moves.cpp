#include "session/abandoned_moves.h"

#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/drawing_containment.h"
#include "model/edit_journal.h"
#include "session/autosave_records.h"
#include "session/change_replay.h"
#include "session/gesture_state.h"
#include "session/interaction_phase.h"
#include "session/owed_takings_back.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom is_node_a("is_node"), subsystem_a("subsystem"), node_class_a("node_class"),
    node_refinement_a("node_refinement"), node_attribute_a("node_attribute"), graphical_info_a("graphical_info");

// Takes back the pending entries that `walk` goes over, each leaving the
// log as it is undone, so that a taking back that runs out of memory
// leaves pending exactly the changes it did not undo: the model and the
// log agree whatever happens.  The log holds the net effect of the move,
// so they are undone as an undo step undoes a slot, every addition taken
// away before any removal is put back: a link the move carried to another
// end must leave its new end before its old one is restored, or the store
// would hold the arc at both.  They are undone where the log keeps them,
// nothing copied, so that taking back a move as large as the memory
// allows asks for little more than putting its removals back.
template <class Walk>
void reverse_pending(Walk walk) {
    enact_each([&](FunctionRef<bool(bool added, const Term& fact)> visit) { walk(visit); }, false);
}

// The kinds of fact a new node is made of, in the order they leave the
// model: those that depend on others first, its record last, since taking
// the record out takes its class and geometry with it.
constexpr int new_node_fact_kinds = 6;

// Which kind of the facts that make up `node` the fact is (its place in
// that order), -1 for none.  Reads the fact in place: a walk over the log
// that asks it leaves the log as it is.
int new_node_fact_kind(const Term& fact, const Term& node) {
    const Term& f = fact.deref();
    const auto about = [&](unsigned arg) { return identical(f.arg(arg), node); };
    if (f.is_compound(graphical_info_a, 3)) return about(0) ? 0 : -1;
    if (f.is_compound(node_attribute_a, 3)) return about(0) ? 1 : -1;
    if (f.is_compound(node_refinement_a, 3)) return about(0) ? 2 : -1;
    if (f.is_compound(node_class_a, 2)) return about(0) ? 3 : -1;
    if (f.is_compound(subsystem_a, 2)) return about(1) ? 4 : -1;
    if (f.is_compound(is_node_a, 1)) return about(0) ? 5 : -1;
    return -1;
}

bool describes_new_node(bool added, const Term& fact, const Term& node) {
    return added && new_node_fact_kind(fact, node) >= 0;
}

// A link's start set aside that could not be entered again: the
// autosave of the top-level model it lies in stops (no_autosave).  A
// telling that runs short in turn keeps the first error.
void stop_autosave_of_link_start(const std::vector<Term>& facts) {
    for (const Term& fact : facts) {
        const Term& f = fact.deref();
        if (!f.is_compound(is_node_a, 1) || !f.arg(0).deref().is_atom()) continue;
        try {
            if (const std::optional<Atom> top = toplevel_model(f.arg(0).deref().as_atom()))
                give_up_autosave(Term(*top), memory_error());
        } catch (...) {
        }
        return;
    }
}

}  // namespace

void scrap_move() { discard_updates(); }

void scrap_move(const Term& top) {
    const Term& t = top.deref();
    if (t.is_atom()) discard_updates(t.as_atom());
    else discard_updates();
}

void restart_move() {
    reverse_pending([](FunctionRef<bool(bool, const Term&)> act) { act_on_pending_entries(act); });
    discard_updates();
}

void restart_move(const Term& top) {
    const Term& t = top.deref();
    if (!t.is_atom()) return restart_move();
    reverse_pending([&](FunctionRef<bool(bool, const Term&)> act) { act_on_pending_entries(t.as_atom(), act); });
    discard_updates(t.as_atom());
}

bool made_by_unfinished_move(const Term& node) {
    const Term made = Term::compound(is_node_a, {node.deref()});
    return some_pending_entry([&](bool added, const Term& fact) { return added && identical(fact, made); });
}

bool withdraw_new_node(const Term& node) {
    if (!made_by_unfinished_move(node)) return false;
    const Term n = node.deref();
    // Each entry leaves the log as its fact leaves the store, the log's own
    // fact retracted, nothing copied: memory running out midway leaves the
    // facts not yet reached in the model with their entries.
    for (int kind = 0; kind < new_node_fact_kinds; ++kind)
        act_on_pending_entries([&](bool added, const Term& fact) {
            if (!added || new_node_fact_kind(fact, n) != kind) return false;
            TrailScope undo;
            my_retract(fact);
            return true;
        });
    return true;
}

std::vector<Term> set_aside_link_start() {
    const Term start = Term::var();
    TrailScope undo;
    if (get_phase(Term::atom("peruse")) || !get_line_start_obj(start) || !made_by_unfinished_move(start)) return {};
    const Term node = start.deref();
    // Every copy made, and the room to enter them again, before the first
    // entry leaves the log: memory running out leaves the log whole.  The
    // copies keep the log's order, the order the facts were made in.
    std::vector<Term> facts;
    some_pending_entry([&](bool added, const Term& fact) {
        if (describes_new_node(added, fact, node)) facts.push_back(copy_term(fact));
        return false;
    });
    make_room_to_relog(facts.size());
    act_on_pending_entries([&](bool added, const Term& fact) { return describes_new_node(added, fact, node); });
    return facts;
}

void put_back_link_start(const std::vector<Term>& facts) {
    try {
        relog_additions(facts);
    } catch (const std::bad_alloc&) {
        // The room taken as they were set aside went to the moves ended
        // meanwhile, and none is left: the start stays in the model without
        // its entries, so its model's log can no longer give back the model
        // shown, and goes.
        stop_autosave_of_link_start(facts);
        throw;
    }
}

namespace {

// How many commands that own their changes are under way.
int commands_under_way = 0;

}  // namespace

OwnChanges::OwnChanges(const Term& top) : top_(top.deref()), raising_(std::uncaught_exceptions()) {
    keep_spare_room();
    if (top_.is_atom() ? anything_done(top_.as_atom()) : anything_done()) journal_ = open_edit_journal();
    ++commands_under_way;
}

void OwnChanges::leave() {
    if (counted_) --commands_under_way;
    counted_ = false;
}

OwnChanges::~OwnChanges() {
    leave();
    if (open_ && std::uncaught_exceptions() > raising_) {
        // The command raised before it settled: its changes go back with
        // the error, which is the one reported.
        try {
            take_back();
        } catch (...) {
        }
        if (top_.is_atom()) redraw_windows_within(top_.as_atom());
        return;
    }
    keep();
}

void OwnChanges::keep() {
    if (open_ && journal_) close_edit_journal();
    open_ = false;
}

void OwnChanges::take_back() {
    if (!open_) return;
    open_ = false;
    // What its own journal cannot take back is no longer left to it.
    leave();
    const SpareRoomInUse room;
    take_back_own_changes(top_, journal_);
}

void take_back_own_changes(const Term& top, std::optional<std::size_t> journal) {
    try {
        if (journal) take_back_edit_journal(*journal);
        else restart_move(top);
    } catch (const std::bad_alloc&) {
        // What could not be taken back stays pending, owed: the outermost
        // journal of a goal hands its remnant over itself.  Left inside
        // another journal of the goal, which may yet keep it, the model's
        // log can give back neither the model before the command nor the
        // model now, and goes.
        if (!journal) owe_withdrawal_of_pending(top);
        else if (edit_journal_place() > *journal && top.deref().is_atom()) {
            try {
                give_up_autosave(top, memory_error());
            } catch (...) {
            }
        }
        throw;
    }
}

Term changes_owner_of(const Term& element) {
    const Term& e = element.deref();
    const std::optional<Atom> top = e.is_atom() ? toplevel_model(e.as_atom()) : std::nullopt;
    return top ? Term(*top) : Term::var();
}

void provide_abandoned_moves() {
    // Inside a command that owns its changes, the remnant is left to it:
    // it takes back all that is pending, or keeps it.
    hooks::taking_back_fell_short.fill([](JournalRemnant&& left) {
        if (commands_under_way == 0) owe_taking_back(std::move(left));
    });
}

}  // namespace eng
