// The edit journal: what a failed edit must take back.  While a journal is
// open every logged change of the model also records how to reverse it:
// the change to the store (a fact added with the facts it replaced, or the
// facts a removal took out) and the change to the log (an entry entered,
// or a pending entry that the change cancelled).  Taking back reverses
// those records newest first without logging, so the store holds the same
// facts, the parts of each node in the same order, and the log the same
// pending entries in the same order, as when the journal was opened.  A
// fact put back into the fact store goes to the end of its relation, and
// an arc put back to the end of the arc lists of its ends, as the undo of a
// move puts them.
//
// Journals nest: each open gives a mark, and closing or taking back
// concerns only what was recorded after it.  Unique-name counters and
// commands already sent to the front end are not model changes and stay.
// A journal may stay open across several goals (a pointer gesture keeps
// one from its press to its release).  Entries that leave the log for good
// (a move end, a move abandoned or forgotten) put everything recorded
// before out of reach: the open journals hold only what came after.  The
// editing verbs never drain the log themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "terms/function_ref.h"
#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {

// The two halves of the change log.
enum class LogSide : unsigned char { additions, removals };

struct JournalStep;

// What the outermost journal could not take back, for want of memory:
// the changes not reached, newest last, each still whole in the store and
// the log.  Taking it back goes on where it stopped, newest first, and can
// be begun again where it runs short; moving it asks for no memory.  Once
// the log has drained meanwhile, the entries it would restore have left
// for good, and taking it back raises an existence error, dropping it.
class JournalRemnant {
public:
    explicit JournalRemnant(std::vector<JournalStep>&& steps);
    JournalRemnant(JournalRemnant&&) noexcept;
    JournalRemnant& operator=(JournalRemnant&&) noexcept;
    ~JournalRemnant();

    void take_back();
    bool taken_back() const;

private:
    std::vector<JournalStep> steps_;
    std::size_t drains_;  // the log's drains as it was made
};

// Opens a journal, nested in any that is open, and gives its mark.
std::size_t open_edit_journal();
// Opens, while none is open, a journal that stays open across goals (a
// pointer gesture's, from its press to its release), and gives its mark.
// A goal's own journals nest in it; what the outermost of them cannot
// take back, the spanning journal would keep with its gesture, so it
// leaves as that journal's remnant, as from an outermost journal.  Room
// for moving it out is taken as it is recorded.
std::size_t open_spanning_edit_journal();
// Keeps what was recorded since the innermost open; an enclosing journal
// still holds it and may take it back.
void close_edit_journal();
// Reverses, newest first, what was recorded since mark, then closes it.
void take_back_edit_journal(std::size_t mark);

// True while a journal is open; how many are.
bool edit_journal_open();
std::size_t edit_journal_depth();

// True when the innermost open journal, opened at mark, holds a change to
// take back.
bool edit_journal_holds_changes(std::size_t mark);

// Where the journals stand now, and what was recorded since such a place
// put out of reach of taking back: it stands, as if it had been made
// before the journals opened, while they stay open.
std::size_t edit_journal_place();
void keep_edit_journal_since(std::size_t place);

// Calls `visit` with every fact that taking back the open journals could
// put into the store or the log again: what a removal took out, what an
// addition replaced, a pending entry that a change cancelled.  The
// identifiers they name stay withheld from new elements while the
// journals are open (fresh_identifiers.h).
void each_fact_to_put_back(FunctionRef<void(const Term&)> visit);

// Told by the change log when every pending entry in some scope leaves it
// (drained into an undo step, reversed or forgotten): what the open
// journals recorded so far can no longer be taken back, and is kept.
void journal_log_drained();

// Recorded by the change log while a journal is open.  A change to the
// store and its record are made together: the record is made ready, and
// room for it taken (make_journal_room), before the store changes, so
// that recording it asks for no memory.
// Room for `steps` more records.
void make_journal_room(std::size_t steps);
// The fact now stored, and the facts it replaced (in the order in which
// they are to be put back).
void journal_store_addition(const Term& stored, std::vector<Term> replaced);
// What a removal changes besides the fact itself, asked just before it:
// for a node or arc record, the record with its class or type and geometry
// (in the order they go back); for a named part, its place among the parts
// of its parent (a part put back goes first among them otherwise); for a
// pattern of parts, the parts of the parent in their order.  Nothing of a
// parent whose parts the innermost journal holds from an earlier removal.
struct RemovalContext {
    std::vector<Term> record;
    std::vector<Term> siblings;
    std::size_t place = 0;  // of a named part: how many parts come before it
};
RemovalContext context_of_removal(const Term& fact);
// The record of the removal of a fact, with its context, made ready just
// before the store lets the fact go; recorded once it has.
struct JournalRemoval {
    Term fact;                   // a named part: the subsystem fact
    std::vector<Term> facts;     // what goes back
    std::vector<Term> siblings;  // a pattern of parts: their parent's parts, in order
    std::size_t place = 0;       // a named part: how many parts came before it
};
JournalRemoval journal_removal(const Term& removed, const RemovalContext& context);
void journal_store_removal(JournalRemoval removal);
void journal_log_entered(LogSide side, std::size_t slot);
void journal_log_cancelled(LogSide side, std::size_t slot, const Term& fact);

// The change log's half of taking back (change_log.cpp): an entered entry
// leaves the log unless it has left already; a cancelled entry is pending
// again in its old place.
void withdraw_log_entry(LogSide side, std::size_t slot);
void revive_log_entry(LogSide side, std::size_t slot, const Term& fact);
// Room for `n` entries to be revived, so that reviving them asks for no
// memory.
void make_room_to_revive(std::size_t n);


}  // namespace eng

namespace eng::hooks {

// taking_back_fell_short: taking back the outermost journal ran short of
// memory midway.  The changes it did not reach stand, each whole with its
// entries, but an edit cut short among them may have left an element
// without some of its facts: the session keeps the remnant, to take it
// back once memory allows.  Does nothing until filled.
extern Hook<void(JournalRemnant&&)> taking_back_fell_short;

}  // namespace eng::hooks
