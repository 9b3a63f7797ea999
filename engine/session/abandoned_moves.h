// The two ways of ending a move without an undo step or an autosave
// record, forgetting its changes or withdrawing them from the model, the
// withdrawal of one node the unfinished move made, and of what one command
// changed.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// scrap_move/0: empties the change log; the model keeps the changes, as
// part of its starting state.  scrap_move/1 (Top): the same for the
// pending entries of the top-level model Top (change_log.h), leaving other
// models' pending.
void scrap_move();
void scrap_move(const Term& top);

// restart_move/0: takes every pending entry out of the change log, in the
// order fetch_update/1 hands them out, and reverses it in the model
// without logging: a removed fact is asserted again, an added one
// retracted.  An entry whose reversal fails is dropped and the others are
// still reversed.  The drawing is not touched.  Always succeeds.
// restart_move/1 (Top): the same for the pending entries of Top.
void restart_move();
void restart_move(const Term& top);

// made_by_unfinished_move/1 (Node): the node's is_node/1 addition is
// still pending in the change log.
bool made_by_unfinished_move(const Term& node);

// withdraw_new_node/1 (Node): a node that the unfinished move made (its
// is_node/1 addition still pending) leaves the model again with every
// pending addition that describes it, without logging; the rest of the
// move stays pending.  Each fact leaves with its entry: memory running out
// midway leaves the facts not reached with theirs.  The drawing is not
// touched.  False, changing nothing, for a node the move did not make.
bool withdraw_new_node(const Term& node);

// While a link waits for its finish (its second press, or the release of
// its drag), the start its press made (a cloud, a flow's function node) is
// the link's own: a move that ends meanwhile, such as a scroll made one
// step before the next press or menu command, must leave it pending, so
// that the link takes it into its own step or gives it up with it.
// set_aside_link_start/0 takes that start's pending additions out of the
// change log (none when no link waits or its start was there before), all
// or, memory running out, none, with room to enter them again, and
// put_back_link_start/1 makes them pending again, the model untouched.
// Should that room have gone meanwhile and no more be had, they stay out,
// the autosave of the start's model stops (no_autosave) and the error goes
// on.
std::vector<Term> set_aside_link_start();
void put_back_link_start(const std::vector<Term>& facts);

// The changes a command makes from now on in the top-level model Top (in
// every model when Top is no model), which it may have to take back whole.
// When nothing of Top is pending as it begins, all that is pending for Top
// later is the command's, and taking back is restart_move/1; otherwise an
// edit journal (model/edit_journal.h) marks where the command began, so
// that what waited for the next move end before it stays pending.  The
// journal is kept for that case alone: it records the sibling order of
// every removal, which costs too much on a large model.  Left unsettled,
// the changes stand; but a command that raises before it settles is
// taken back whole as the error leaves it, every window of Top drawn
// again, or, where memory is short even for that, what is left is owed.
// While one lives, an edit scope inside it whose taking back runs short
// leaves the rest to it.
class OwnChanges {
public:
    explicit OwnChanges(const Term& top);
    ~OwnChanges();
    OwnChanges(const OwnChanges&) = delete;
    OwnChanges& operator=(const OwnChanges&) = delete;

    // The changes stand; the journal closes, so that a move can end.
    void keep();
    // The changes are taken back.  When that runs out of memory, what it
    // could not take back is owed (take_back_own_changes), before the
    // error goes on.
    void take_back();

private:
    // No longer counted among the commands under way.
    void leave();

    Term top_;
    std::optional<std::size_t> journal_;
    bool open_ = true;
    bool counted_ = true;
    int raising_;  // exceptions on their way as the command began
};

// What a command or gesture changed in the top-level model Top (every
// model when Top is no model) taken back: what its journal, opened at
// `journal`, recorded, or without one every change pending for Top.  What
// runs short of memory is owed, taken back as soon as a goal ends with
// room (owed_takings_back.h), before the error goes on.
void take_back_own_changes(const Term& top, std::optional<std::size_t> journal);

// The model to hand OwnChanges for a command on Element: the top-level
// model it lies in, or no model (every model) when it lies in none.
Term changes_owner_of(const Term& element);

// Start-up: what an edit could not take back, outside any command that
// owns its changes, is owed (model/edit_journal.h).
void provide_abandoned_moves();

}  // namespace eng
