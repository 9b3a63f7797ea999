// Stored table values written back as the table page's data text, and the
// command word they become.
#include "dialog/table_text.h"

#include "helpers/parsed_terms.h"
#include "text/command_words.h"

namespace eng::testing {
namespace {

using TableTextTest = TermsTest;

TEST_F(TableTextTest, StoredValuesBecomeNestedWordLists) {
    struct Case {
        const char* data;
        const char* labels;
        const char* expected;
    };
    const Case cases[] = {
        {"[[0, 0, 7], [5, 6, 0]]", "[[], [], []]", "br([1,br([1,0,2,0,3,7]),2,br([1,5,2,6,3,0])])"},
        {"[10, 0, 30]", "[[], []]", "br([1,10,2,0,3,30])"},
        {"[10, 2.5]", "[[], []]", "br([1,10,2,2.5])"},
        {"5", "[[]]", "5"},
        {"0", "[[]]", "0"},
        {"[]", "[[]]", "[]"},
        // Value labels: an enumeration's name at 0, its members after it;
        // an absent entry (0) stays 0.
        {"[1, 0, 2]", "[[], [colour, red, green]]", "br([1,'{\"red\"}',2,0,3,'{\"green\"}'])"},
        // Index labels at the outer level.
        {"[[3], [4]]", "[[grade, low, high], [], []]", "br(['{\"low\"}',br([1,3]),'{\"high\"}',br([1,4])])"},
        // Data deeper than its labels is written with plain numbers.
        {"[[3]]", "[[]]", "br([1,br([1,3])])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(reverse_engineer(term(c.data), term(c.labels), 1)), c.expected) << c.data;
}

TEST_F(TableTextTest, NumbersWithoutALabelStayNumbers) {
    struct Case {
        const char* number;
        const char* labels;
        const char* expected;
    };
    const Case cases[] = {
        {"2", "[]", "2"},
        {"1", "[colour, red]", "'{\"red\"}'"},
        {"0", "[colour, red]", "'{\"colour\"}'"},
        {"2", "[colour, red]", "2"},
        {"2.5", "[colour, red]", "2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(make_e_t(term(c.number), term(c.labels))), c.expected) << c.number;
}

// The front end gets one braced word per level.
TEST_F(TableTextTest, TextIsTheWordTheFrontEndShows) {
    const Term t = reverse_engineer(term("[[0, 0, 3], [1, 2, 0]]"), term("[[], [], [colour, red, green, blue]]"), 1);
    EXPECT_EQ(decode_command(t), "{1 {1 0 2 0 3 {\"blue\"}} 2 {1 {\"red\"} 2 {\"green\"} 3 0}}");
}

}  // namespace
}  // namespace eng::testing
