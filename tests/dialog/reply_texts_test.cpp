// Dialog reply texts made into atoms and numbers.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "dialog/reply_texts.h"
#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// Runs parsed terms through strings_to_atoms and compares the printed result or error with a
// table. A double-quoted text is read here as a list of character codes, so a text and a list of
// texts differ only in their elements, and [] counts as an empty text.
class ReplyTexts : public TermsTest {};

TEST_F(ReplyTexts, StringsToAtomsConvertsTextsAndListsOfTextsAtEveryDepth) {
    const struct {
        const char* texts;
        const char* result;
    } cases[] = {
        // One text.
        {"\"abc\"", "abc"},
        {"\"{x y}\"", "'x y'"},
        {"[]", "''"},
        {"\"{}\"", "''"},
        {"\"{abc\"", "'{abc'"},
        {"\"abc}\"", "'abc}'"},
        {"\"{{a}}\"", "'{a}'"},  // one pair of braces only
        {"\"3\"", "3"},
        {"\"0.5\"", "0.5"},
        {"\"{12}\"", "12"},
        // Lists of texts, an empty text or list giving '' wherever it stands.
        {"[\"abc\", \"{x y}\", []]", "[abc,'x y','']"},
        {"[[], \"x\"]", "['',x]"},
        {"[[\"a\", \"1\"], [], [[\"b\"], []]]", "[[a,1],'',[[b],'']]"},
    };
    // Printing tells numbers from atoms: "3" must give the number 3, as an atom of that digit
    // would print in quotes.
    for (const auto& c : cases) EXPECT_EQ(text(strings_to_atoms(term(c.texts))), c.result) << c.texts;
}

TEST_F(ReplyTexts, StringsToAtomsRaisesForWhatIsNoText) {
    const struct {
        const char* texts;
        const char* error;
    } cases[] = {
        {"_", "error(instantiation_error,_)"},
        {"abc", "error(type_error(list,abc),_)"},
        {"[0'a|_]", "error(type_error(text,[97|_]),_)"},
        {"[\"a\"|b]", "error(type_error(list,[[97]|b]),_)"},
        {"[0'a, x]", "error(type_error(text,[97,x]),_)"},
    };
    for (const auto& c : cases) {
        const std::string error = raised([&] { strings_to_atoms(term(c.texts)); });
        // Generated variable names vary, so each is cut to _ before comparing. The pattern wants a
        // final digit and no lower-case letters, which leaves type_error whole.
        EXPECT_EQ(std::regex_replace(error, std::regex("_[0-9A-Z_]*[0-9]"), "_"), c.error) << c.texts;
    }
}

}  // namespace
}  // namespace eng::testing
