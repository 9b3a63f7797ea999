// Positions of storage names among the names in use, remembered between
// calls while the list they were found in stays as it was.
#include <gtest/gtest.h>

#include "expressions/name_positions.h"
#include "helpers/scripted_front_end.h"
#include "path_goals.h"

namespace eng::testing {
namespace {

TEST(NamePositions, AnOpenListTakesAMissingNameAtItsEnd) {
    const Term names = Term::var();
    EXPECT_EQ(name_position(names, T("a")), 1);
    EXPECT_EQ(name_position(names, T("b")), 2);
    EXPECT_EQ(name_position(names, T("a")), 1);
    EXPECT_EQ(name_position(names, T("b")), 2);
    EXPECT_EQ(shown(names), "[a,b|A]");
    EXPECT_EQ(name_position(T("[p, q, r]"), T("r")), 3);
    EXPECT_EQ(name_position(T("[p, q, r]"), T("s")), std::nullopt);
    EXPECT_EQ(name_position(T("[f(x), q | _]"), T("q")), 2);
}

TEST(NamePositions, AnUndoneAdditionIsForgotten) {
    const Term names = Term::var();
    EXPECT_EQ(name_position(names, T("a")), 1);
    {
        TrailScope undo;
        EXPECT_EQ(name_position(names, T("b")), 2);
        EXPECT_EQ(name_position(names, T("c")), 3);
    }
    EXPECT_EQ(shown(names), "[a|A]");
    EXPECT_EQ(name_position(names, T("c")), 2);
    EXPECT_EQ(name_position(names, T("b")), 3);
    EXPECT_EQ(shown(names), "[a,c,b|A]");
    const Term other = T("[b, a | _]");
    EXPECT_EQ(name_position(other, T("a")), 2);
    EXPECT_EQ(name_position(names, T("a")), 1);
}

}  // namespace
}  // namespace eng::testing
