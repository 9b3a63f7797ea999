// The level tree of an ordering run, the section ends of a level, and the
// whole-model ordering in passes.
#include <gtest/gtest.h>

#include "compiler/assignment_order.h"
#include "compiler/block_order.h"
#include "compiler/circle_search.h"
#include "ordering_terms.h"

namespace eng::testing {
namespace {

// Hangs blocks on a tree of levels by their context paths, then orders them into one list of
// instructions. A block is make(target, needs, path, info, actions), and the needs may refer to
// other blocks directly, so tests with dependencies parse their blocks together. Ordering leaves
// its mark on the blocks themselves: a placed block is not placed again by a later call on the
// same terms. The tests go from building the tree, through the ends of a section, to whole runs
// with phases, passes and cycles.
class LevelTree : public TermsTest {};

// The tree with each block written as its target.
Term tree_term(const Level& level) {
    // Only the target of a block is kept, which leaves the expected text short; sublevels are
    // converted by recursion and keep their order.
    std::vector<Term> targets;
    for (const Term& b : level.blocks) targets.push_back(b.arg(0));
    std::vector<Term> subs;
    for (const Level& s : level.sublevels) subs.push_back(tree_term(s));
    return Term::compound("make_level", {level.key, Term::list(targets), Term::list(subs)});
}
std::string tree_of(const Level& level) { return shown(tree_term(level)); }

// A path is written innermost first, so in the last case the sm entry makes the outer level, which
// has no block of its own, and the set entry makes the level below it.
TEST_F(LevelTree, BlocksHangOnTheLevelOfTheirContextPath) {
    struct Case {
        const char* name;
        const char* blocks;
        const char* tree;
    } cases[] = {
        {"no blocks", "[]", "make_level(top,[],[])"},
        {"no context entries: the root, in input order",
         "[make(b,[]-[],[],[eval,1,1,_|_],[]),make(a,[]-[],[],[eval,1,1,_|_],[])]", "make_level(top,[b,a],[])"},
        {"two submodels: sublevels in order of their first blocks",
         "[make(a,[]-[],[sm(t,this,P,fm_loop([],[],_,_))],[eval,1,1,_|_],[]),"
         "make(b,[]-[],[sm(s,this,Q,fm_loop([],[],_,_))],[eval,1,1,_|_],[]),"
         "make(c,[]-[],[sm(t,this,R,fm_loop([],[],_,_))],[eval,1,1,_|_],[])]",
         "make_level(top,[],[make_level(sm(t,this,A,fm_loop([],[],B,C)),[a,c],[]),"
         "make_level(sm(s,this,D,fm_loop([],[],E,F)),[b],[])])"},
        {"an array loop inside a submodel loop: two levels down",
         "[make(a,[]-[],[set(I,loop(3,int)),sm(s,this,P,vm_loop(pop,[],[],_))],[eval,1,1,_|_],[])]",
         "make_level(top,[],[make_level(sm(s,this,A,vm_loop(pop,[],[],B)),[],"
         "[make_level(set(C,loop(3,int)),[a],[])])])"},
    };
    for (const auto& c : cases) EXPECT_EQ(tree_of(level_tree(term(c.blocks))), c.tree) << c.name;
}

TEST_F(LevelTree, BlocksOfOneLoopShareItsVariables) {
    const auto blocks = blocks_from("[A=make(a,[]-[],[set(I,loop(3,T))],[eval,1,1,_|_],[]),"
                                    "B=make(b,[]-[],[set(J,loop(3,int))],[eval,1,1,_|_],[])]");
    const Level root = level_tree(Term::list(blocks));
    ASSERT_EQ(root.sublevels.size(), 1u);
    EXPECT_EQ(shown(Term::list({blocks[0].arg(2), blocks[1].arg(2)})), "[[set(A,loop(3,int))],[set(A,loop(3,int))]]");
}

// The second block has an unbound target that would unify with a. Duplicates must therefore be
// recognised by identity: three entries give two blocks, and the open target stays open.
TEST_F(LevelTree, ABlockIsHungOnceAndDifferentBlocksAreNeverMerged) {
    const auto blocks = blocks_from("[A=make(a,[]-[],[],[eval,1,1,_|_],[]),B=make(_,[]-[],[],[eval,1,1,_|_],[])]");
    const Level root = level_tree(Term::list({blocks[0], blocks[1], blocks[0]}));
    EXPECT_EQ(root.blocks.size(), 2u);
    EXPECT_TRUE(info(blocks[1], 0).is_atom());
    EXPECT_EQ(shown(blocks[1].arg(0)), "A");  // nothing was unified with it
}

// A target counts as a membership action when it equals the al_action of the first path entry. An
// open action field does not count although it could unify, and neither does an entry that stands
// behind an array loop.
TEST_F(LevelTree, ExistenceTestsAreTestTargetsAndMembershipActions) {
    struct Case {
        const char* block;
        bool test;
    } cases[] = {
        {"make(existence_tested(s),[]-[],[],[eval,1,1,_|_],[])", true},
        {"make(fire(n),[]-[],[sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[])", true},
        {"make(fire(m),[]-[],[sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[])", false},
        {"make(fire(n),[]-[],[sm(s,this,P,fm_loop([],[],_,_))],[eval,1,1,_|_],[])", false},
        {"make(fire(n),[]-[],[set(I,loop(2,int)),sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[])",
         false},
        {"make(enumerate(s),[]-[],[],[eval,1,1,_|_],[])", false},
    };
    for (const auto& c : cases) {
        const Term b = term(c.block);
        EXPECT_EQ(select_ext_tests(b).is_cons(), c.test) << c.block;
        // Compares with a fresh parse, so a variable bound during the selection would show.
        EXPECT_EQ(shown(b), shown(term(c.block))) << "nothing bound: " << c.block;
    }
}

TEST_F(LevelTree, SectionEndsFollowTheKey) {
    struct Case {
        const char* key;
        const char* start;
    } cases[] = {
        {"cond_section(c)", "check_cond(c)"},
        {"set(i,loop(3,int))", "open_index(i,3)"},
        {"sm(s,this,p,fm_loop([],[],_,_))", "start_submodel(s,this,p,fm_loop([],[],A,B))"},
        {"set(i,other(3))", "none"},
        {"top", "none"},
    };
    // The result is empty for a key that opens no section, such as top or a set without a loop.
    // For the others the end is finish_level, and an array loop passes on just its index and size:
    // set(i,loop(3,int)) gives open_index(i,3).
    for (const auto& c : cases) {
        const auto ends = get_pass_ends(term(c.key));
        EXPECT_EQ(ends ? listing(std::vector<Term>{ends->start, ends->end}) : "none",
                  std::string(c.start) + (ends ? " finish_level" : ""))
            << c.key;
    }
}

// The block with the open target is put first on purpose: it must be passed over, not unified with
// existence_tested(s), and must still be unbound afterwards. An entry with fm_loop, or one for
// another submodel, finds no test.
TEST_F(LevelTree, AnExistenceTestIsMadeInAListOnlyThroughASetTarget) {
    const Term entry = term("sm(s,this,p,vm_loop(x,[],[],_))");
    const Term unset = term("make(_,[]-[],[],[eval,1,1,_|_],[])");
    const Term tested = term("make(existence_tested(s),[]-[],[],[eval,1,1,_|_],[])");
    EXPECT_TRUE(made_in(Term::atom("existence_tested"), entry, {unset, tested}));
    EXPECT_FALSE(made_in(Term::atom("existence_tested"), entry, {unset}));
    EXPECT_TRUE(unset.arg(0).is_var());
    EXPECT_FALSE(made_in(Term::atom("existence_tested"), term("sm(s,this,p,fm_loop([],[],_,_))"), {tested}));
    EXPECT_FALSE(made_in(Term::atom("existence_tested"), term("sm(t,this,p,vm_loop(x,[],[],_))"), {tested}));
}

struct OrderCase {
    const char* name;
    const char* blocks;
    int64_t free_phase;
    const char* instructions;
};

// Phases run upwards from -2 to the free phase. With free phase 2, blocks in phases 2, 1 and -2
// come out as c, b, a, and the first two are wrapped in check_phase and finish_level while a
// stands bare.
TEST_F(LevelTree, TheWholeModelIsOrderedInPassesOfPhases) {
    const OrderCase cases[] = {
        {"no blocks", "[]", 2, ""},
        {"the free phase alone is unguarded", "[make(a,[]-[],[],[eval,2,2,_|_],[x])]", 2, "a"},
        {"phases below the free one are guarded",
         "[make(a,[]-[],[],[eval,2,2,_|_],[x]),make(b,[]-[],[],[eval,1,1,_|_],[x]),make(c,[]-[],[],[eval,-2,-2,_|_],[x])]",
         2, "check_phase(-2,[]) c finish_level check_phase(1,[]) b finish_level a"},
        {"a block without actions goes in the first phase", "[make(a,[]-[],[],[eval,2,2,_|_],[])]", 2,
         "check_phase(-2,[]) a finish_level"},
        {"a later value served in the same sequence",
         "[A=make(a,[later(B)]-[],[set(I,loop(2,int))],[eval,1,1,_|_],[x]),B=make(b,[A]-[],[set(I,loop(2,int))],[eval,1,1,_|_],[x])]",
         1, "open_index(A,2) a b finish_level"},
    };
    for (const auto& c : cases) {
        Term blocks = term(c.blocks);
        // Blocks written with names refer to one another, so they need the parser that resolves
        // those names; the others are plain terms.
        if (std::string(c.blocks).find('=') != std::string::npos) blocks = Term::list(blocks_from(c.blocks));
        // In the last case a and b need each other, but a asks only for a later value, so a may go
        // first and both fit in one opening of the loop.
        EXPECT_EQ(listing(order_all_assignments(c.free_phase, blocks)), c.instructions) << c.name;
    }
}

TEST_F(LevelTree, ALevelIsOrderedAgainAfterItsSublevel) {
    // a needs d from the array loop, which is ordered after the root's
    // first sequence.
    const auto blocks = blocks_from(
        "[A=make(a,[D]-[],[],[eval,2,2,_|_],[x]),D=make(d,[B]-[],[set(I,loop(2,int))],[eval,2,2,_|_],[x]),"
        "B=make(b,[]-[],[],[eval,2,2,_|_],[x])]");
    // The root gives b, which frees d in the loop, and d in turn frees a, so the root has to be
    // visited a second time after its sublevel.
    EXPECT_EQ(listing(order_all_assignments(2, Term::list(blocks))), "b open_index(A,2) d finish_level a");
}

TEST_F(LevelTree, ASecondPassPlacesWhatTheFirstLeft) {
    // At the root a's value left for the next pass, l, is still unordered
    // in phase 1, so a waits for the next pass.
    const auto blocks = blocks_from(
        "[A=make(a,[later(L)]-[],[],[eval,1,1,_|_],[x]),L=make(l,[]-[],[set(I,loop(2,int))],[eval,2,2,_|_],[x])]");
    // The phase 1 section stands behind the phase 2 loop because a was placed in the second pass,
    // once l had been ordered.
    EXPECT_EQ(listing(order_all_assignments(2, Term::list(blocks))),
              "open_index(A,2) l finish_level check_phase(1,[]) a finish_level");
}

TEST_F(LevelTree, AnUpdateRunThenAnEvaluationRunPlaceEachBlockOnce) {
    const auto blocks = blocks_from(
        "[U=make(u,[E]-[],[],[update,1,1,_|_],[assign(u,u)]),E=make(e,[]-[],[],[eval,1,1,_|_],[x])]");
    // The update block is placed although the block e that it needs has not been ordered.
    EXPECT_EQ(listing(order_all_assignments(1, Term::list({blocks[0]}))), "u");
    // Both blocks are passed in, but u was marked by the call above and is left out. The two calls
    // must stay in this order and work on the same terms.
    EXPECT_EQ(listing(order_all_assignments(1, Term::list(blocks))), "e");
}

// a needs b, b needs c and c needs a, so none of them can be placed, while d depends on nothing
// and is.
TEST_F(LevelTree, BlocksOfACycleStayUnorderedAndTheCircleIsFound) {
    const auto blocks = blocks_from(
        "[A=make(a,[B]-[],[],[eval,1,1,_|_],[x]),B=make(b,[C]-[],[],[eval,1,1,_|_],[x]),"
        "C=make(c,[A]-[],[],[eval,1,1,_|_],[x]),D=make(d,[]-[],[],[eval,1,1,_|_],[x])]");
    EXPECT_EQ(listing(order_all_assignments(1, Term::list(blocks))), "d");
    const Term* first = nullptr;
    for (const Term& b : blocks)
        if (!first && not_yet_ordered(b)) first = &b;
    // Stops the test before the pointer is used if no block was left unordered.
    ASSERT_TRUE(first);
    std::vector<Term> circle;
    list_to_vector(find_circle(Term::list({*first})), circle);
    // In the circle a block is followed by one that needs it: c needs a, b needs c, and a needs b
    // again.
    EXPECT_EQ(listing(circle), "a c b");
}

// The existence test of s lies in phase 0 and m in phase 1 of the same level, so ordering that
// level ends before it gets to m.
TEST_F(LevelTree, AMembershipLevelStopsAfterThePhaseOfItsExistenceTest) {
    const auto blocks = blocks_from(
        "[E=make(existence_tested(s),[]-[],[sm(s,this,P,vm_loop(x,[],[],_))],[eval,0,0,_|_],[t]),"
        "M=make(m,[]-[],[sm(s,this,P,vm_loop(x,[],[],_))],[eval,1,1,_|_],[x]),R=make(r,[]-[],[],[eval,3,3,_|_],[x])]");
    const Level root = level_tree(Term::list(blocks));
    const Level& sub = root.sublevels.at(0);
    const auto ordered = order_submodel_assignments(3, Term::list({sub.key}), sub, {blocks[0]});
    ASSERT_TRUE(ordered);
    // One list is made for each phase from -2 up, so stopping at phase 0 gives three lists and
    // puts the existence test at index 2.
    EXPECT_EQ(ordered->lists.size(), 3u);
    EXPECT_EQ(ordered->stop, 0);
    EXPECT_EQ(listing(ordered->lists[2]), "existence_tested(s)");
    const auto at_root = order_submodel_assignments(3, Term(atoms::nil), root, {blocks[0]});
    ASSERT_TRUE(at_root);
    // The root is not inside s and does not stop: phases -2 to 3 make six lists.
    EXPECT_EQ(at_root->lists.size(), 6u);
    EXPECT_FALSE(at_root->stop);
    // A free phase of -3 lies below the first phase, so there is a result but it holds no lists.
    EXPECT_EQ(order_submodel_assignments(-3, Term(atoms::nil), root, {})->lists.size(), 0u);
}

}  // namespace
}  // namespace eng::testing
