#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dialog/type_descriptions.h"
#include "helpers/parsed_terms.h"
#include "terms/trail.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

class TypeDescriptionsTest : public testing::TermsTest {};

TEST_F(TypeDescriptionsTest, SpellOutNamesUnboundTypesAndSoleArgumentsInTurn) {
    const struct {
        const char* types;
        int64_t first;
        const char* named;
    } cases[] = {
        {"[_, list(_)]", 1, "[type1,list(type2)]"},
        {"[_, n(_), real]", 5, "[type5,n(type6),real]"},
        // Only a sole argument is named, and only at the top of a type.
        {"[pair(_, _), list(list(_)), f(a)]", 1, "[pair(_,_),list(list(_)),f(a)]"},
        // A variable named once is bound wherever it appears.
        {"[X, list(X)]", 1, "[type1,list(type1)]"},
        {"[]", 1, "[]"},
    };
    for (const auto& c : cases) {
        TrailScope scope;
        const Term types = term(c.types);
        ASSERT_TRUE(spell_out(types, c.first)) << c.types;
        // Unbound variables written as _, whatever their numbers.
        const std::string shown = std::regex_replace(text(types), std::regex("_[0-9A-Z_]*[0-9]"), "_");
        EXPECT_EQ(shown, c.named) << c.types;
    }
    EXPECT_FALSE(spell_out(term("real"), 1));
    EXPECT_FALSE(spell_out(term("[real|_]"), 1));
}

TEST_F(TypeDescriptionsTest, MakeArgListWritesEachTypeJoinedByCommaBlank) {
    EXPECT_EQ(make_arg_list(term("[]")), "");
    EXPECT_EQ(make_arg_list(term("[real, list(type2), 'Big'+1]")), "real, list(type2), Big+1");
    EXPECT_EQ(make_arg_list(term("real")), std::nullopt);
}

}  // namespace
}  // namespace eng
