// The tests the walk asks of subexpressions: random draws, values that
// change every step, values per element or per instance, the names an
// expression reads; and the search for a part that passes one.
#include <gtest/gtest.h>

#include "expressions/subexpression_tests.h"
#include "helpers/scripted_front_end.h"
#include "path_goals.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class SubexpressionTests : public ::testing::Test {
protected:
    // The draw rows in the table of cases rest on this fact, which declares draw as a sampling
    // name.
    void SetUp() override { facts().assertz(T("sample(draw)")); }
    // The pattern sample(_) removes the fact whatever its argument, so none is left in the fact
    // store for later tests.
    void TearDown() override { facts().retractall(T("sample(_)")); }
};

using TestFn = bool (*)(const Term&, const Term&, const Term&, const Term&);

// extra is the first argument of the test function: the intermediates for the two individuates
// tests, the permitted names for just_inputs, and an empty list for the others.
struct TestCase {
    const char* test;
    TestFn fn;
    const char* extra;
    const char* sub;
    bool passes;
};

TEST_F(SubexpressionTests, EachTestLooksAtTheTopNameOnly) {
    // The two records differ in their dimensions, [3] against []. That is why sum(a) individuates
    // elements and sum(b) does not.
    const char* inters = "[instance(internal, i(p, s, []), sum(a), s1, m-[3]), "
                         "instance(internal, i(p, s, []), sum(b), s2, m-[])]";
    // Rows come in pairs that mark a limit: rand(1, 2) passes but not inside sin, at_phase needs
    // two arguments, and index needs one. An unbound variable passes neither test it is tried on.
    const TestCase cases[] = {
        {"random", random, "[]", "rand", true},
        {"random", random, "[]", "rand(1, 2)", true},
        {"random", random, "[]", "use_rand(x)", true},
        {"random", random, "[]", "draw(3)", true},
        {"random", random, "[]", "_", false},
        {"random", random, "[]", "sin(rand(1, 2))", false},
        {"changeable", changeable, "[]", "time", true},
        {"changeable", changeable, "[]", "last(x)", true},
        {"changeable", changeable, "[]", "check_limit(a, b, c, d, e, f)", true},
        {"changeable", changeable, "[]", "draw", true},
        {"changeable", changeable, "[]", "sin(time)", false},
        {"changeable", changeable, "[]", "3", false},
        {"individuates_elements", individuates_elements, inters, "place_in(x)", true},
        {"individuates_elements", individuates_elements, inters, "sum(a)", true},
        {"individuates_elements", individuates_elements, inters, "sum(b)", false},
        {"individuates_elements", individuates_elements, inters, "rand(1, 2)", true},
        {"individuates_elements", individuates_elements, inters, "_", false},
        {"individuates_instances", individuates_instances, inters, "index(3)", true},
        {"individuates_instances", individuates_instances, inters, "channel_is(x)", true},
        {"individuates_instances", individuates_instances, inters, "at_phase(x, 2)", true},
        {"individuates_instances", individuates_instances, inters, "at_phase(x)", false},
        {"individuates_instances", individuates_instances, inters, "index", false},
        {"individuates_instances", individuates_instances, inters, "sum(a)", true},
        {"just_inputs", just_inputs, "[a, b]", "param(arr(this, b, []), m, [], _, [])", true},
        {"just_inputs", just_inputs, "[a, b]", "param(arr(this, c, []), m, [], _, [])", false},
        {"just_inputs", just_inputs, "[a, b]", "b", false},
    };
    for (const TestCase& c : cases) {
        // Both outputs are fresh for each row, so no binding carries over. A pass leaves
        // replacement unbound and sets again to 0, hence r(A,0); after a failure they are not
        // looked at.
        const Term again = Term::var(), replacement = Term::var();
        EXPECT_EQ(c.fn(T(c.extra), T(c.sub), replacement, again), c.passes) << c.test << " " << c.sub;
        if (c.passes) {
            EXPECT_EQ(shown(Term::compound("r", {replacement, again})), "r(A,0)") << c.test << " " << c.sub;
        }
    }
}

TEST_F(SubexpressionTests, JustInputsCollectsEveryNameReadOnceInOrderIntoAnOpenList) {
    const Term names = Term::var();
    const Term expr = T("param(arr(this, b, []), m, [], _, []) + param(arr(p, a, []), m, [], _, []) * "
                        "param(arr(this, b, []), m, [], _, [])");
    EXPECT_TRUE(contains_something(T("just_inputs"), expr, names));
    // b is read twice but listed once, at its first place, and a counts although its arr starts
    // with p instead of this. The open tail leaves room for further names.
    EXPECT_EQ(shown(names), "[b,a|A]");
}

TEST_F(SubexpressionTests, TheSearchFindsAnInnerPartButDoesNotEnterOneThatPasses) {
    // time sits two levels down, inside the sum inside sin, so the top-name test has to be tried
    // on the inner parts as well.
    EXPECT_TRUE(contains_something(T("changeable"), T("sin(1 + time)"), T("[]")));
    EXPECT_FALSE(contains_something(T("random"), T("sin(1 + time)"), T("[]")));
    const Term names = T("[a | T]");
    const Term placed = T("max(place_in(param(arr(this, c, []), m, [], _, [])), 1)");
    EXPECT_TRUE(contains_something(T("individuates_elements"), placed, T("[]")));
    EXPECT_FALSE(contains_something(T("just_inputs"), T("1 + 2"), names));
    // An expression that reads no names must leave the list as it was, with its tail still open.
    EXPECT_EQ(shown(names), "[a|A]");
}

TEST_F(SubexpressionTests, AnUnknownTestNameIsAnError) {
    // An unknown or unbound test name raises an error instead of returning false, which would look
    // the same as an expression with no matching part.
    EXPECT_THROW(contains_something(T("nonsense"), T("a"), T("[]")), EngineError);
    EXPECT_THROW(contains_something(Term::var(), T("a"), T("[]")), EngineError);
}

}  // namespace
}  // namespace eng::testing
