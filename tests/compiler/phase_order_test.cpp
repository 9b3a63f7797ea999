// Ordering one level in one phase: the chosen block, the sequences offered
// and their revision, the later check, and the phase sections.
#include <gtest/gtest.h>

#include "compiler/assignment_order.h"
#include "compiler/phase_order.h"
#include "expressions/context_paths.h"
#include "ordering_terms.h"

namespace eng::testing {
namespace {

class PhaseOrder : public TermsTest {};

struct LevelCase {
    const char* name;
    const char* blocks;  // literal converted blocks, all in the root level
    int64_t phase;
    // Targets in the order placed, separated by blanks. "" means the ordering succeeded without
    // placing anything; a failure would show as "fails".
    const char* ordered;
};

TEST_F(PhaseOrder, ARootLevelPlacesItsEligibleReadyBlocksInPendingOrder) {
    // Counting from 0, field 0 of the info list is the kind, field 2 the step and field 3 the
    // phase the block was placed in, unset while it is pending. In the third case a needs b and b
    // needs c, so only c is ready at first and the order is c b a, the reverse of the list.
    const LevelCase cases[] = {
        {"all ordered already", "[A=make(a,[]-[],[],[eval,1,1,0|_],[x]),B=make(b,[]-[],[],[eval,1,1,-2|_],[x])]", 1, ""},
        {"two ready blocks", "[A=make(a,[]-[],[],[eval,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,1,_|_],[x])]", 1, "a b"},
        {"a maker listed after its user", "[A=make(a,[B]-[],[],[eval,1,1,_|_],[x]),B=make(b,[C]-[],[],[eval,1,1,_|_],[x]),"
         "C=make(c,[]-[],[],[eval,1,1,_|_],[x])]", 1, "c b a"},
        {"a maker inside earlier", "[A=make(a,[earlier(B)]-[],[],[eval,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,1,_|_],[x])]",
         1, "b a"},
        {"no actions: any phase, whatever the step", "[A=make(a,[]-[],[],[eval,1,3,_|_],[])]", -1, "a"},
        {"actions in another step wait", "[A=make(a,[]-[],[],[eval,1,3,_|_],[x]),B=make(b,[]-[],[],[eval,1,1,_|_],[x])]", 1,
         "b"},
        {"an unset step takes the phase", "[A=make(a,[]-[],[],[eval,1,_,_|_],[x])]", 0, "a"},
        {"a dependency of the other kind does not hold back",
         "[A=make(a,[B]-[],[],[update,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,3,_|_],[x])]", 1, "a"},
        {"an unset kind holds an update back",
         "[A=make(a,[B]-[],[],[update,1,1,_|_],[x]),B=make(b,[]-[],[],[_,1,3,_|_],[x])]", 1, ""},
        {"later entries do not hold back",
         "[A=make(a,[later(B)]-[],[],[eval,1,1,_|_],[x]),B=make(b,[A]-[],[],[eval,1,1,_|_],[x])]", 1, "a b"},
        {"a block that needs itself", "[A=make(a,[A]-[],[],[eval,1,1,_|_],[x])]", 1, ""},
        {"tokens are no blocks", "[A=make(a,[time,on_step,can_find_id(n)]-[],[],[eval,1,1,_|_],[x])]", 1, "a"},
    };
    for (const auto& c : cases) {
        // The ordering binds steps and phases in the blocks, so each case needs freshly parsed
        // ones.
        const std::vector<Term> blocks = blocks_from(c.blocks);
        const Level root = level_tree(Term::list(blocks));
        EXPECT_EQ(listing(order_assignments(c.phase, Term(atoms::nil), root, {})), c.ordered) << c.name;
    }
}

TEST_F(PhaseOrder, PlacedBlocksHoldThePhaseAndAnUnsetStepIsGivenIt) {
    const auto blocks = blocks_from("[A=make(a,[]-[],[],[eval,1,_,_|_],[x]),B=make(b,[]-[],[],[eval,1,_,_|_],[]),"
                                    "C=make(c,[]-[],[],[eval,1,2,_|_],[x])]");
    // In phase 0, a has actions and an unset step, so its step and its phase both become 0. c has
    // actions in step 2 and stays pending.
    ASSERT_TRUE(order_assignments(0, Term(atoms::nil), level_tree(Term::list(blocks)), {}));
    EXPECT_EQ(shown(Term::list({info(blocks[0], 2), info(blocks[0], 3)})), "[0,0]");
    EXPECT_EQ(shown(Term::list({info(blocks[1], 2), info(blocks[1], 3)})), "[A,0]");  // no actions: no step
    EXPECT_EQ(shown(Term::list({info(blocks[2], 2), info(blocks[2], 3)})), "[2,A]");
}

// A level in an array loop.  A needs the value that L leaves at the
// preceding pass; L cannot be placed in phase 1.
const char* loop_level(const char* l_path, const char* b_deps) {
    // Static so that the returned pointer outlives the call; the next call overwrites the text, so
    // it has to be parsed before that.
    static std::string text;
    text = std::string("[A=make(a,[later(L)]-[],[set(I,loop(3,int))],[eval,1,1,_|_],[x]),") +
           "B=make(b," + b_deps + "-[],[set(I,loop(3,int))],[eval,1,1,_|_],[x])," +
           "L=make(l,[]-[]," + l_path + ",[eval,2,2,_|_],[x])]";
    return text.c_str();
}

// With L in the same loop and not placed in phase 1, A has to be withdrawn; with L in the
// enclosing level, A can stay. When B needs A, withdrawing A leaves B unready, and the result is
// an empty order, not a failure.
TEST_F(PhaseOrder, ASequenceThatLeavesALaterValueUnservedIsRevised) {
    struct Case {
        const char* name;
        const char* l_path;
        const char* b_deps;
        const char* ordered;
    } cases[] = {
        {"L in the same level: A is set aside", "[set(I,loop(3,int))]", "[]", "b"},
        {"L in the enclosing level serves A", "[]", "[]", "a b"},
        {"B waits for A and goes with it", "[set(I,loop(3,int))]", "[A]", ""},
    };
    for (const auto& c : cases) {
        const auto blocks = blocks_from(loop_level(c.l_path, c.b_deps));
        const Term context = blocks[0].arg(2);
        // L is left out of the pending blocks, so the level meets it only through A's later(L)
        // entry.
        Level level{context.arg(0), {blocks[0], blocks[1]}, {}, {}};
        EXPECT_EQ(listing(order_assignments(1, context, level, {})), c.ordered) << c.name;
        // The letter A is how shown prints an unbound variable, not the block of that name: a
        // withdrawn block must lose its phase again.
        EXPECT_EQ(slot_of(blocks[0]), c.ordered == std::string("a b") ? "1" : "A") << c.name;
    }
}

TEST_F(PhaseOrder, AtTheRootAnyUnorderedLaterValueRejectsItsSequence) {
    // L is in a sublevel, which the root's deeper ordering cannot place.
    const auto blocks = blocks_from(
        "[A=make(a,[later(L)]-[],[],[eval,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,1,_|_],[x]),"
        "L=make(l,[]-[],[set(I,loop(3,int))],[eval,2,2,_|_],[x])]");
    // L has actions in step 2, so phase 1 cannot place it. The sequence a b is rejected because of
    // it, while b alone waits for no later value.
    EXPECT_EQ(listing(order_assignments(1, Term(atoms::nil), level_tree(Term::list(blocks)), {})), "b");
    EXPECT_EQ(slot_of(blocks[0]), "A");
}

TEST_F(PhaseOrder, ARejectedSequenceTakesBackWhatTheDeeperLevelsPlaced) {
    // The first sequence [a, b] has its loop ordered (d placed) before the
    // later check rejects it; d is placed again for the sequence [b].
    const auto blocks = blocks_from(
        "[A=make(a,[later(L)]-[],[],[eval,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,1,_|_],[x]),"
        "D=make(d,[]-[],[set(I,loop(3,int))],[eval,1,1,_|_],[x]),L=make(l,[]-[],[set(I,loop(3,int))],[eval,2,2,_|_],[x])]");
    EXPECT_EQ(listing(order_assignments(1, Term(atoms::nil), level_tree(Term::list(blocks)), {})),
              "b open_index(A,3) d finish_level");
    // The rejection has to unbind D's phase. A phase left over from the first try would make D
    // count as already placed, and it would be missing from the listing above.
    EXPECT_EQ(slot_of(blocks[2]), "1");
}

TEST_F(PhaseOrder, SequencesComeGreedyFirstThenRevisedFromTheEnd) {
    // A and B are delayable, C is not; all are ready.
    const auto blocks = blocks_from(
        "[A=make(a,[later(O)]-[],[],[eval,1,1,_|_],[x]),B=make(b,[later(O)]-[],[],[eval,1,1,_|_],[x]),"
        "C=make(c,[]-[],[],[eval,1,1,_|_],[x]),O=make(o,[]-[],[],[eval,1,1,0|_],[x])]");
    PhaseSequences sequences(1, Term(atoms::nil), blocks, {});
    std::vector<std::string> offered;
    // next revises from the end. C cannot be passed over, so after a b c the choice of B is
    // dropped, giving a c; then A is dropped, giving b c, and at last both, giving c. O is placed
    // already, but the later(O) entries still make A and B delayable.
    for (bool more = sequences.first(); more; more = sequences.next()) {
        offered.push_back(listing(sequences.sequence()));
        EXPECT_EQ(slot_of(blocks[2]), offered.back().find('c') != std::string::npos ? "1" : "A") << offered.back();
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"a b c", "a c", "b c", "c"}));
    // Once next has returned false, every choice is undone.
    for (const Term& b : {blocks[0], blocks[1], blocks[2]}) EXPECT_EQ(slot_of(b), "A");
}

