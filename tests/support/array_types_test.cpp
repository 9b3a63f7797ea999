#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"
#include "support/array_types.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

class SoloListDepthTest : public testing::TermsTest {};

// Each bracket layer around a name is an array layer, each brace layer a
// list layer; the name's own type stays open.
TEST_F(SoloListDepthTest, NamesInOneElementBracketsGiveTheirLayers) {
    const struct {
        const char* term;
        const char* type;  // "" when it fails
    } cases[] = {
        {"x", "_"},
        {"'Rate'", "_"},
        {"[x]", "array(_,_)"},
        {"{x}", "list(_)"},
        {"[{[x]}]", "array(list(array(_,_)),_)"},
        {"''", ""},
        {"'\"quoted'", ""},
        {"[x, y]", ""},
        {"[3]", ""},
        {"{f(x)}", ""},
        {"X", ""},
        {"2.5", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Term> type = get_solo_list_depth(term(c.term));
        if (*c.type == '\0') {
            EXPECT_FALSE(type) << c.term;
            continue;
        }
        ASSERT_TRUE(type) << c.term;
        std::string shown = text(*type);
        // Variables print with their numbers.
        std::string plain;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            plain += shown[i];
            if (shown[i] == '_')
                while (i + 1 < shown.size() && (std::isalnum(static_cast<unsigned char>(shown[i + 1])) != 0)) ++i;
        }
        EXPECT_EQ(plain, c.type) << c.term;
    }
}

}  // namespace
}  // namespace eng
