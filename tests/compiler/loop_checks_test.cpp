/*
 * Puts textual block lists through the linking and classifying in classified, runs check_functions
 * on them through checked, and compares the error text or the steps left in the blocks. The terms
 * are shared, so what the check binds shows in the Classified that was passed in; steps_of and
 * no_slot_set therefore have to be called after checked. The cases cover the steps given to
 * unplaced blocks, the loops that are refused, and bad arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "block_terms.h"
#include "compiler/loop_checks.h"
#include "compiler/update_instructions.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

class LoopChecks : public TermsTest {};

// The blocks linked and classified as the program writer does before the
// loop check: the update list, and the steppers (limit checks, then updates).
struct Classified {
    std::vector<Term> blocks;
    Term steppers;
};

// The updates are taken in the first pass but appended last, so the limit checks of every block
// stand before the first update in the stepper list. Within each group the order is that of the
// blocks.
Classified classified(std::string_view raw, int64_t free_phase) {
    Classified c{linked(raw, free_phase), Term()};
    std::vector<Term> updates, steppers;
    for (const Term& b : c.blocks) {
        std::vector<Term> out;
        list_to_vector(*mark_update_insts(b), out);
        updates.insert(updates.end(), out.begin(), out.end());
    }
    for (const Term& b : c.blocks) {
        std::vector<Term> out;
        list_to_vector(mark_limit_checks(b), out);
        steppers.insert(steppers.end(), out.begin(), out.end());
    }
    steppers.insert(steppers.end(), updates.begin(), updates.end());
    c.steppers = Term::list(steppers);
    return c;
}

// check_functions with a front end that takes its two progress keys; the
// error it raises, "" when none.
std::string checked(const Classified& c, int64_t phases, std::vector<std::string>* sent = nullptr) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    const std::string error =
        error_of([&] { check_functions(Term::list(c.blocks), Term::integer(phases), c.steppers); });
    if (sent) *sent = fe.commands();
    return error;
}

std::string steps_of(const std::vector<Term>& blocks) {
    std::string out;
    for (const Term& b : blocks) out += (out.empty() ? "" : " ") + shown(b.arg(0)) + "=" + shown(info(b, 2));
    return out;
}

// Field 3 of a block's info is where the phase ordering records the phase it placed the block in.
// The check may give steps but must leave this field unbound in every block, since a bound one
// marks a block as already ordered.
bool no_slot_set(const std::vector<Term>& blocks) {
    for (const Term& b : blocks)
        if (!info(b, 3).is_var()) return false;
    return true;
}

TEST_F(LoopChecks, UnplacedSteppersAndWhatTheyNeedComeAfterThePhasesTheRestAtTheLastPhase) {
    // Two phases.  Blocks that wait for time in phase 3 cannot be placed by
    // the phase sorting; p and q can.
    const Classified c = classified(
        "[make(u,[time,d,p],[],3,[assign(u,u+stage_incr(r,3,x,0,0,0))]),"
        "make(d,[time,g],[],3,[assign(d,1)]),"
        "make(g,[time],[],3,[assign(g,2)]),"
        "make(e,[time],[],3,[assign(e,2)]),"
        "make(checked(c),[time,f],[],3,[assign(c,0)]),"
        "make(f,[time],[],3,[assign(f,0)]),"
        "make(p,[],[],1,[assign(p,0)]),"
        "make(q,[time],[],1,[assign(q,0)])]",
        3);
    std::vector<std::string> sent;
    EXPECT_EQ(checked(c, 2, &sent), "");
    // The last phase is 2. The steppers u and checked(c) are unplaced and take 2 + 1 = 3, and so
    // do d, g and f, which they need directly or through d. No stepper needs e, so it gets 2. p
    // and q keep the steps found by the phase sorting.
    EXPECT_EQ(steps_of(c.blocks), "u=3 d=3 g=3 e=2 checked(c)=3 f=3 p=-2 q=1");
    ASSERT_EQ(sent.size(), 2u);
    // Position 0 means the command starts with this text; what follows it is left open.
    EXPECT_EQ(sent[0].rfind("FillProgressBox pl_sort {} ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1].rfind("FillProgressBox pl_loop {} ", 0), 0u) << sent[1];
    EXPECT_TRUE(no_slot_set(c.blocks));
}

struct LoopCase {
    const char* name;
    const char* raw;
    // The expected error text; "" means the check accepts the blocks.
    const char* error;
};

// m runs in an array loop; loop/1 stands for that loop's entry.
TEST_F(LoopChecks, ALoopThatLeavesTheLoopOfItsLaterBlockAndComesBackIsRefused) {
    // condition_outside_loop names the looping block, its later dependency and the block outside
    // the loop through which the way leads back; mixed_phase_loop names two blocks and their
    // steps. In the second case m waits for later(b), b needs f, and f has no loop and needs m, so
    // the circle m, b, f, m leaves the loop at f. With no such circle, or with an update on it,
    // nothing is raised.
    const LoopCase cases[] = {
        {"b outside the loop needs m",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[m],[],1,[assign(b,1)])]",
         "condition_outside_loop(m,b,b)"},
        {"b in the loop needs f outside, which needs m",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[f],[set(I,loop(3,int))],1,[assign(b,1)]),make(f,[m],[],1,[assign(f,1)])]",
         "condition_outside_loop(m,b,f)"},
        {"b in all of m's loops at another step",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[time,m],[set(J,loop(2,int)),set(I,loop(3,int))],2,[assign(b,1)])]",
         "mixed_phase_loop(m,b,1,2)"},
        {"b at another step without actions is passed, f outside is not",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[time,f],[set(I,loop(3,int))],2,[]),make(f,[m],[],1,[assign(f,1)])]",
         "condition_outside_loop(m,b,f)"},
        {"b in m's loop at m's step, nothing outside",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[m],[set(I,loop(3,int))],1,[assign(b,1)])]",
         ""},
        {"the way back runs through an update",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[u],[],1,[assign(b,1)]),"
         "make(u,[m],[],1,[assign(u,u)])]",
         ""},
        {"m is an update",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,m+stage_incr(r,1,b,0,0,0))]),"
         "make(b,[m],[],1,[assign(b,1)])]",
         ""},
        {"no later dependency",
         "[make(m,[b],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[m],[],1,[assign(b,1)])]", ""},
        {"b outside does not lead back",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[f],[],1,[assign(b,1)]),"
         "make(f,[],[],1,[assign(f,1)])]",
         ""},
        {"of two loops the first in block order",
         "[make(n,[later(c)],[set(J,loop(2,int))],1,[assign(n,1)]),make(c,[n],[],1,[assign(c,1)]),"
         "make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),make(b,[m],[],1,[assign(b,1)])]",
         "condition_outside_loop(n,c,c)"},
        {"of two later dependencies the first",
         "[make(m,[later(a),later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(a,[time,m],[set(I,loop(3,int))],2,[assign(a,1)]),make(b,[m],[],1,[assign(b,1)])]",
         "mixed_phase_loop(m,a,1,2)"},
        {"of two candidates the first found",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[f,g],[set(I,loop(3,int))],1,[assign(b,1)]),make(f,[m],[],1,[assign(f,1)]),"
         "make(g,[m],[],1,[assign(g,1)])]",
         "condition_outside_loop(m,b,f)"},
        {"a candidate that does not lead back, then one that does",
         "[make(m,[later(b)],[set(I,loop(3,int))],1,[assign(m,1)]),"
         "make(b,[f,g],[set(I,loop(3,int))],1,[assign(b,1)]),make(f,[],[],1,[assign(f,1)]),"
         "make(g,[m],[],1,[assign(g,1)])]",
         "condition_outside_loop(m,b,g)"},
    };
    for (const auto& c : cases) {
        // Parsed anew for each case, so no binding carries over. The free phase 4 is one above the
        // 3 phases given to the check.
        const Classified blocks = classified(c.raw, 4);
        EXPECT_EQ(checked(blocks, 3), c.error) << c.name;
        EXPECT_TRUE(no_slot_set(blocks.blocks)) << c.name;
    }
}

// Each call has one bad argument: an unset block list, a phase count that is no integer, a list
// element that is no block. The command list must stay empty, so the arguments have to be checked
// before the first progress command.
TEST_F(LoopChecks, BadArgumentsAreReportedBeforeAnythingIsSent) {
    ScriptedFrontEnd fe;
    EXPECT_EQ(error_of([] { check_functions(Term::var(), Term::integer(1), term("[]")); }),
              "error(instantiation_error,A)");
    EXPECT_EQ(error_of([] { check_functions(term("[]"), term("one"), term("[]")); }),
              "error(type_error(integer,one),A)");
    EXPECT_EQ(error_of([] { check_functions(term("[x]"), Term::integer(1), term("[]")); }),
              "error(type_error(converted_block,x),A)");
    EXPECT_TRUE(fe.commands().empty());
}

}  // namespace
}  // namespace eng::testing
