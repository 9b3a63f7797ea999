// Storage names of intermediates: the first free name from the stem, added
// at the open end of the level's names, also when the list was read before
// and an undo has since taken names off it.
#include <gtest/gtest.h>

#include "expressions/storage_names.h"
#include "model/model_test_support.h"
#include "path_goals.h"
#include "terms/trail.h"

namespace eng::testing {
namespace {

TEST(StorageNames, TheFirstFreeNameIsAddedAtTheOpenEnd) {
    const Parsed p = parse("r([y, y_sum, y_sum_0 | T], [a | U], [b])");
    const Term n1 = V(), n2 = V(), n3 = V();
    ASSERT_TRUE(storage_name(A("y_sum"), p.term.arg(0), n1));
    ASSERT_TRUE(storage_name(A("y_sum"), p.term.arg(0), n2));
    ASSERT_TRUE(storage_name(A("y-last"), p.term.arg(1), n3));
    EXPECT_EQ(shown(F("r", {n1, n2, n3, p.term.arg(0), p.term.arg(1)})),
              "r(y_sum_1,y_sum_2,y_last,[y,y_sum,y_sum_0,y_sum_1,y_sum_2|A],[a,y_last|B])");
    EXPECT_FALSE(storage_name(A("b"), p.term.arg(2), V()));
}

TEST(StorageNames, NamesAnUndoTookOffAreFreeAgain) {
    const Term names = V();
    const Term first = V();
    ASSERT_TRUE(storage_name(A("x"), names, first));
    {
        TrailScope attempt;
        ASSERT_TRUE(storage_name(A("x"), names, V()));
        ASSERT_TRUE(storage_name(A("x"), names, V()));
    }
    const Term again = V();
    ASSERT_TRUE(storage_name(A("x"), names, again));
    EXPECT_EQ(shown(F("r", {first, again, names})), "r(x,x_0,[x,x_0|A])");
}

TEST(StorageNames, AListHoldingOtherThanNamesIsLeftToTheGeneralRule) {
    const Parsed p = parse("r([1, X | T])");
    EXPECT_THROW(storage_name(A("x"), p.term.arg(0), V()), EngineError);
}

}  // namespace
}  // namespace eng::testing