TEST_F(PhaseOrder, ANotDelayableFirstChoiceEndsTheSequencesWhenTakenBack) {
    const auto blocks = blocks_from(
        "[C=make(c,[]-[],[],[eval,1,1,_|_],[x]),A=make(a,[later(O)]-[],[],[eval,1,1,_|_],[x]),"
        "O=make(o,[]-[],[],[eval,1,1,0|_],[x])]");
    PhaseSequences sequences(1, Term(atoms::nil), blocks, {});
    std::vector<std::string> offered;
    for (bool more = sequences.first(); more; more = sequences.next()) offered.push_back(listing(sequences.sequence()));
    // After c alone only C is left to take back, and without a later entry it cannot be passed
    // over, so no empty sequence follows.
    EXPECT_EQ(offered, (std::vector<std::string>{"c a", "c"}));
}

TEST_F(PhaseOrder, TakingBackAPositionUndoesWhatWasBoundSinceIt) {
    const auto blocks = blocks_from("[A=make(a,[later(O)]-[],[],[eval,1,_,_|_],[x]),O=make(o,[]-[],[],[eval,1,1,0|_],[x])]");
    PhaseSequences sequences(3, Term(atoms::nil), blocks, {});
    ASSERT_TRUE(sequences.first());
    const Term bound_meanwhile = Term::var();
    bind(bound_meanwhile, Term::atom("deeper"));
    EXPECT_EQ(shown(Term::list({info(blocks[0], 2), info(blocks[0], 3)})), "[3,3]");
    ASSERT_TRUE(sequences.next());
    // A is delayable, so leaving it out is a sequence of its own, empty but still offered; only
    // the following next returns false.
    EXPECT_EQ(listing(sequences.sequence()), "");
    EXPECT_EQ(shown(Term::list({info(blocks[0], 2), info(blocks[0], 3), bound_meanwhile})), "[A,B,C]");
    EXPECT_FALSE(sequences.next());
}

