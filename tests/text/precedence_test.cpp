/*
 * Checks a search that finds the priority at which an operator binds by redeclaring the infix
 * operator tight in the shared table and probing. Asking for a priority therefore changes that
 * table, and each test calls set_up_initial_state first.
 */
#include <gtest/gtest.h>

#include "text/operators.h"
#include "text/precedence.h"

namespace eng {
namespace {

class Precedence : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

TEST_F(Precedence, FollowsTypeAndPriority) {
    operators().declare(1200, OpType::yfx, Atom("widest"));
    const struct {
        const char* op;
        int priority;
    } table[] = {
        {"=<", 700},          // xfx
        {"=", 701},           // the engine's comparisons are yfx
        {"-", 501},           // yfx
        {"is_connector", 500}, // xfy
        {":", 850},           // xfy
        {",", 1000},
        {":-", 1200},
        {"widest", 1200},     // yfx, but never above 1200
        {"foo", 1},           // no operator
        {"\\+", 1},           // a prefix operator only
    };
    for (const auto& c : table) EXPECT_EQ(get_precedence(Atom(c.op)), c.priority) << c.op;
}

TEST_F(Precedence, ProbeLeavesTightAtItsLastPriority) {
    // The probes halve the range from 0 to 1200, rounding down: 600 is too low, 900 is enough, and
    // so on until 699 fails and 700 holds.
    ASSERT_EQ(get_precedence(Atom("=<")), 700);
    // 600, 900, 750, 675, 712, 693, 702, 697, 699 and last 700.
    const auto tight = operators().infix(Atom("tight"));
    ASSERT_TRUE(tight);
    EXPECT_EQ(tight->priority, 700);
    EXPECT_EQ(tight->type, OpType::yfx);
}

TEST_F(Precedence, ProbeBracketsAboveWhatTheLeftSideAdmits) {
    // A yfx operator admits its own priority on the left, so = needs one more than its 700.
    EXPECT_FALSE(precedence_lower_than(Atom("="), 700));
    EXPECT_TRUE(precedence_lower_than(Atom("="), 701));
    EXPECT_FALSE(precedence_lower_than(Atom("=<"), 699));
    EXPECT_TRUE(precedence_lower_than(Atom("=<"), 700));
}

}  // namespace
}  // namespace eng
