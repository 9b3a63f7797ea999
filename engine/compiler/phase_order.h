// Ordering one level of the level tree for one phase: which pending block
// comes next, the phase sequences offered greedy first and then revised
// from the end, and the check that every value needed from the preceding
// pass is served.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/level_tree.h"
#include "terms/trail.h"

namespace eng {

using PhaseLists = std::vector<std::vector<Term>>;

// order_assignments/5 (Phase, LevelContext, Level, TestBlocks, Ordered): the
// first phase sequence for which the deeper levels can be ordered and the
// later check holds, followed by the deeper levels' instructions.  The
// placed blocks hold Phase in their slots.  Empty (and nothing left bound)
// when no sequence qualifies.
std::optional<std::vector<Term>> order_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                   const std::vector<Term>& tests);

// order_phase/6: the phase sequences of one level in one phase, one after
// the other.  A sequence is grown greedily: the chosen block (the first
// candidate in candidate order that is pending, eligible, ready and not set
// aside) is placed, and so on until there is none.  next() rejects the
// current sequence: the last placed block is taken back and, when it is
// delayable, set aside for the rest of the phase and the sequence rebuilt
// from its position; a block that is not delayable is taken back with no
// replacement and the revision goes on one position earlier.  Taking back a
// position undoes every binding made since it was reached (slots, steps,
// and whatever the caller bound meanwhile).  Readiness is kept as a count
// of unplaced blockers per block and the ready blocks in a sorted set, so a
// choice does not rescan the pending list; there is no recursion.
class PhaseSequences {
public:
    PhaseSequences(int64_t phase, const Term& level_context, const std::vector<Term>& pending,
                   const std::vector<Term>& tests, const std::vector<Term>& set_aside = {});
    PhaseSequences(const PhaseSequences&) = delete;
    PhaseSequences& operator=(const PhaseSequences&) = delete;

    bool first();
    bool next();
    std::vector<Term> sequence() const;

private:
    struct Frame {
        TrailMark mark;
        int chosen = -1;
        std::vector<int> set_aside;  // blocks set aside at this position
    };
    // The walk from an existence test, kept between choices.
    struct WalkStep {
        Term block;
        const void* id;
        std::vector<Term> prerequisites;
        std::size_t next;
    };
    struct Walk {
        const void* test = nullptr;
        std::vector<Term> scope;  // the test's context path
        std::vector<WalkStep> stack;
        std::unordered_set<const void*> entered;
        std::vector<const void*> woken;  // entered blocks made placeable since the last choice
    };
    int choose();
    int choose_on_walk(const Term& test);
    int offered(const Term& block) const;
    void enter(const Term& block);
    bool acceptable(int i) const;
    void place(int i);
    void take_back(int i);
    void grow();
    void pop();

    int64_t phase_;
    TrailMark start_;
    std::vector<Term> pending_;
    std::vector<Term> tests_;  // unordered existence tests of the level's loops, innermost loop first
    std::unordered_map<const void*, int> index_;
    std::vector<char> eligible_;
    std::vector<char> placed_;
    std::vector<int> blockers_;
    std::vector<int> aside_;
    std::vector<char> delayable_;
    std::vector<std::vector<int>> dependents_;
    std::set<int> ready_;  // eligible, ready and unplaced, in pending order
    std::vector<Frame> frames_;
    Walk walk_;
};

// get_next_evaluation/4 (Pending, Phase, Rest, Block): each block of
// Pending that may be placed next in Phase (in list order, or only Block
// when it is given), with Rest the others in order.  A block with actions
// and no step takes Phase as its step for the answer.
bool get_next_evaluation(const Term& pending, const Term& phase, const Term& rest, const Term& block, Cont k);

// delayable/1: the block's dependencies have a later/1 entry.
bool delayable(const Term& block);

// The later check of a placed sequence: every later(L) of its blocks is
// ordered or lies in a level enclosing this one.
bool later_served(const std::vector<Term>& sequence, const Term& level_context);

// add_phase_conditions/4: each non-empty list but the last inside
// check_phase(Q, Relevant) ... finish_level, Q its phase counted from
// `first_phase`; the last list unguarded.  Empty for no lists.
std::optional<std::vector<Term>> add_phase_conditions(const PhaseLists& lists, int64_t first_phase,
                                                      const std::vector<Term>& new_contexts);

// relevant/3: [new_context(P, Q)] when phase < Q, else [] (also for an
// unset Q).
Term relevant(int64_t phase, const Term& new_context);

// get_vmsps/2: [vm_spec_pair(S, Step)] for a block whose target is
// enumerate(S), else [].
Term get_vmsps(const Term& block);

}  // namespace eng
