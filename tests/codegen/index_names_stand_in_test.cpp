// The stand-in for the naming of index meanings: the name text and the
// index type of a dimension record.
#include "codegen/index_names_stand_in.h"

#include "codegen/target_language.h"
#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

class IndexNamesStandIn : public TermsTest {};

TEST_F(IndexNamesStandIn, ADimensionRecordGivesItsNameAndIndexType) {
    const auto named = index_names_and_sizes(term("ind_spec('\"Wet\"', 2, colour(x), none)"));
    ASSERT_TRUE(named);
    EXPECT_EQ(plain_text(named->first), "Dimension 2 of \"Wet\" (colour(x))");
    EXPECT_EQ(text(named->second), "colour(x)");
    EXPECT_FALSE(index_names_and_sizes(term("ind_spec(a, two, 5, none)")));
    EXPECT_FALSE(index_names_and_sizes(term("spec(a, 1, 5, none)")));
}

}  // namespace
}  // namespace eng::testing
