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
#pragma once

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

// True when the log holds an entry.
bool anything_done();

// True when a pending entry passes the test, which hears whether the entry
// is an addition and its fact.  The log is left as it is.
bool some_pending_entry(FunctionRef<bool(bool added, const Term& fact)> test);

// Takes entries out of the log, one per answer: every pending removal as
// remove(Fact), oldest first, then every pending addition as add(Fact),
// oldest first.  An entry leaves the log as it is given.  Fails on an
// empty log.
bool fetch_update(const Term& entry, Cont k);

// Empties the log, handing nothing out: what fetch_update would drain with
// a continuation that wants no answer, without building the entries.
void discard_updates();

}  // namespace eng
