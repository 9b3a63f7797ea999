// Remapping the node and arc identifiers of a record read back from an
// autosave log or a session file onto those of the model in memory, and
// storing the remapped entries as a ring slot.  Each argument of a model
// relation has a kind: `node`, `arc`, `both` (an element of either kind),
// `var` (no identifier) or `special` (a value that may hold identifiers
// anywhere inside it, such as a submodel's `references` list).
//
// The C++ forms throw RecordFault when a record cannot be remapped; the
// relations fail instead.
#pragma once

#include <map>
#include <vector>

#include "session/identifier_pairs.h"
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {

// Why a record read back cannot be obeyed: a term naming the fault (see
// the functions that throw it).
struct RecordFault {
    Term reason;
};
[[noreturn]] void refuse_record(const Term& reason);

// Name/Arity of a term, for fault reasons that must not carry the term
// itself (it may be huge).
Term indicator_of(const Term& t);

// Remaps one fact.  Throws unknown_fact(Name/Arity) for a fact of no
// model relation, not_ground(Name/Arity) for one holding a variable,
// not_an_identifier(Name/Arity) for an identifier argument that is no
// atom, unpaired_element(Id) for a `both` argument without a pair, and
// no_fresh_identifier(Kind) when no fresh identifier is left.  A `node` or
// `arc` argument without a pair gets a fresh identifier, reserved
// (reserve_identifier) until nothing holds it, its pair put in front of
// the pairs.
Term remap_fact(const Term& fact, IdPairs& pairs);

// What a session step has changed, record by record, in the slot that
// gathers its records: a step is enacted only after its last record, so
// each entry is judged against the model as it stood before the step and
// against what the step's earlier records did, which the slot holds.  The
// slot keeps the step's net change: an entry that takes back an earlier
// one of the step takes that one out; one that changes nothing (the
// removal of a fact that is not there, as in the emptying that begins a
// log File > new restarted, or the addition of one that is) is left out;
// an addition to a place that holds one value at a time (a class, a type,
// a geometry value, a property under its key, a container, an arc's ends) takes out what
// the step put there before, or enters the removal of the value the model
// held there, so that the step undone gives that value back.  A removal
// from such a place of a value the model no longer holds (the person
// changed it by hand between steps) takes out the model's value instead,
// which the step's putting back its own value gives back in turn.  Existence facts (is_node, is_arc), which the
// fact store never holds, are judged by whether the element exists.
class StepChanges {
public:
    void enter(const Term& model, int slot, bool added, const Term& fact);
    // Once the step's last record has entered: takes out of the slot each
    // addition that names, by its relation's kinds, an element the model
    // will not have once the step is enacted (one neither in the model nor
    // made by the step, or one the step removes), as enacting passes over
    // an action that fails.  The person may have deleted by hand, or
    // undone, what a later step of the session goes on to use; the step
    // must leave no fact of an element that is not there.  An element the
    // step makes whose container, or an end of whose line, is not there
    // is passed over whole, and so is what hangs on it in turn (the
    // border node of a submodel that is gone, the lines joining it, the
    // valve on such a line); an element the model has keeps the container
    // or ends it had.
    void pass_over_missing_elements(const Term& model, int slot);

private:
    // The removals that took out the model's value at a place in place of
    // the value the step meant to take out.
    struct StandIn {
        Term meant;
        std::vector<Term> removals;
    };
    void stand_in_for(const Term& model, int slot, const Term& place, const Term& meant);
    // An addition of what the step meant to take out gives the model's
    // value back: true when `fact` is that value, its removals taken out.
    bool give_back_stand_in(const Term& model, int slot, const Term& place, const Term& fact);

    // The value the step put at each place, as the slot holds its addition.
    std::map<Term, Term, TermLess> added_at_;
    std::map<Term, StandIn, TermLess> stand_ins_;
};

// Remaps each entry (add(Fact) or remove(Fact); anything else throws
// unknown_entry(Name/Arity)) in order.  Without a step, as a restore
// enacts each record as it reads it, each is stored in Slot of Model: an
// entry whose opposite the slot holds takes that one out instead of being
// stored.  With a step, the record's removals, then its additions, enter
// the step (StepChanges) once all are remapped.  Gives the remapped
// entries in order; the entries stored before a fault stay stored (with a
// step, those of the records before).
std::vector<Term> remap_entries(const Term& model, int slot, const std::vector<Term>& entries, IdPairs& pairs,
                                StepChanges* step = nullptr);

// The fresh identifier for a kind (`node` or `arc`): the one
// fresh_store_identifier gives that no model uses as a part or a
// connector; empty when none is left.
std::optional<Atom> fresh_identifier(Atom kind);

// swap_all_ids/6 (Model, Slot, Entries, PairsIn, PairsOut, NewEntries).
bool swap_all_ids(const Term& model, const Term& slot, const Term& entries, const Term& pairs_in,
                  const Term& pairs_out, const Term& new_entries);
// swap_ids/4 (Fact, PairsIn, PairsOut, NewFact).
bool swap_ids(const Term& fact, const Term& pairs_in, const Term& pairs_out, const Term& new_fact);
// swap_args/5 (Args, Kinds, PairsIn, PairsOut, NewArgs): Args remapped by
// their kinds, left to right.
bool swap_args(const Term& args, const Term& kinds, const Term& pairs_in, const Term& pairs_out,
               const Term& new_args);
// merge_id_swaps/3 (Pairs, Translated, Out).
bool merge_id_swaps(const Term& pairs, const Term& translated, const Term& out);
// sub_all/4 (Pairs, Sub, New, Again): the rewrite step for `special`
// values: New is the New of the first pair whose Old is Sub, Again 0;
// fails when Sub has no pair.
bool sub_all(const Term& pairs, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
