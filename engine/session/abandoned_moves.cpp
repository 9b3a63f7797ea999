#include "session/abandoned_moves.h"

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

#include "model/change_log.h"
#include "model/containment.h"
#include "model/database.h"
#include "model/edit_journal.h"
#include "session/autosave_records.h"
#include "session/change_replay.h"
#include "session/gesture_state.h"
#include "session/interaction_phase.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom is_node_a("is_node"), subsystem_a("subsystem"), node_class_a("node_class"),
    node_refinement_a("node_refinement"), node_attribute_a("node_attribute"), graphical_info_a("graphical_info"),
    add_a("add");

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

// The pending additions that make up a node the unfinished move made,
// taken out of the log: its facts, those that depend on others first.
std::vector<Term> take_new_node_entries(const Term& node) {
    const Term n = node.deref();
    const Term patterns[] = {
        Term::compound(graphical_info_a, {n, Term::var(), Term::var()}),
        Term::compound(node_attribute_a, {n, Term::var(), Term::var()}),
        Term::compound(node_refinement_a, {n, Term::var(), Term::var()}),
        Term::compound(node_class_a, {n, Term::var()}),
        Term::compound(subsystem_a, {Term::var(), n}),
        Term::compound(is_node_a, {n}),
    };
    std::vector<Term> facts;
    for (const Term& pattern : patterns) {
        const Term entry = Term::compound(add_a, {pattern});
        fetch_update(entry, [&] {
            facts.push_back(copy_term(entry.arg(0)));
            return false;
        });
    }
    return facts;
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
    for (const Term& fact : take_new_node_entries(node)) my_retract(fact);
    return true;
}

std::vector<Term> set_aside_link_start() {
    const Term start = Term::var();
    TrailScope undo;
    if (get_phase(Term::atom("peruse")) || !get_line_start_obj(start) || !made_by_unfinished_move(start)) return {};
    std::vector<Term> facts = take_new_node_entries(start);
    // Back in the order they were made: the node before its place and parts.
    std::reverse(facts.begin(), facts.end());
    return facts;
}

void put_back_link_start(const std::vector<Term>& facts) { relog_additions(facts); }

namespace {

// How many commands that own their changes are under way.
int commands_under_way = 0;

}  // namespace

OwnChanges::OwnChanges(const Term& top) : top_(top.deref()), raising_(std::uncaught_exceptions()) {
    keep_spare_room();
    if (top_.is_atom() ? anything_done(top_.as_atom()) : anything_done()) journal_ = open_edit_journal();
    ++commands_under_way;
}

OwnChanges::~OwnChanges() {
    --commands_under_way;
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
    const SpareRoomInUse room;
    try {
        if (journal_) take_back_edit_journal(*journal_);
        else restart_move(top_);
    } catch (const std::bad_alloc&) {
        // What could not be taken back stays pending: the model's log can
        // give back neither the model before the command nor the model
        // now, and goes.
        if (top_.is_atom()) {
            try {
                give_up_autosave(top_, memory_error());
            } catch (...) {
            }
        }
        throw;
    }
}

void provide_abandoned_moves() {
    hooks::taking_back_fell_short.fill([] {
        if (commands_under_way > 0) return;
        const Term top = Term::var();
        std::vector<Term> concerned;
        is_toplevel(top, [&] {
            if (anything_done(top.deref().as_atom())) concerned.push_back(top.deref());
            return false;
        });
        for (const Term& model : concerned) give_up_autosave(model, memory_error());
    });
}

}  // namespace eng
