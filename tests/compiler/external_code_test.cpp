// The numbered inputs and outputs of an external procedure and the
// rewritten output blocks.
#include "compiler/external_code.h"

#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// A text that is not a proper list is reported as a test failure here, but the helper still
// returns what it has collected.
std::vector<Term> blocks_of(const char* list) {
    std::vector<Term> out;
    EXPECT_TRUE(list_to_vector(term(list), out));
    return out;
}

// The number must end the name or be followed by an underscore: input2_x counts as 2, while
// input1x and input10 do not count as 1. Inputs come out by number and not by their place in the
// list, and the first block wins when two share a number. With input1, input2 and input4 the
// search ends at the missing 3. A compound target such as f(input2) does not count.
TEST(NumberedParams, TargetsAreTakenByNumberUntilTheFirstGap) {
    set_up_initial_state();
    const struct {
        const char* blocks;
        const char* inputs;
    } cases[] = {
        {"[make(input2_x,[],c,0,[]), make(output1,[],c,0,[]), make(input1,[],c,0,[])]", "[input1,input2_x]"},
        {"[make(input1,[],c,0,[]), make(input2,[],c,0,[]), make(input4,[],c,0,[])]", "[input1,input2]"},
        {"[make(input1x,[],c,0,[]), make(input10,[],c,0,[])]", "[]"},
        {"[make(input1_a,[],c,0,[]), make(input1_b,[],c,0,[]), make(f(input2),[],c,0,[])]", "[input1_a]"},
        {"[]", "[]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(Term::list(list_params_from("input", 1, blocks_of(c.blocks)))), c.inputs) << c.blocks;
}

// Each output block is split in two. The block under the old name keeps its context and step but
// waits for ext_done_for(s) and has no instructions; def_set(output1) takes over the prerequisites
// and the equation. The pairs follow the order of the names passed in, here output1 first although
// its block is listed last, and the other blocks come after them unchanged.
TEST(DelayedOutputs, EachOutputWaitsForTheCallAndItsEquationMakesItsDefault) {
    set_up_initial_state();
    const auto delayed = delay_params_out_made(
        term("[ext_done_for(s)]"), {Term::atom("output1"), Term::atom("output2")},
        blocks_of("[make(input1,[],[sm(s,a,b,k)],2,[i]), make(output2,[p2],[set(i,l),sm(s,a,b,k)],2,[o2]),"
                  " make(output1,[p1],[sm(s,a,b,k)],2,[o1])]"));
    ASSERT_TRUE(delayed);
    EXPECT_EQ(text(Term::list(delayed->blocks)),
              "[make(output1,[ext_done_for(s)],[sm(s,a,b,k)],2,[]),make(def_set(output1),[p1],[sm(s,a,b,k)],2,[o1]),"
              "make(output2,[ext_done_for(s)],[set(i,l),sm(s,a,b,k)],2,[]),"
              "make(def_set(output2),[p2],[set(i,l),sm(s,a,b,k)],2,[o2]),make(input1,[],[sm(s,a,b,k)],2,[i])]");
    EXPECT_EQ(text(Term::list(delayed->defaults)), "[def_set(output1),def_set(output2)]");
    // Inside the submodel's loop an output goes by pointer; an array output,
    // whose context begins with its own dimension, by name.
    EXPECT_EQ(text(Term::list(delayed->arguments)), "[ptr(output1),output2]");
}

// An empty list of names is a valid request and changes nothing, whereas a name without a block
// gives no result at all.
TEST(DelayedOutputs, NoOutputsLeaveTheBlocksAndAMissingOutputFails) {
    set_up_initial_state();
    const auto blocks = blocks_of("[make(input1,[],c,0,[i])]");
    const auto none = delay_params_out_made(term("[m]"), {}, blocks);
    ASSERT_TRUE(none);
    EXPECT_EQ(text(Term::list(none->blocks)), "[make(input1,[],c,0,[i])]");
    EXPECT_TRUE(none->defaults.empty() && none->arguments.empty());
    EXPECT_FALSE(delay_params_out_made(term("[m]"), {Term::atom("output1")}, blocks));
}

}  // namespace
}  // namespace eng::testing

