// Ordering the levels inside a level: loops opened and closed around their
// blocks, member generations, and the helpers they use.
#include <gtest/gtest.h>

#include "compiler/assignment_order.h"
#include "compiler/deeper_levels.h"
#include "compiler/context_base_pointers.h"
#include "compiler/level_extraction.h"
#include "ordering_terms.h"

namespace eng::testing {
namespace {

// Checks how nested levels become one flat sequence of instructions, in which each opened loop or
// section is closed by its own finish_level. Blocks are parsed from text as make terms holding a
// target, the blocks it needs, a path of loops, evaluation steps and actions; a level tree is
// built from them and ordered for one phase. Ordering leaves its marks on the shared terms, so a
// later phase on the same tree depends on the earlier call having run. The remaining tests call
// the helpers for contexts, loop specs, actions and base pointers directly.
class DeeperLevels : public TermsTest {};

struct DeeperCase {
    const char* name;
    const char* blocks;  // the first block is the existence test, when there is one
    int64_t phase;
    const char* ordered;
};

// The root ordered in one phase, the instructions shown as one term.
std::string root_order(const char* text, int64_t phase) {
    const auto blocks = blocks_from(text);
    std::vector<Term> tests;
    // Existence tests are handed over separately but also stay among the blocks of the tree, where
    // they are placed like the others.
    for (const Term& b : blocks)
        if (is_existence_test(b)) tests.push_back(b);
    const auto ordered = order_assignments(phase, Term(atoms::nil), level_tree(Term::list(blocks)), tests);
    if (!ordered) return "fails";
    std::vector<Term> shown_items;
    // A block whose target is none is a bare instruction and is shown by its first action; any
    // other is shown by its target. That lets openings such as open_index(A,3) and blocks such as
    // d stand in one list.
    for (const Term& b : *ordered)
        shown_items.push_back(b.arg(0).is_atom(Atom("none")) ? b.arg(4).arg(0) : b.arg(0));
    return shown(Term::list(shown_items));
}

// In the array case r needs d, which lies inside a loop over 3. The loop is opened, d placed and
// the loop closed before the outer level is taken up again and r has become ready. If d has no
// actions, the loop's opening and closing are both dropped.
TEST_F(DeeperLevels, ASublevelIsOpenedOrderedAndClosedThenItsLevelGoesOn) {
    // In the population case a has step 0 and the phase is 2, so a stands in a check_phase section
    // with a finish_level of its own, while b, of step 2, follows directly. A loop with
    // enumeration step 3 can't be opened in phase 2; the ordering then succeeds with an empty list
    // and doesn't fail.
    const DeeperCase cases[] = {
        {"no sublevels", "[A=make(a,[]-[],[],[eval,1,1,_|_],[x])]", 1, "[a]"},
        {"an array loop, then the newly ready block",
         "[R=make(r,[D]-[],[],[eval,1,1,_|_],[x]),D=make(d,[]-[],[set(I,loop(3,int))],[eval,1,1,_|_],[x])]", 1,
         "[open_index(A,3),d,finish_level,r]"},
        {"blocks without actions get no openings",
         "[R=make(r,[D]-[],[],[eval,1,1,_|_],[x]),D=make(d,[]-[],[set(I,loop(3,int))],[eval,1,1,_|_],[])]", 1,
         "[d,r]"},
        {"a conditional section",
         "[D=make(d,[]-[],[cond_section(c)],[eval,1,1,_|_],[x])]", 1, "[check_cond(c),d,finish_level]"},
        {"sublevels in order, each followed by the level again",
         "[D=make(d,[]-[],[set(I,loop(3,int))],[eval,1,1,_|_],[x]),E=make(e,[]-[],[cond_section(c)],[eval,1,1,_|_],[x])]",
         1, "[open_index(A,3),d,finish_level,check_cond(c),e,finish_level]"},
        {"a population in the plain form, earlier phases in sections",
         "[A=make(a,[]-[],[sm(s,this,P,vm_loop(pop,[],[],1))],[eval,0,0,_|_],[x]),"
         "B=make(b,[]-[],[sm(s,this,P,vm_loop(pop,[],[],1))],[eval,2,2,_|_],[x])]",
         2, "[start_submodel(s,this,A,vm_loop(pop,[],[],1)),check_phase(0,[new_context(A,1)]),a,finish_level,b,finish_level]"},
        {"a loop whose enumeration step is above the phase waits",
         "[A=make(a,[]-[],[sm(s,this,P,vm_loop(pop,[],[],3))],[eval,2,2,_|_],[x])]", 2, "[]"},
        {"a loop with an unset enumeration step does not wait",
         "[A=make(a,[]-[],[sm(s,this,P,vm_loop(pop,[],[],_))],[eval,2,2,_|_],[x])]", 2,
         "[start_submodel(s,this,A,vm_loop(pop,[],[],B)),a,finish_level]"},
        {"a membership action placed inside its own loop",
         "[F=make(fire(n),[]-[],[sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[x]),"
         "G=make(g,[]-[],[sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[x])]",
         1, "[start_submodel(s,this,A,fm_loop([],[],al_action(fire(n),v),B)),fire(n),g,finish_level]"},
    };
    for (const auto& c : cases) EXPECT_EQ(root_order(c.blocks, c.phase), c.ordered) << c.name;
}

TEST_F(DeeperLevels, AFixedLoopWaitsForAMembershipActionOfItsStepPlacedElsewhere) {
    // The action's block lies outside the loop, in a sublevel after it.
    const char* text =
        "[G=make(g,[]-[],[sm(s,this,P,fm_loop([],[],al_action(fire(n),v),_))],[eval,1,1,_|_],[x]),"
        "F=make(fire(n),[]-[],[cond_section(c)],[eval,1,S,_|_],[x])]";
    // Without a step the action does not hold the loop back.
    EXPECT_EQ(root_order(text, 1),
              "[start_submodel(s,this,A,fm_loop([],[],al_action(fire(n),v),B)),g,finish_level,check_cond(c),fire(n),"
              "finish_level]");
    // Puts step 1 in place of the variable S, which occurs only in the block for fire(n). Now the
    // fixed loop has an action of the current phase to wait for.
    const std::string waits = std::string(text).replace(std::string(text).find("S,_|_"), 1, "1");
    const auto blocks = blocks_from(waits);
    const Level root = level_tree(Term::list(blocks));
    // The block for fire(n) is passed in the argument for tests, which is why root_order, which
    // picks out existence tests alone, isn't used here.
    const auto ordered = order_assignments(1, Term(atoms::nil), root, {blocks[1]});
    ASSERT_TRUE(ordered);
    // Compared with the first ordering the two sublevels have changed places: the section with
    // fire(n) comes before the loop that uses it.
    EXPECT_EQ(listing(*ordered), "check_cond(c) fire(n) finish_level start_submodel(s,this,A,fm_loop([],[],al_action(fire(n),v),B)) g finish_level");
}

// A conditional submodel s whose existence test needs m.
std::string conditional(const char* spec, const char* enum_step, const char* test_step, const char* base_sides = "[]") {
    // The sides are wrapped in one more pair of brackets, so the default gives a list holding one
    // empty side, not an empty list.
    const std::string path = std::string("[sm(s,this,P,vm_loop(") + spec + ",[],[" + base_sides + "]," + enum_step + "))]";
    // The test comes first and names m as its need, so m has to be placed before it. With step 0,
    // m belongs to an earlier phase than any test step used below.
    return "[E=make(existence_tested(s),[M]-[]," + path + ",[eval,1," + test_step + ",_|_],[t])," +
           "M=make(m,[]-[]," + path + ",[eval,0,0,_|_],[x])]";
}

// For rect_grid(w,h) one index loop is opened per size, and generate receives both indices. m
// stands in its own check_phase section, closed before the existence test. The four closings at
// the end match bound_gen_loop, the two index loops and generate.
TEST_F(DeeperLevels, TheFirstOrderingOfAConditionalSubmodelGeneratesItsMembers) {
    // The fourth argument of generate is old when the test belongs to the phase being ordered, and
    // the test's step, here 1, when that phase is past. The number in new_context is also the
    // test's step unless the enumeration step is higher: steps 1 and 2 give new_context(D,2). A
    // base side adds its own start_submodel, and its index ind(B,pop) comes ahead of the size's
    // index. A side that is a conditional section makes the whole ordering fail.
    struct Case {
        const char* name;
        std::string blocks;
        int64_t phase;
        const char* ordered;
    } cases[] = {
        {"test placed in the current phase", conditional("rect_grid(w,h)", "_", "1"), 1,
         "[bound_gen_loop(this,s,rect_grid(w,h),A),open_index(B,w),open_index(C,h),"
         "generate(s,this,D,old,[],[B,C],[]),check_phase(0,[new_context(D,1)]),m,finish_level,existence_tested(s),"
         "finish_level,finish_level,finish_level,finish_level]"},
        {"test placed in an earlier phase", conditional("rect_grid(w,h)", "_", "1"), 3,
         "[bound_gen_loop(this,s,rect_grid(w,h),A),open_index(B,w),open_index(C,h),"
         "generate(s,this,D,1,[],[B,C],[]),check_phase(0,[new_context(D,1)]),m,finish_level,existence_tested(s),"
         "finish_level,finish_level,finish_level,finish_level]"},
        {"an enumeration step above the test's phase", conditional("rect_grid(w,h)", "2", "1"), 3,
         "[bound_gen_loop(this,s,rect_grid(w,h),A),open_index(B,w),open_index(C,h),"
         "generate(s,this,D,1,[],[B,C],[]),check_phase(0,[new_context(D,2)]),m,finish_level,existence_tested(s),"
         "finish_level,finish_level,finish_level,finish_level]"},
        {"a list of sizes and a base side", conditional("[3]", "_", "1", "[sm(b,this,Q,vm_loop(pop,[],[],_))]"), 1,
         "[bound_gen_loop(this,s,[3],A),start_submodel(b,this,B,vm_loop(pop,[],[],C)),open_index(D,3),"
         "generate(s,this,E,old,[],[ind(B,pop),D],[B]),check_phase(0,[new_context(E,1)]),m,finish_level,"
         "existence_tested(s),finish_level,finish_level,finish_level,finish_level]"},
        {"a base side with a conditional section cannot be generated",
         conditional("[3]", "_", "1", "[cond_section(c)]"), 1, "fails"},
    };
    for (const auto& c : cases) EXPECT_EQ(root_order(c.blocks.c_str(), c.phase), c.ordered) << c.name;
}

TEST_F(DeeperLevels, AGenerationWithALookupBlockAssignsTheLookedUpIndices) {
    // The lookup block lies in an array loop inside the submodel's level,
    // and the existence test reads it; its values 2 and 1 take the places
    // of the grid's two loops.
    std::string blocks = conditional("rect_grid(w,h)", "_", "1");
    // The test now needs the lookup block as well, so the lookup has to be placed before it.
    blocks.replace(blocks.find("[M]-[]"), 6, "[M,K]-[]");
    // Position 1 is just behind the opening bracket, so the lookup becomes the first block and
    // shares the variables of the text around it.
    blocks.insert(1,
                  "K=make(k,[can_find_id(n)]-[],[set(X,loop(3,int)),sm(s,this,P,vm_loop(rect_grid(w,h),[],[[]],_))],"
                  "[eval,0,0,_|_],[assign(arr(P,k,[X]),choose(1,2,1))]),");
    // Only the lookup's own loop over 3 is opened, so three closings follow the test where the
    // grid had four. The looked-up indices are checked against the sizes, 2 against w and 1
    // against h, and the result is assigned to k without an index. m is placed ahead of the loop
    // and needs no phase section.
    EXPECT_EQ(root_order(blocks.c_str(), 1),
              "[bound_gen_loop(this,s,rect_grid(w,h),2),m,open_index(A,3),assign(arr('',scond,[2]),2),"
              "generate(s,this,B,old,[],[arr('',scond,[2]),arr('',scond,[1])],[]),check_phase(0,[new_context(B,1)]),"
              "assign(arr(B,k,[]),2>0&&2<=w&&(1>0&&1<=h&&1)),finish_level,existence_tested(s),"
              "finish_level,finish_level,finish_level]");
}

TEST_F(DeeperLevels, ALaterOrderingOfAGeneratedSubmodelUsesItsLoop) {
    // The inserted block comes first, which moves the existence test to index 1, where the next
    // line picks it up.
    const auto blocks = blocks_from(conditional("x", "_", "1") .insert(1,
        "N=make(n,[]-[],[sm(s,this,P,vm_loop(x,[],[],_))],[eval,2,2,_|_],[x]),"));
    std::vector<Term> tests{blocks[1]};
    const Level root = level_tree(Term::list(blocks));
    // The result isn't compared, but the call must come first: it generates the members, after
    // which phase 2 opens the same submodel with start_submodel.
    ASSERT_TRUE(order_assignments(1, Term(atoms::nil), root, tests));
    // Just n, of step 2, is left to place; m and the test were placed by the first call and must
    // not appear again.
    EXPECT_EQ(listing(order_assignments(2, Term(atoms::nil), root, tests)),
              "start_submodel(s,this,A,vm_loop(x,[],[],B)) n finish_level");
}

// The path runs from the innermost entry outwards, and an entry gives a context only if its step
// exceeds the limit and each step taken so far. After a step of 2, an outer 1 is dropped but an
// outer 3 is kept. A step equal to the limit gives nothing, and array loops and unset steps are
// passed over. A vm_loop names its own pointer, an fm_loop gives all.
TEST_F(DeeperLevels, NewContextsRiseFromTheInnermostEntryOutward) {
    struct Case {
        const char* path;
        int64_t limit;
        const char* contexts;
    } cases[] = {
        {"[sm(a,q,p,vm_loop(x,[],[],2)),set(I,loop(3,int)),sm(b,this,q,fm_loop([],[],_,1))]", -2, "[new_context(p,2)]"},
        {"[sm(a,q,p,vm_loop(x,[],[],2)),sm(b,this,q,fm_loop([],[],_,3))]", -2, "[new_context(p,2),new_context(all,3)]"},
        {"[sm(a,q,p,vm_loop(x,[],[],_)),sm(b,this,q,fm_loop([],[],_,0))]", -2, "[new_context(all,0)]"},
        {"[sm(a,q,p,vm_loop(x,[],[],-2)),sm(b,this,q,fm_loop([],[],_,_))]", -2, "[]"},
        {"[sm(a,q,p,vm_loop(x,[],[],1))]", 1, "[]"},
        {"[]", -2, "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(ptr_to_last_vm(term(c.path), c.limit)), c.contexts) << c.path;
}

// A compound gives its name and arguments, an atom or number itself with no arguments, and a list
// the kind simple with its items as sizes.
TEST_F(DeeperLevels, AGenerationSpecDecodesToItsKindAndArguments) {
    struct Case {
        const char* spec;
        const char* decoded;
    } cases[] = {
        {"rect_grid(w,h)", "rect_grid-[w,h]"}, {"pop", "pop-[]"}, {"[3,4]", "simple-[3,4]"},
        {"[]", "simple-[]"}, {"7", "7-[]"},
    };
    for (const auto& c : cases) {
        const Term kind = Term::var();
        const Term args = Term::var();
        ASSERT_TRUE(decode_loop(term(c.spec), kind, args)) << c.spec;
        EXPECT_EQ(shown(Term::compound("-", {kind, args})), c.decoded) << c.spec;
    }
    // An unbound spec is refused rather than matched with some kind, and a kind that is already
    // given must agree with the spec.
    EXPECT_FALSE(decode_loop(Term::var(), Term::var(), Term::var()));
    EXPECT_FALSE(decode_loop(term("f(a)"), Term::atom("g"), Term::var()));
}

TEST_F(DeeperLevels, InstructionBlocksAreFinishedAndBasePointersRead) {
    const Term block = term("make(_,_-T,c,i,[a])");
    // Returns the actions and completes the block in place: an unbound target becomes none and
    // unbound needs become an empty list, while other variables stay open. The none is what
    // root_order looks for.
    EXPECT_EQ(shown(extract_action(block)), "[a]");
    EXPECT_EQ(shown(block), "make(none,[]-A,c,i,[a])");
    // Fields that are already set must survive, and an empty list of actions is accepted.
    const Term kept = term("make(t,[x]-[],c,i,[])");
    extract_action(kept);
    EXPECT_EQ(shown(kept), "make(t,[x]-[],c,i,[])");
    const Term names = Term::var();
    const Term pointers = Term::var();
    // Each sm entry gives its first argument as name and its third as pointer, in path order, and
    // the array loop between them is skipped.
    ASSERT_TRUE(get_base_ptrs(term("[sm(a,this,p,nbrs),set(I,loop(3,int)),sm(b,p,q,progen)]"), names, pointers));
    EXPECT_EQ(shown(Term::list({names, pointers})), "[[a,b],[p,q]]");
    // A conditional section isn't skipped like a loop; it makes the whole reading fail.
    EXPECT_FALSE(get_base_ptrs(term("[sm(a,this,p,nbrs),cond_section(c)]"), Term::var(), Term::var()));
}

}  // namespace
}  // namespace eng::testing
