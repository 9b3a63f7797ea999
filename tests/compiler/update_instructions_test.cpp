/*
 * Checks how converted blocks are classified and given steps before they are run. Each test parses
 * a list of make(...) terms into linked blocks, calls a marking function, and then reads both the
 * list it returns and the info slots of the blocks. Slot 0 takes the kind, update or eval, and
 * slot 2 the step. A slot is a logic variable that stays bound once set, so the order of calls
 * matters: a later marking must agree with the earlier one or leave it alone. The walk tests rely
 * on blocks reaching each other through their dependencies, so marking from one block shows up in
 * others.
 */
#include <gtest/gtest.h>

#include <string>

#include "block_terms.h"
#include "compiler/update_instructions.h"

namespace eng::testing {
namespace {

class UpdateInstructions : public TermsTest {};

// The answer of the marking as the targets of the blocks it lists.
std::string targets_in(const std::optional<Term>& marked) {
    // No answer and an empty answer are kept apart: "fails" means the marking refused the block,
    // "[]" that it accepted the block without listing it.
    if (!marked) return "fails";
    std::vector<Term> blocks;
    list_to_vector(*marked, blocks);
    std::string out = "[";
    // The string already holds "[", so its size passes 1 only after a first target, and commas
    // fall between targets alone.
    for (const Term& b : blocks) out += (out.size() > 1 ? "," : "") + shown(b.arg(0));
    return out + "]";
}

struct ClassCase {
    const char* name;
    const char* raw;
    // Expected content of info slot 0; "update" also means that the marking must list the block.
    const char* kind;
};

TEST_F(UpdateInstructions, ABlockIsAnUpdateOnlyWithOneAssignmentOfTheFourForms) {
    const ClassCase cases[] = {
        {"two assignments", "make(x,[],[],1,[assign(x,x),assign(y,y)])", "eval"},
        {"no action, tipped target", "make(tipped(x),[],[],1,[])", "eval"},
        {"another action", "make(x,[],[],1,[insert_to_pipe(p,1,x)])", "eval"},
        {"a value assigned to itself", "make(x,[],[],1,[assign(x,x)])", "update"},
        {"a value assigned to a term it unifies with", "make(x,[],[],1,[assign(arr(P,x,[]),arr(Q,x,[]))])", "update"},
        {"a shifted index", "make(x,[],[],1,[assign(arr(P,x,[I]),arr(P,x,[I-1]))])", "eval"},
        {"an increment of a shifted index", "make(x,[],[],1,[assign(arr(P,x,[I]),arr(P,x,[I-1])+stage_incr(r,1,c,0,0,0))])",
         "eval"},
        {"a plain value", "make(x,[],[],1,[assign(x,y)])", "eval"},
        {"an increment of six arguments", "make(x,[],[],1,[assign(x,x+stage_incr(r,1,c,0,0,0))])", "update"},
        {"an increment of seven arguments", "make(x,[],[],1,[assign(x,x+stage_incr(r,1,c,0,0,0,3))])", "update"},
        {"an increment of another value", "make(x,[],[],1,[assign(x,y+stage_incr(r,1,c,0,0,0))])", "eval"},
        {"the increment first", "make(x,[],[],1,[assign(x,stage_incr(r,1,c,0,0,0)+x)])", "eval"},
        {"a sum of something else", "make(x,[],[],1,[assign(x,x+rate(r))])", "eval"},
        {"a choice on an event", "make(x,[],[],1,[assign(x,choose(happens(e),1,x))])", "update"},
        {"a choice on another condition", "make(x,[],[],1,[assign(x,choose(c,a,b))])", "eval"},
        {"a choice on an open condition", "make(x,[],[],1,[assign(x,choose(C,a,b))])", "eval"},
        {"a tipped target with one assignment", "make(tipped(x),[],[],1,[assign(x,x+s)])", "update"},
        {"a tipped target with two", "make(tipped(x),[],[],1,[assign(x,x+s),assign(y,1)])", "eval"},
        {"a limit check", "make(checked(x),[],[],1,[assign(x,y)])", "eval"},
    };
    for (const auto& c : cases) {
        const Term block = linked("[" + std::string(c.raw) + "]").front();
        // The list and the slot must tell the same story, so the expected list is derived from the
        // expected kind.
        const std::string expected = std::string(c.kind) == "update" ? "[" + shown(block.arg(0)) + "]" : "[]";
        EXPECT_EQ(targets_in(mark_update_insts(block)), expected) << c.name;
        EXPECT_EQ(shown(info(block, 0)), c.kind) << c.name;
    }
}

TEST_F(UpdateInstructions, TheTestsBindOnlyWhatASelfAssignmentJoins) {
    const Term same = linked("[make(x,[],[],1,[assign(arr(P,x,[I]),arr(Q,x,[J]))])]").front();
    mark_update_insts(same);
    EXPECT_EQ(shown(same.arg(4)), "[assign(arr(A,x,[B]),arr(A,x,[B]))]");
    const Term shift = linked("[make(x,[],[],1,[assign(arr(P,x,[I]),arr(P,x,[I-1])+stage_incr(r,1,c,0,0,0))])]").front();
    mark_update_insts(shift);
    ASSERT_EQ(shown(info(shift, 0)), "eval");  // before the actions are shown: they would be infinite
    EXPECT_EQ(shown(shift.arg(4)), "[assign(arr(A,x,[B]),arr(A,x,[B-1])+stage_incr(r,1,c,0,0,0))]");
    // Were the open condition C simply unified with happens(...), it would be bound and the block
    // wrongly taken for an update. It must print as a free variable afterwards.
    const Term choice = linked("[make(x,[],[],1,[assign(arr(P,x,[]),choose(C,arr(Q,y,[]),0))])]").front();
    mark_update_insts(choice);
    EXPECT_EQ(shown(choice.arg(4)), "[assign(arr(A,x,[]),choose(B,arr(C,y,[]),0))]");
}

TEST_F(UpdateInstructions, AKindSetBeforeIsKeptOrRefused) {
    const auto blocks = linked("[make(a,[],[],1,[assign(a,a)]),make(b,[],[],1,[assign(b,1)]),"
                               "make(c,[],[],1,[assign(c,c)]),make(d,[],[],1,[assign(d,d)])]");
    // The kinds are bound before marking to try each meeting: a would qualify but is held at eval
    // and goes unlisted, b is held at update but fits no form and fails, c agrees and is listed,
    // and d holds an unknown kind and fails.
    unify(info(blocks[0], 0), Term::atom("eval"));
    unify(info(blocks[1], 0), Term::atom("update"));
    unify(info(blocks[2], 0), Term::atom("update"));
    unify(info(blocks[3], 0), Term::atom("other"));
    EXPECT_EQ(targets_in(mark_update_insts(blocks[0])), "[]");
    EXPECT_EQ(targets_in(mark_update_insts(blocks[1])), "fails");
    EXPECT_EQ(targets_in(mark_update_insts(blocks[2])), "[c]");
    EXPECT_EQ(targets_in(mark_update_insts(blocks[3])), "fails");
    EXPECT_EQ(error_of([] { mark_update_insts(term("x")); }), "error(type_error(converted_block,x),A)");
}

// The target must be checked with an argument; the bare atom checked is passed over. Slot 0 is
// still open at the end, so picking limit checks does not settle a block's kind.
TEST_F(UpdateInstructions, OnlyLimitChecksArePickedAndNothingChanges) {
    const auto blocks = linked("[make(checked(x),[],[],1,[assign(x,x)]),make(x,[],[],1,[]),make(checked,[],[],1,[])]");
    EXPECT_EQ(targets_in(mark_limit_checks(blocks[0])), "[checked(x)]");
    EXPECT_EQ(targets_in(mark_limit_checks(blocks[1])), "[]");
    EXPECT_EQ(targets_in(mark_limit_checks(blocks[2])), "[]");
    EXPECT_TRUE(info(blocks[0], 0).is_var());
}

TEST_F(UpdateInstructions, MarkingStepsOnlyAnUnsteppedBlockNamedPlainlyOrWaitedFor) {
    // m's dependencies: b, later(c), this_step(d), earlier(e), time,
    // can_find_id(x), and an empty block for lastvalue(z).
    const auto blocks = linked("[make(m,[b,later(c),this_step(d),earlier(e),time,can_find_id(x),lastvalue(z)],[],1,[]),"
                               "make(b,[],[],1,[]),make(c,[],[],1,[]),make(d,[],[],1,[]),make(e,[],[],1,[])]");
    std::vector<std::string> marked;
    // Each dependency is marked separately and in list order, so the seven answers line up with
    // the seven dependencies of m. The tail is dereferenced at every turn because it may be a
    // bound variable.
    for (Term d = BlockView(blocks[0]).deps(); d.is_cons(); d = d.arg(1).deref())
        marked.push_back(targets_in(mark_unstepped(d.arg(0), Term::integer(7))));
    EXPECT_EQ(marked, (std::vector<std::string>{"[b]", "[c]", "[d]", "[]", "[]", "[]", "[]"}));
    // Printing the slots as one list shows c and d stepped through their wrappers, while e,
    // reached through earlier(e), stays open.
    EXPECT_EQ(shown(Term::list({info(blocks[1], 2), info(blocks[2], 2), info(blocks[3], 2), info(blocks[4], 2)})),
              "[7,7,7,A]");
    // A block that has a step is neither listed again nor changed: asking for 8 leaves the 7.
    EXPECT_EQ(targets_in(mark_unstepped(blocks[1], Term::integer(8))), "[]");
    EXPECT_EQ(info(blocks[1], 2).as_int(), 7);
    EXPECT_EQ(error_of([&] { mark_unstepped(blocks[4], Term::var()); }), "error(instantiation_error,A)");
    EXPECT_EQ(error_of([&] { update_antes_to_step(Term::list({blocks[0]}), term("next")); }),
              "error(type_error(integer,next),A)");
    // The call with an unbound step raised its error before touching the block, so its slot is
    // still free.
    EXPECT_TRUE(info(blocks[4], 2).is_var());
}

struct WalkCase {
    const char* name;
    const char* raw;
    const char* work;        // targets of the blocks to walk from
    const char* stepped;     // targets given a step before the walk (step 0)
    const char* steps;       // every block's step afterwards, in list order
};

// Starting blocks get no step of their own: in the chain, h stays open while d and e get 5. In the
// cycle h does get 5, because d depends on it. A dependency that already has a step ends the walk
// there, so e behind a stepped d stays open, but a start is walked whether stepped or not.
TEST_F(UpdateInstructions, TheWalkStepsWhatTheWorkNeedsThroughUnsteppedBlocksOnly) {
    const WalkCase cases[] = {
        {"a chain", "[make(h,[d],[],1,[]),make(d,[e],[],1,[]),make(e,[],[],1,[])]", "h", "", "[A,5,5]"},
        {"a chain through a stepped block", "[make(h,[d],[],1,[]),make(d,[e],[],1,[]),make(e,[],[],1,[])]", "h", "d",
         "[A,0,B]"},
        {"a stepped start is walked", "[make(h,[d],[],1,[]),make(d,[],[],1,[])]", "h", "h", "[0,5]"},
        {"from nothing", "[make(h,[d],[],1,[]),make(d,[],[],1,[])]", "", "", "[A,B]"},
        {"wrappers", "[make(h,[later(a),this_step(b),earlier(c)],[],1,[]),make(a,[],[],1,[]),make(b,[],[],1,[]),"
                     "make(c,[],[],1,[])]",
         "h", "", "[A,5,5,B]"},
        {"a cycle back to the start", "[make(h,[d],[],1,[]),make(d,[h],[],1,[])]", "h", "", "[5,5]"},
        {"two starts", "[make(h,[d],[],1,[]),make(g,[e],[],1,[]),make(d,[],[],1,[]),make(e,[],[],1,[])]", "h g", "",
         "[A,B,5,5]"},
    };
    for (const auto& c : cases) {
        const auto blocks = linked(c.raw);
        auto named = [&](const std::string& targets) {
            std::vector<Term> out;
            // Targets are single letters parted by one space, hence the stride of two: "h g" gives
            // h at 0 and g at 2. An empty string gives no blocks.
            for (std::size_t at = 0; at < targets.size(); at += 2) out.push_back(block_making(blocks, targets.substr(at, 1)));
            return out;
        };
        // These steps must be in place before the walk, which decides by them where to stop.
        for (const Term& b : named(c.stepped)) unify(info(b, 2), Term::integer(0));
        update_antes_to_step(Term::list(named(c.work)), Term::integer(5));
        std::vector<Term> steps;
        for (const Term& b : blocks) steps.push_back(info(b, 2));
        // All slots are printed in one list so that open steps get different letters, A then B, in
        // block order.
        EXPECT_EQ(shown(Term::list(steps)), c.steps) << c.name;
    }
}

}  // namespace
}  // namespace eng::testing