namespace eng::testing {
namespace {

class ExternalStepTest : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
    // The name s reappears in ext_done_for(s), the 2 as the step of the call and cp as an argument
    // of the call. input1x is there as a block that must not be taken for a numbered input.
    ExternalLevel level() {
        return {Term::atom("s"), term("[sm(s,a,cp,k)]"), Term::integer(2), Term::atom("cp"),
                blocks_of("[h, 'b.h']"), blocks_of("[loop]"),
                blocks_of("[make(input1,[],[sm(s,a,cp,k)],2,[i1]), make(input1x,[],[sm(s,a,cp,k)],2,[]),"
                          " make(output1,[],[sm(s,a,cp,k)],2,[o1]), make(input2_x,[],[sm(s,a,cp,k)],2,[i2])]")};
    }
};

TEST_F(ExternalStepTest, TheCallWaitsForInputsAndDefaultsAndPassesOutputsByPointer) {
    const auto step = external_code_step(term("[include = none, include = 'a.h', procedure = run]"), level());
    ASSERT_TRUE(step);
    // The value none adds no file. The setting 'a.h' goes in front of the files the level already
    // has.
    EXPECT_EQ(text(Term::list(step->includes)), "['a.h',h,'b.h']");
    ASSERT_EQ(step->blocks.size(), 7u);  // loop, call, two for the output, three others
    EXPECT_EQ(text(step->blocks[0]), "loop");
    // The call lists both inputs and def_set(output1) as prerequisites, so the default is in place
    // before the external code runs. The output's context begins with the submodel loop, so it is
    // passed as ptr(output1).
    EXPECT_EQ(text(step->blocks[1]),
              "make(ext_done_for(s),[input1,input2_x,def_set(output1)],[sm(s,a,cp,k)],2,"
              "[call_ext_code(run,cp,[input1,input2_x,ptr(output1)])])");
    EXPECT_EQ(text(step->blocks[2]), "make(output1,[ext_done_for(s)],[sm(s,a,cp,k)],2,[])");
    // A file the level already names is not added again.
    EXPECT_EQ(text(Term::list(external_code_step(term("[include = h, procedure = run]"), level())->includes)),
              "[h,'b.h']");
}

// Without a file to include no call is made, even if a procedure is named. The result is then the
// one loop block followed by the level's four blocks as they were, five in all.
TEST_F(ExternalStepTest, WithoutAnIncludeTheListsAreJoinedAndWithoutAProcedureItFails) {
    for (const char* settings : {"[]", "[include = none, procedure = run]"}) {
        const auto step = external_code_step(term(settings), level());
        ASSERT_TRUE(step) << settings;
        EXPECT_EQ(text(Term::list(step->includes)), "[h,'b.h']");
        EXPECT_EQ(step->blocks.size(), 5u);
        EXPECT_EQ(text(step->blocks[1]), "make(input1,[],[sm(s,a,cp,k)],2,[i1])");
    }
    // Once a file is given a procedure is required, because there would be nothing to call.
    EXPECT_FALSE(external_code_step(term("[include = 'a.h']"), level()));
}

// x is in the first and the last list. Its earlier place is dropped, so it follows b and stands
// before c.
TEST(ChildIncludes, AFileNamedByTwoChildrenStandsOnceAtTheLaterPlace) {
    set_up_initial_state();
    EXPECT_EQ(text(Term::list(merge_child_includes({blocks_of("[a, x]"), blocks_of("[b]"), blocks_of("[x, c]")}))),
              "[a,b,x,c]");
    EXPECT_TRUE(merge_child_includes({{}, {}}).empty());
}

}  // namespace
}  // namespace eng::testing
