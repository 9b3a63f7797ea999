/*
 * Checks which step each block of assignments is given, by linking small textual block lists,
 * running the assignment on them and reading the steps back. Blocks are changed in place: a step
 * is a variable inside the block, bound when an attempt succeeds. Some tests run whole sweeps
 * through sort_assignments; others put one block or one dependency to a single step, where the
 * bindings left behind matter as much as the answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "block_terms.h"
#include "compiler/step_assignment.h"

namespace eng::testing {
namespace {

class StepAssignment : public TermsTest {};

// An unset step shows as a capital letter, so [-2,A] means the second block got no step, and
// [A,B,C] that three unset steps are separate variables.
std::string steps_of(const std::vector<Term>& blocks) {
    std::vector<Term> steps;
    for (const Term& b : blocks) steps.push_back(info(b, 2));
    return shown(Term::list(steps));
}

struct SweepCase {
    const char* name;
    const char* raw;
    // Highest step swept; sweeps start at -2, so a value of -2 gives a single sweep.
    int last;
    // Applies to the last sweep only: a time block of phase 1 gets step 1 under flag no when last
    // is 3, but stays unset when last is 1.
    const char* flag;
    const char* steps;
};

TEST_F(StepAssignment, SweepsGiveEachBlockTheFirstStepItQualifiesFor) {
    // In the last case a is refused at -2 because b waits for reset, which also takes back the
    // step x got on the way. x must still get -2 in that same sweep, and y through it.
    const SweepCase cases[] = {
        {"one sweep with the caller's flag", "[make(a,[],[],3,[]),make(b,[time],[],-2,[])]", -2, "no", "[-2,A]"},
        {"one sweep, flag yes", "[make(b,[time],[],-2,[])]", -2, "yes", "[-2]"},
        {"on_reset from step 0", "[make(a,[on_reset],[],1,[])]", 1, "no", "[0]"},
        {"time at its phase", "[make(a,[time],[],1,[])]", 3, "no", "[1]"},
        {"time, last sweep with flag no", "[make(a,[time],[],1,[])]", 1, "no", "[A]"},
        {"time and on_step in the last sweep", "[make(a,[time,on_step],[],1,[])]", 1, "no", "[1]"},
        {"a dependency listed after", "[make(a,[b],[],3,[]),make(b,[],[],3,[])]", 3, "no", "[-2,-2]"},
        {"a dependency listed before", "[make(b,[],[],3,[]),make(a,[b],[],3,[])]", 3, "no", "[-2,-2]"},
        {"a cycle", "[make(a,[b],[],3,[]),make(b,[a],[],3,[])]", 3, "no", "[-2,-2]"},
        {"wrapped dependencies", "[make(a,[later(b),this_step(c),earlier(d),can_find_id(x)],[],3,[]),"
                                 "make(b,[],[],3,[]),make(c,[on_reset],[],3,[]),make(d,[time],[],2,[])]",
         3, "no", "[0,-2,0,2]"},
        {"the free phase goes only through dependencies", "[make(a,[time],[],4,[]),make(b,[on_reset],[],4,[])]", 3,
         "yes", "[A,0]"},
        {"a block on a block that waits for its phase", "[make(a,[b],[],3,[]),make(b,[time],[],2,[])]", 3, "no",
         "[2,2]"},
        {"a chain refused in one sweep is asked afresh in the next",
         "[make(c,[b],[],3,[]),make(b,[on_reset],[],3,[]),make(a,[c],[],3,[]),make(d,[],[],3,[])]", 3, "no",
         "[0,0,0,-2]"},
        {"a block asked beside a refused chain, not on it, keeps its own chance",
         "[make(a,[x,b],[],3,[]),make(x,[],[],3,[]),make(b,[on_reset],[],3,[]),make(y,[x],[],3,[])]", 3, "no",
         "[0,-2,0,-2]"},
    };
    for (const auto& c : cases) {
        const auto blocks = linked(c.raw);
        sort_assignments(Term::list(blocks), Term::integer(c.last), Term::atom(c.flag));
        EXPECT_EQ(steps_of(blocks), c.steps) << c.name;
    }
}

TEST_F(StepAssignment, ARefusedAttemptTakesBackEveryStepItSet) {
    // a reaches b, which finds a with its tentative step, and then c, which
    // waits for time: the whole attempt is refused.
    const auto blocks = linked("[make(a,[b,c],[],2,[]),make(b,[a],[],5,[]),make(c,[time],[],5,[])]");
    EXPECT_FALSE(goes_this_step(blocks[0], Term::integer(-2), Term::atom("yes")));
    EXPECT_EQ(steps_of(blocks), "[A,B,C]");
    check_this_step(blocks[0], Term::integer(-2), Term::atom("yes"));
    EXPECT_EQ(steps_of(blocks), "[A,B,C]");
    // Step 2 is a's own phase, so a takes it although b and c, both of phase 5, stay unset.
    EXPECT_TRUE(goes_this_step(blocks[0], Term::integer(2), Term::atom("yes")));
    EXPECT_EQ(steps_of(blocks), "[2,A,B]");
}

TEST_F(StepAssignment, ABlockWithAStepKeepsIt) {
    const auto blocks = linked("[make(a,[time],[],5,[])]");
    // Unbound, this block would be refused at -2, as it waits for time and its phase is 5. The
    // step already there makes the call succeed.
    unify(info(blocks[0], 2), Term::integer(7));
    EXPECT_TRUE(goes_this_step(blocks[0], Term::integer(-2), Term::atom("no")));
    EXPECT_EQ(steps_of(blocks), "[7]");
}

TEST_F(StepAssignment, EachDependencyAdmitsTheStepByItsOwnRule) {
    const auto blocks = linked("[make(b,[],[],3,[]),make(t,[time],[],3,[])]");
    const Term b = blocks[0];
    const Term t = blocks[1];
    // The cases share b and t and run in order, so a step bound by one stays for the next. t must
    // remain unset until the last case, or it could not end with 3.
    const std::tuple<const char*, Term, int, bool> cases[] = {
        {"on_reset before 0", term("on_reset"), -1, false},
        {"on_reset at 0", term("on_reset"), 0, true},
        {"earlier", Term::compound("earlier", {t}), -2, true},
        {"can_find_id", term("can_find_id(x)"), -2, true},
        {"time", term("time"), 5, false},
        {"on_step", term("on_step"), 5, false},
        {"a block that goes", b, -2, true},
        {"later of a block that cannot", Term::compound("later", {t}), -2, false},
        {"this_step of a block that can", Term::compound("this_step", {t}), 3, true},
    };
    for (const auto& [name, dependency, step, admits] : cases)
        EXPECT_EQ(cond_goes(dependency, Term::integer(step), Term::atom("yes")), admits) << name;
    EXPECT_EQ(steps_of(blocks), "[-2,3]");
}

TEST_F(StepAssignment, RefusesBadArgumentsWithFiniteErrors) {
    // The error names a misplaced dependency without writing its blocks,
    // which here form a cycle.
    const auto cycle = linked("[make(a,[b],[],1,[]),make(b,[a],[],1,[])]");
    EXPECT_EQ(error_of([&] {
                  sort_assignments(Term::list({Term::compound("later", {cycle[0]})}), Term::integer(0), Term::atom("no"));
              }),
              "error(type_error(converted_block,later/1),A)");

    const auto blocks = linked("[make(a,[],[],1,[])]");
    // The first step is -2, so -3 is out of range.
    EXPECT_EQ(error_of([&] { sort_assignments(Term::list(blocks), Term::integer(-3), Term::atom("no")); }),
              "error(domain_error(step,-3),A)");
    // The atom p sits in the block's info list where an integer is read.
    EXPECT_EQ(error_of([&] { goes_this_step(term("make(a,[]-[],[],[_,p,_,_|_],[])"), Term::integer(0), Term::atom("no")); }),
              "error(type_error(integer,p),A)");
}

}  // namespace
}  // namespace eng::testing