// The loop of a conditional submodel whose existence test E needs D.
std::string membership_level(const char* d_step, const char* r_deps) {
    // P and Q occur in one parsed text, so the three blocks share a single loop entry.
    const std::string path = "[sm(s,this,P,vm_loop(rect_grid(2,2),[],[],Q))]";
    return "[R=make(r," + std::string(r_deps) + "-[]," + path + ",[eval,0,0,_|_],[x])," +
           "E=make(existence_tested(s),[D]-[]," + path + ",[eval,0,0,_|_],[t])," +
           "D=make(d,[]-[]," + path + ",[eval,0," + d_step + ",_|_],[x])]";
}

TEST_F(PhaseOrder, AnUnorderedExistenceTestDecidesTheCandidates) {
    struct Case {
        const char* name;
        const char* d_step;
        const char* r_deps;
        const char* ordered;
    } cases[] = {
        {"the walk first, then the pending list", "0", "[]", "d existence_tested(s) r"},
        {"a ready block off the walk waits", "1", "[]", ""},
        {"a block that needs the test comes after it", "0", "[E]", "d existence_tested(s) r"},
    };
    for (const auto& c : cases) {
        const auto blocks = blocks_from(membership_level(c.d_step, c.r_deps));
        const Term context = blocks[0].arg(2);
        Level level{context.arg(0), blocks, {}, {}};
        // The last argument holds the existence test still to be ordered, here E, and the blocks
        // on the walk from it go first. With D in step 1 neither D nor E can be placed in phase 0,
        // so R waits although it is ready. With D in step 0, d and the test are placed and r
        // follows, although R is listed first.
        EXPECT_EQ(listing(order_assignments(0, context, level, {blocks[1]})), c.ordered) << c.name;
    }
    // A test whose prerequisite lies outside its level: nothing on the walk
    // can be placed, although the outer block is ready.
    const auto outer = blocks_from(
        "[E=make(existence_tested(s),[D]-[],[sm(s,this,P,vm_loop(x,[],[],_))],[eval,0,0,_|_],[t]),"
        "D=make(d,[]-[],[],[eval,0,0,_|_],[x])]");
    const Term context = outer[0].arg(2);
    PhaseSequences sequences(0, context, outer, {outer[0]});
    // Finding nothing to place is not a failure: first succeeds and offers an empty sequence.
    ASSERT_TRUE(sequences.first());
    EXPECT_EQ(listing(sequences.sequence()), "");
}

