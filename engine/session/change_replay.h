// Putting stored change lists into effect, forward (the entries as
// recorded) or in reverse (undone), without entering anything in the
// change log: undo and redo enact a ring slot, a restore enacts each
// record it reads back.  Every retraction comes before every assertion;
// the facts about an element are retracted before its is_node/is_arc fact
// and asserted after it.  An action that fails is passed over.
#pragma once

#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// exist_pred/1: true for is_node(_) and is_arc(_).
bool exist_pred(const Term& fact);

// entry_fact: the fact of an add/1 or remove/1 change entry, and in Added
// which of the two it is; null for any other term.
const Term* entry_fact(const Term& entry, bool& added);

// enact_list/2 (Entries, Direction): Direction `forward` or `reverse`
// (anything else enacts nothing); entries other than add(F) and remove(F)
// are ignored.  Never fails.  All or nothing: an enactment that raises
// (out of memory, say) part way takes back what it did, newest first,
// before the error goes on.
void enact_list(std::vector<Term> entries, const Term& direction);

// An enactment of enact_list/2 that its step may still take back: every
// action that changed the store is reversed, newest first, so that what
// was put in leaves before what left is put back.  Each action taken back
// is noted as such, so a taking back that runs short can be begun again
// where it stopped, later if need be: the enactment keeps its entries and
// moves without asking for memory.
class Enactment {
public:
    Enactment(std::vector<Term> entries, const Term& direction);
    Enactment(Enactment&&) noexcept = default;
    Enactment& operator=(Enactment&&) noexcept = default;
    // Makes the actions; one that raises takes back what was done, on the
    // room kept aside, before the error goes on: where that runs short in
    // turn, what is left stays to be taken back (taken_back() false).
    void enact();
    void take_back();
    bool taken_back() const;

private:
    std::vector<Term> entries_;
    bool forward_ = false;
    std::vector<bool> done_;  // by entry: its action changed the store
};
void enact_list(const Term& entries, const Term& direction);  // a term that is no list enacts nothing

// Enacts, in the same order, entries that stay where they are (the change
// log's pending ones): `each` hands each entry to its visitor, as whether
// it is an addition and its fact, once per pass, and nothing is copied;
// the visitor answers whether it acted on the entry in this pass.  An
// action that raises leaves what was done.
void enact_each(FunctionRef<void(FunctionRef<bool(bool added, const Term& fact)>)> each, bool forward);

// enact_changes/3 (Model, Slot, Direction): the slot's entries, sorted in
// the standard order without duplicates, enacted.  Never fails.
void enact_changes(const Term& model, const Term& slot, const Term& direction);

}  // namespace eng
