// The change log and the logged way of changing the model.  Every change
// the model vocabulary makes goes through assert_model or retract_model,
// which apply it as my_assert and my_retract do (database.h) and log it.
// The log keeps the net effect since it was last drained: a change cancels
// the oldest pending opposite entry of the same fact instead of being
// entered.  Undo, redo and autosave drain it with fetch_update.
//
// Pending entries are update_add(Fact) and update_remove(Fact); they are
// handed out as remove(Fact) and add(Fact).  The facts keep the shapes of
// the model relations exactly: autosave and session files hold them.
//
// The store holds every open top-level model, and each entry belongs to
// the one whose element it changes (entry_models.h), looked up as the
// entry is made; an entry about an element not yet placed (a node whose
// placement follows its first facts) is looked up again when the log is
// next asked about a model.  The operations that name a top-level model
// concern its own entries with those that still belong to no model, which
// go with the first model that takes them; the others concern every entry.
// Counts of the pending entries by model are kept as entries come and go,
// so asking how many there are walks nothing.
#pragma once

#include <cstddef>
#include <vector>

#include "terms/trail.h"

namespace eng {

// Adds the fact (as my_assert) and logs the addition.  A class, type or
// geometry value that the addition replaces is logged as removed first,
// so that undoing the addition brings it back.  Fails, logging nothing,
// when the addition fails.
bool assert_model(const Term& fact);

// Removes a matching fact (as my_retract), binding the fact to what was
// removed, and logs the removal; each further answer removes and logs the
// next match.  Removing an is_node, is_arc or subsystem fact that is not
// there succeeds and logs nothing.  Fails, logging nothing, when nothing
// is removed.
bool retract_model(const Term& fact, Cont k);
bool retract_model(const Term& fact);  // the first removal, its bindings kept

// Removes and logs every match, one by one; always succeeds and leaves the
// pattern's variables unbound.
void retractall_model(const Term& pattern);

// The logging step of a removal: cancels the oldest pending addition of
// the fact, or enters its removal.
void retract_from_current(const Term& fact);

// True when the log holds an entry; with a model, an entry of it.
bool anything_done();
bool anything_done(Atom top);

// A mark the engine derives and keeps in the model, which no person's
// change made: a cache of the drawing (a completeness mark, stored or
// cleared, or the caption offset [0, 0] that a first drawing stores), or
// a level's generated program marked out of date (its program number
// c_new taken away, or set to 0).  Those alone make no undo step; they
// wait for the next move that records something.  A program number
// stored by a build is no mark.
bool is_derived_mark(bool added, const Term& fact);

// How many pending entries are no derived marks: of every model, or of
// one.
std::size_t entries_to_record();
std::size_t entries_to_record(Atom top);

// True when a pending entry passes the test, which hears whether the entry
// is an addition and its fact.  The log is left as it is.
bool some_pending_entry(FunctionRef<bool(bool added, const Term& fact)> test);
// The same over the entries of one model: its removals oldest first, then
// its additions oldest first.  The facts are the log's own, not copies.
bool some_pending_entry(Atom top, FunctionRef<bool(bool added, const Term& fact)> test);

// Offers the pending entries one by one, as some_pending_entry does, each
// to `act`, which changes the store (it reverses the entry, say) and
// answers whether it did: an entry acted on leaves the log at once, so
// that an act that raises (memory running out) leaves the log holding
// exactly the entries not acted on.  The facts are the log's own.  Of
// every model, or of one.
void act_on_pending_entries(FunctionRef<bool(bool added, const Term& fact)> act);
void act_on_pending_entries(Atom top, FunctionRef<bool(bool added, const Term& fact)> act);

// Takes entries out of the log, one per answer: every pending removal as
// remove(Fact), oldest first, then every pending addition as add(Fact),
// oldest first.  An entry leaves the log as it is given.  Fails on an
// empty log.
bool fetch_update(const Term& entry, Cont k);
// The same for the entries of one model.
bool fetch_update(Atom top, const Term& entry, Cont k);

// The pending entries of one model, or of every model, as fetch_update
// would hand them out, the log left as it is.
std::vector<Term> pending_entries(Atom top);
std::vector<Term> pending_entries();

// Enters the facts, in order, as pending additions again, the store left
// as it is: entries a fetch took out that are to wait for a later move end
// after all.  An open edit journal records them as added now.  All or,
// memory running out as it takes what room is missing, none.
void relog_additions(const std::vector<Term>& facts);

// Room for `n` entries that relog_additions is to enter again, taken
// before they leave the log: putting them back then asks for no memory
// while the room lasts.
void make_room_to_relog(std::size_t n);

// Lets go of the index that finds a pending entry by its fact, which the
// log makes again when it next looks for one: a move end about to drain
// the log gives that memory to its step and its record.
void release_entry_index();

// Empties the log, handing nothing out: what fetch_update would drain with
// a continuation that wants no answer, without building the entries.  Only
// placing the entries that had no model asks for memory, before any entry
// leaves.
void discard_updates();
void discard_updates(Atom top);

}  // namespace eng
