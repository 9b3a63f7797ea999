#include <gtest/gtest.h>

#include <string>

#include "equations/name_substitution.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::term;

Codes codes(std::string_view text) {
    Codes out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// The text with each marker shown as '#'.
std::string shown(const Codes& c) {
    std::string out;
    for (int code : c) out += code == elided_name ? '#' : static_cast<char>(code);
    return out;
}

class NameSubstitutionTest : public testing::TermsTest {};

TEST_F(NameSubstitutionTest, ElideMarksOnlyWholeNames) {
    const struct {
        const char* old_name;
        const char* text;
        const char* marked;
    } cases[] = {
        // x1, ax, _x and x_ are other names; 2x is the number 2 and the name x.
        {"x", "x+x1+ax+2x+_x+x_+x", "#+x1+ax+2#+_x+x_+#"},
        // After a name and digits the occurrence continues that name.
        {"x", "a2x+(x)", "a2x+(#)"},
        // Matching is exact, code by code.
        {"B", "b+B", "b+#"},
        {"rate", "rates*rate", "rates*#"},
        // Latin-1 letters continue names; other codes do not.
        {"x", "\xe9x+x\xe9+x\xb7", "\xe9x+x\xe9+#\xb7"},
        // Several words or other characters: only the codes around count.
        {"a b", "a b+xa b+a bc+(a b)", "#+xa b+a bc+(#)"},
        {"x", "", ""},
        {"y", "x+z", "x+z"},
        // Each new search starts again from the front: the occurrence that
        // a marker now follows becomes a whole name too.
        {"1", "11", "##"},
        {"", "x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(elide(codes(c.old_name), codes(c.text))), c.marked) << c.old_name << " in " << c.text;
}

TEST_F(NameSubstitutionTest, InflateFillsEveryMarker) {
    Codes marked = codes("#*#+y");
    for (int& code : marked)
        if (code == '#') code = elided_name;
    EXPECT_EQ(shown(inflate(codes("xx"), marked)), "xx*xx+y");
    EXPECT_EQ(shown(inflate(codes(""), marked)), "*+y");
}

TEST_F(NameSubstitutionTest, StartsNameLooksBackPastDigitsToANameStarter) {
    const struct {
        const char* before;
        bool starts;
    } cases[] = {
        {"a", true}, {"2*_", true}, {"ab12", true}, {"\xc0", true}, {"2", false},
        {"", false}, {"a+", false}, {"12", false}, {"a.", false},
    };
    for (const auto& c : cases) {
        const Codes before = codes(c.before);
        EXPECT_EQ(starts_name(before), c.starts) << c.before;
    }
    EXPECT_FALSE(starts_name(Codes{'a', elided_name}));
}

TEST_F(NameSubstitutionTest, UpdateSubstringsAppliesThePairsInTurn) {
    const struct {
        const char* old_uses;
        const char* new_uses;
        const char* text;
        const char* updated;
    } cases[] = {
        {"[use(r, l, x, t)]", "[use(r, l, y, t)]", "x+x1+ax+2x+_x+x_+x", "y+x1+ax+2y+_x+x_+y"},
        // The new name holds the old one: no further growth.
        {"[use(r, l, x, t)]", "[use(r, l, xx, t)]", "x*x", "xx*xx"},
        // A name put in by one pair is matched by a later pair.
        {"[use(r, l, a, t), use(r, l, b, t)]", "[use(r, l, b, t), use(r, l, a, t)]", "a+b*ab", "a+a*ab"},
        // Names are written unquoted, a wrapper with them.
        {"[use(r, l, 'Old Rate', t)]", "[use(r, l, usr(k), t)]", "2*Old Rate", "2*usr(k)"},
        {"[use(r, l, x, t)]", "[use(r, l, x, t)]", "x+1", "x+1"},
        {"[]", "[]", "x+1", "x+1"},
        // The pairs stop at the shorter list's end or at an element that is
        // no use/4 term.
        {"[use(r, l, x, t), use(r, l, z, t)]", "[use(r, l, y, t)]", "x+z", "y+z"},
        {"[other(x), use(r, l, z, t)]", "[use(r, l, y, t), use(r, l, w, t)]", "x+z", "x+z"},
        {"[use(r, l, x, t)|T]", "[use(r, l, y, t)|U]", "x+z", "y+z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(update_substrings(codes(c.text), term(c.old_uses), term(c.new_uses))), c.updated)
            << c.old_uses << " " << c.text;
}

}  // namespace
}  // namespace eng
