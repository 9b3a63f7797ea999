// The arguments of a call: walked in call order, their contexts combined
// from the last back, their prerequisites collected last argument first.
#include <gtest/gtest.h>

#include "compile_goals.h"
#include "expressions/argument_walk.h"

namespace eng::testing {
namespace {

// Runs make_subexps on argument lists written as text and compares its outputs, printed as one
// string, with the expected terms. The text is parsed into a goal, the walk binds the output
// variables, and these are printed in the order units, intermediates, context, makes, extras,
// values. Failure and a raised EngineError become strings too, so one string comparison serves for
// all three outcomes.
class ArgumentWalkTest : public CompileTest {
protected:
    // make_subexps over Args for $y at the top level, starting from
    // Context0: Units, IntermediatesOut, Context, Makes, Extras, Values.
    std::string walked(const std::string& args, const std::string& context0 = "[]",
                       const std::string& specs = "_") const {
        const Term a = term(with_ids("a(" + args + ", " + context0 + ", " + specs + ")"));
        const Term units = V(), inst_out = V(), context = V(), makes = V(), extras = V(), values = V();
        const ArgumentWalk walk{a.arg(0), id("y"), term("[y]"), term("[]"), V(),    term("[i]"), term("[]"), I(1), V(),
                                units,    inst_out, a.arg(2),  a.arg(1),    context, makes,       extras,      values};
        try {
            if (!make_subexps(walk)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        // Printing the outputs inside a single r(...) letters their variables together, so a loop
        // variable shared by the context and the values shows the same letter. The substr cuts the
        // leading "r(" and the closing bracket.
        const std::string out = shown(F("r", {units, inst_out, context, makes, extras, values}));
        return out.substr(2, out.size() - 3);
    }
};

TEST_F(ArgumentWalkTest, NoArgumentsGiveTheStartingContextAndEmptyLists) {
    EXPECT_EQ(walked("[]", "[set(I, loop(2, int))]"), "[],[i],[set(A,loop(2,int))],[],[],[]");
}

TEST_F(ArgumentWalkTest, ArgumentsOverTheSameLoopShareIt) {
    EXPECT_EQ(walked("[param(arr(this, a, [I]), m, [set(I, loop(5, int))], _, []), "
                     "param(arr(this, b, [J]), s, [set(J, loop(5, int))], _, [])]"),
              "[m,s],[i],[set(A,loop(5,int))],[],[made_at(b,[set(A,loop(5,int))]),made_at(a,[set(A,loop(5,int))])],"
              "[arr(this,a,[A]),arr(this,b,[A])]");
}

TEST_F(ArgumentWalkTest, ContextsThatDoNotCombineNameTheArgumentsFromTheFailingOneOn) {
    EXPECT_EQ(walked("[param(arr(this, a, [I]), m, [set(I, loop(5, int))], _, []), "
                     "param(arr(this, b, [J]), m, [set(J, loop(3, int))], _, [])]"),
              "raises cannot_combine_argument_dimensions([param(arr(this,a,[A]),m,[set(A,loop(5,int))],B,[]),"
              "param(arr(this,b,[C]),m,[set(C,loop(3,int))],D,[])])");
    // c goes in first and b clashes with it, so the leading 1 is not named.
    EXPECT_EQ(walked("[1, param(arr(this, b, [J]), m, [set(J, loop(5, int))], _, []), "
                     "param(arr(this, c, [K]), m, [set(K, loop(3, int))], _, [])]"),
              "raises cannot_combine_argument_dimensions([param(arr(this,b,[A]),m,[set(A,loop(5,int))],B,[]),"
              "param(arr(this,c,[C]),m,[set(C,loop(3,int))],D,[])])");
    // The clash here is with the starting context, which the error does not list.
    EXPECT_EQ(walked("[param(arr(this, a, [I]), m, [set(I, loop(5, int))], _, [])]", "[set(K, loop(3, int))]"),
              "raises cannot_combine_argument_dimensions([param(arr(this,a,[A]),m,[set(A,loop(5,int))],B,[])])");
}

TEST_F(ArgumentWalkTest, PrerequisitesComeLastArgumentFirst) {
    EXPECT_EQ(walked("[param(arr(this, a, []), m, [], _, []), param(arr(this, b, []), m, [], _, []), "
                     "param(arr(this, c, []), m, [], _, [])]"),
              "[m,m,m],[i],[],[],[made_at(c,[]),made_at(b,[]),made_at(a,[])],"
              "[arr(this,a,[]),arr(this,b,[]),arr(this,c,[])]");
}

TEST_F(ArgumentWalkTest, ListsOfAnotherLengthOrAFailedArgumentFail) {
    // One spec for two arguments and a list with an open tail both fail quietly, while an error
    // raised inside an argument's own walk passes through unchanged.
    EXPECT_EQ(walked("[1, 2]", "[]", "[_]"), "fails");
    EXPECT_EQ(walked("[1 | _]"), "fails");
    EXPECT_EQ(walked("[1, sin(foo)]"), "raises no_such_function(foo,foo)");
}

}  // namespace
}  // namespace eng::testing