TEST_F(PhaseOrder, TheWalkFollowsPrerequisitesDepthFirstAndEntersNoneTwice) {
    // E needs X and Y; X needs Y and Z; Y needs X (a circle the walk must
    // not follow round); only Z can go.
    const std::string path = "[sm(s,this,P,vm_loop(x,[],[],Q))]";
    const auto blocks = blocks_from("[E=make(existence_tested(s),[X,Y]-[]," + path + ",[eval,0,0,_|_],[t])," +
                                    "Y=make(y,[X]-[]," + path + ",[eval,0,0,_|_],[x])," +
                                    "X=make(x,[Y,Z]-[]," + path + ",[eval,0,0,_|_],[x])," +
                                    "Z=make(z,[]-[]," + path + ",[eval,0,0,_|_],[x])]");
    // From E the walk enters X, then Y, whose need for X leads back to a block already entered,
    // then Z. Placing Z frees no other block: X still needs Y, and Y needs X.
    PhaseSequences sequences(0, blocks[0].arg(2), blocks, {blocks[0]});
    ASSERT_TRUE(sequences.first());
    EXPECT_EQ(listing(sequences.sequence()), "z");
}

TEST_F(PhaseOrder, EachChoiceOnTheWalkIsTheFirstPlaceableBlockFromTheTest) {
    // E needs A and B, A needs C: once C is placed A comes before B, and
    // the test itself last.  W is ready but off the walk, so it follows.
    const std::string path = "[sm(s,this,P,vm_loop(x,[],[],Q))]";
    const auto blocks = blocks_from("[W=make(w,[]-[]," + path + ",[eval,0,0,_|_],[x])," +
                                    "B=make(b,[]-[]," + path + ",[eval,0,0,_|_],[x])," +
                                    "E=make(existence_tested(s),[A,B]-[]," + path + ",[eval,0,0,_|_],[t])," +
                                    "A=make(a,[C]-[]," + path + ",[eval,0,0,_|_],[x])," +
                                    "C=make(c,[]-[]," + path + ",[eval,0,0,_|_],[x])]");
    // The first choice passes E and A, which are not ready, and stops at C. Then A is ready, then
    // B, then E itself, so B's earlier place in the list does not count.
    PhaseSequences sequences(0, blocks[0].arg(2), blocks, {blocks[2]});
    ASSERT_TRUE(sequences.first());
    EXPECT_EQ(listing(sequences.sequence()), "c a b existence_tested(s) w");
}

