// Probe goals over the undo ring, the save status, the autosave log and
// the move end.  The ring and the log facts are read as relations:
// saved_state/3, autosave_file_is/2, translation_info/2, point_act/4.
#include <vector>

#include "model/change_log.h"
#include "probe.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/autosave_records.h"
#include "session/move_end.h"
#include "session/save_status.h"
#include "session/undo_ring.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Lets a test call the undo ring, save status, autosave log and move-end functions by goal name
// and arity, reading the arguments from the goal term by position. A function that gives a yes or
// no is forwarded as a goal, one that returns nothing is wrapped in effect, and one that can
// answer several times is registered as a relation with a continuation k. Three grouped functions
// do the registering, and one function that calls them in turn is handed to the ProbeArea object
// at the end.
void register_ring_goals() {
    // The constant is offered through unify, so a goal with an open argument receives the number
    // and a goal with a number already in place checks it.
    register_probe_goal("backup_states", 1,
                        [](const Term& g) { return unify(g.arg(0), Term::integer(backup_states)); });
    register_probe_goal("wrap", 2, [](const Term& g) { return wrap(g.arg(0), g.arg(1)); });
    register_probe_goal("initialize_ring", 1, effect([](const Term& g) { initialize_ring(g.arg(0)); }));
    register_probe_goal("get_ring_point", 2, [](const Term& g) { return get_ring_point(g.arg(0), g.arg(1)); });
    register_probe_goal("record_changes", 2, effect([](const Term& g) { record_changes(g.arg(0), g.arg(1)); }));
    // k is passed straight on, so the caller decides after each answer whether to go on: false
    // asks for the next one and true ends the search.
    register_probe_relation("saved_state", 3,
                            [](const Term& g, Cont k) { return saved_state(g.arg(0), g.arg(1), g.arg(2), k); });
    // The same name is registered twice with different arities, and each entry calls the matching
    // C++ overload. The arity given here must therefore agree with the number of g.arg calls in
    // the lambda.
    register_probe_goal("scrap_move", 0, effect([](const Term&) { scrap_move(); }));
    register_probe_goal("scrap_move", 1, effect([](const Term& g) { scrap_move(g.arg(0)); }));
    register_probe_goal("restart_move", 0, effect([](const Term&) { restart_move(); }));
    register_probe_goal("restart_move", 1, effect([](const Term& g) { restart_move(g.arg(0)); }));
    register_probe_goal("set_save_status", 2, effect([](const Term& g) { set_save_status(g.arg(0), g.arg(1)); }));
    register_probe_goal("get_save_status", 2, [](const Term& g) { return get_save_status(g.arg(0), g.arg(1)); });
}

void register_autosave_goals() {
    register_probe_relation("autosave_file_is", 2,
                            [](const Term& g, Cont k) { return autosave_file_is(g.arg(0), g.arg(1), k); });
    register_probe_relation("translation_info", 2,
                            [](const Term& g, Cont k) { return translation_info(g.arg(0), g.arg(1), k); });
    register_probe_goal("make_auto_name", 3,
                        [](const Term& g) { return make_auto_name(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("new_autosave", 2, effect([](const Term& g) { new_autosave(g.arg(0), g.arg(1)); }));
    register_probe_goal("clear_autosave", 2, effect([](const Term& g) { clear_autosave(g.arg(0), g.arg(1)); }));
    register_probe_goal("scrub_autosave", 1, effect([](const Term& g) { scrub_autosave(g.arg(0)); }));
    register_probe_goal("update_autosave", 3,
                        effect([](const Term& g) { update_autosave(g.arg(0), g.arg(1), g.arg(2)); }));
    register_probe_relation("point_act", 4, [](const Term& g, Cont k) {
        return point_act(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_goal("into_save_file", 2, effect([](const Term& g) { into_save_file(g.arg(0), g.arg(1)); }));
    register_probe_goal("append_to_log", 2, [](const Term& g) { return append_to_log(g.arg(0), g.arg(1)); });
}

// finish_move/2 is reached through the build's hook (build_driver goals).
// pending_changes/1 lists the change log's entries, removals first, each
// as add(Fact) or remove(Fact), leaving the log as it is; pending_changes/2
// (Top, Entries) those of one top-level model, as its move end takes them.
void register_move_end_goals() {
    register_probe_goal("set_edit_abilities", 1, effect([](const Term& g) { set_edit_abilities(g.arg(0)); }));
    register_probe_goal("move_to_record", 0, [](const Term&) { return move_to_record(); });
    register_probe_goal("move_to_record", 1, [](const Term& g) { return move_to_record(g.arg(0)); });
    // The model must be a bound atom. An open first argument makes the goal fail instead of
    // running through the models, and the is_atom test has to come before as_atom.
    register_probe_goal("pending_changes", 2, [](const Term& g) {
        const Term& top = g.arg(0).deref();
        return top.is_atom() && unify(g.arg(1), Term::list(pending_entries(top.as_atom())));
    });
    register_probe_goal("pending_changes", 1, [](const Term& g) {
        std::vector<Term> entries;
        // The callback returns false so that the walk goes on to the last entry. copy_term gives
        // the list its own variables, so a later unification with the result cannot bind variables
        // inside the log's facts. A removal of f(a) followed by an addition of g(b) gives
        // [remove(f(a)), add(g(b))].
        some_pending_entry([&](bool added, const Term& fact) {
            entries.push_back(Term::compound(added ? "add" : "remove", {copy_term(fact)}));
            return false;
        });
        // With no pending entries the list is empty, so the goal succeeds with [] and does not
        // fail.
        return unify(g.arg(0), Term::list(entries));
    });
}

void register_undo_ring_probe_goals() {
    register_ring_goals();
    register_autosave_goals();
    register_move_end_goals();
}

// A namespace-scope object, so its constructor receives the function's address during static
// initialisation. The order of that between source files is not fixed, so the registering code
// must not lean on objects set up in other files.
const ProbeArea area(&register_undo_ring_probe_goals);

}  // namespace
}  // namespace eng::probe
