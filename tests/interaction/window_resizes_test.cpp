// The window goals' own arithmetic in process: the bound of the boxes an
// export draws, and the days in a time unit handed to the front end, over
// the small units library of the equation tests with a seven-day week
// added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/units_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/window_resizes.h"
#include "terms/trail.h"

namespace eng::testing {
namespace {

class WindowGoals : public UnitsTest {};

TEST_F(WindowGoals, BoundAllBoxesWidensEveryBoxByTenAndKeepsTheNumbersKind) {
    const struct {
        const char* boxes;
        const char* bound;  // "fails" when it fails
    } cases[] = {
        {"[[0, 0, 10, 10]]", "[-10,-10,20,20]"},
        {"[[0, 0, 10, 10], [100, 100, 110, 110]]", "[-10,-10,120,120]"},
        {"[[100, 100, 110, 110], [0, 0, 10, 10]]", "[-10,-10,120,120]"},
        {"[[0, 50, 10, 60], [20, 0, 30, 10]]", "[-10,-10,40,70]"},
        {"[[0.5, 0, 10, 10]]", "[-9.5,-10,20,20]"},
        {"[]", "fails"},
        {"[[0, 0, 10]]", "fails"},
        {"[[a, 0, 10, 10]]", "fails"},
        {"nolist", "fails"},
    };
    for (const auto& c : cases) {
        const Term bound = term("_");
        TrailScope undo;
        EXPECT_EQ(bound_all_boxes(term(c.boxes), bound) ? text(bound) : "fails", c.bound) << c.boxes;
    }
}

TEST_F(WindowGoals, DaysInAUnitAreOneARatioOrZeroAndTheGoalAlwaysSucceeds) {
    add_fact("unit_definition(week, 7*day)");
    const struct {
        const char* unit;
        const char* sent;
    } cases[] = {
        {"day", "1"},
        {"week", " 7.0"},  // a float word starts with a blank, as the writer gives it
        {"s", " 1.1574074074074e-05"},
        {"m", "0"},
        {"nonsense", "0"},
        {"((", "0"},
    };
    for (const auto& c : cases) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
        EXPECT_TRUE(tk_in_days(Term::atom(c.unit))) << c.unit;
        const std::vector<std::string> sent = fe.commands();
        ASSERT_FALSE(sent.empty()) << c.unit;
        EXPECT_EQ(sent.back(), std::string("AttackGlobalVariable fromProlog {} ") + c.sent) << c.unit;
    }
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
    EXPECT_TRUE(tk_in_days(term("f(x)")));
    EXPECT_EQ(fe.commands(), std::vector<std::string>{"AttackGlobalVariable fromProlog {} 0"});
}

}  // namespace
}  // namespace eng::testing