TEST_F(PhaseOrder, PhaseSectionsGuardEveryListButTheLast) {
    const Term a = term("make(a,[]-[],[],[eval,1,1,1|_],[x])");
    const Term b = term("make(b,[]-[],[],[eval,1,1,1|_],[x])");
    const std::vector<Term> contexts{term("new_context(p,0)"), term("new_context(all,3)")};
    // The lists belong to consecutive phases from the given start, here -2, -1 and 0, so a is
    // guarded by phase -1. Empty lists get no guard, and the last list needs none.
    EXPECT_EQ(listing(add_phase_conditions({{}, {a}, {}}, -2, {})), "check_phase(-1,[]) a finish_level");
    // b is in the fourth list, phase -2 + 3 = 1, which is the last and so unguarded. Both contexts
    // have steps above -2 and go into the guard.
    EXPECT_EQ(listing(add_phase_conditions({{a}, {}, {}, {b}}, -2, contexts)),
              "check_phase(-2,[new_context(p,0),new_context(all,3)]) a finish_level b");
    // At phase 1 new_context(p,0) drops out, since its step 0 is not above 1.
    EXPECT_EQ(listing(add_phase_conditions({{a}, {b}}, 1, contexts)), "check_phase(1,[new_context(all,3)]) a finish_level b");
    EXPECT_EQ(listing(add_phase_conditions({{a}}, 4, contexts)), "a");
    EXPECT_EQ(listing(add_phase_conditions({}, -2, {})), "fails");
    const auto guarded = add_phase_conditions({{a}, {}}, 0, {});
    EXPECT_EQ(shown((*guarded)[0]), "make(none,[]-A,B,C,[check_phase(0,[])])");
}

TEST_F(PhaseOrder, NewContextsAreRelevantBelowTheirStep) {
    const Term c = term("new_context(all,3)");
    EXPECT_EQ(shown(relevant(2, c)), "[new_context(all,3)]");
    // The comparison is strict: a context of step 3 is relevant at 2 but no longer at 3.
    EXPECT_EQ(shown(relevant(3, c)), "[]");
    EXPECT_EQ(shown(relevant(4, c)), "[]");
    EXPECT_EQ(shown(relevant(-2, term("new_context(p,_)"))), "[]");
}

TEST_F(PhaseOrder, EnumerationPairsAndDelayableBlocks) {
    EXPECT_EQ(shown(get_vmsps(term("make(enumerate(s),[]-[],[],[eval,1,2,_|_],[])"))), "[vm_spec_pair(s,2)]");
    EXPECT_EQ(shown(get_vmsps(term("make(existence_tested(s),[]-[],[],[eval,1,2,_|_],[])"))), "[]");
    EXPECT_TRUE(delayable(term("make(a,[time,later(b)]-[],[],[eval,1,2,_|_],[])")));
    EXPECT_FALSE(delayable(term("make(a,[earlier(b),this_step(c)]-[],[],[eval,1,2,_|_],[])")));
}

TEST_F(PhaseOrder, TheNextEvaluationIsEachPlaceableBlockInTurn) {
    const auto blocks = blocks_from("[A=make(a,[B]-[],[],[eval,1,1,_|_],[x]),B=make(b,[]-[],[],[eval,1,_,_|_],[x]),"
                                    "C=make(c,[]-[],[],[eval,1,1,_|_],[x])]");
    const Term pending = Term::list(blocks);
    std::vector<std::string> answers;
    const Term rest = Term::var();
    const Term block = Term::var();
    // Returning false rejects the answer, undoes its bindings and asks for the next. A is not
    // offered because its maker B is pending. B's unset step reads 1 while B is the answer and is
    // unset again afterwards. The final 2 counts the blocks left in rest.
    get_next_evaluation(pending, Term::integer(1), rest, block, [&] {
        answers.push_back(listing(std::vector<Term>{block}) + " / " + shown(info(block, 2)) + " / " +
                          std::to_string(entries_of(rest)->size()));
        return false;
    });
    EXPECT_EQ(answers, (std::vector<std::string>{"b / 1 / 2", "c / 1 / 2"}));
    EXPECT_EQ(shown(info(blocks[1], 2)), "A");
    // With the block given, the call asks whether that one can come next: C can, A cannot while B
    // is pending. A true from the callback accepts the answer.
    EXPECT_TRUE(get_next_evaluation(pending, Term::integer(1), rest, blocks[2], [] { return true; }));
    EXPECT_FALSE(get_next_evaluation(pending, Term::integer(1), Term::var(), blocks[0], [] { return true; }));
}

}  // namespace
}  // namespace eng::testing
