/*
 * Checks the stored macro facts directly, through macro_expansion, reset_macros and
 * is_macro_head_name. macro_expansion passes its answers to a callback: false asks for the next
 * one, true accepts the current one and leaves its bindings in place. All tests work on the one
 * fact store, so each resets the macros before it looks at them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/macro_table.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

std::vector<std::string> macros() {
    std::vector<std::string> out;
    const Term category = Term::var(), definition = Term::var();
    // The text is taken inside the callback, while both variables are bound to the current fact.
    macro_expansion(category, definition, [&] {
        out.push_back(text(category) + " " + text(definition));
        return false;
    });
    return out;
}

class MacroTableTest : public testing::TermsTest {};

// The reset leaves exactly the two built-in macros, whatever was there.
TEST_F(MacroTableTest, ResetLeavesOnlyTheTwoBuiltInMacrosInOrder) {
    // The extra fact shows that the reset clears old macros, and the second reset that it does not
    // add the built-in ones twice.
    facts().assertz(term("macro_expansion('Local', (twice(X) --> 2*X))"));
    reset_macros();
    reset_macros();
    const std::vector<std::string> all = macros();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].substr(0, 11), "'Built-in' ");
    EXPECT_NE(all[0].find(" then "), std::string::npos);
    EXPECT_NE(all[0].find(" else "), std::string::npos);
    EXPECT_NE(all[1].find(" elseif "), std::string::npos);
}

// Head and body share their variables, so matching a reading binds the
// choice it expands to.
TEST_F(MacroTableTest, BuiltInMacrosTurnConditionalsIntoChoices) {
    reset_macros();
    const struct {
        const char* reading;
        const char* expansion;
    } cases[] = {
        {"if(then(c, else(a, b)))", "choose(c,a,b)"},
        {"if(then(c1, elseif(a, then(c2, else(b, d)))))", "choose(c1,a,if(then(c2,else(b,d))))"},
    };
    for (const auto& c : cases) {
        const Term body = Term::var();
        // Accepting the first match keeps body bound for the check below. For elseif the rest
        // becomes a new if term, which is not expanded further here.
        EXPECT_TRUE(macro_expansion(Term::atom("Built-in"), Term::compound("-->", {term(c.reading), body}),
                                    [] { return true; }))
            << c.reading;
        EXPECT_EQ(debug_text(body), c.expansion);
    }
}

TEST_F(MacroTableTest, HeadNamesAreKnownByNameOnly) {
    reset_macros();
    EXPECT_TRUE(is_macro_head_name(Atom("if")));
    EXPECT_FALSE(is_macro_head_name(Atom("choose")));
    // The category does not matter, and a head without arguments counts as well as one with them.
    facts().assertz(term("macro_expansion(in(sub), (k --> 3))"));
    facts().assertz(term("macro_expansion('Local', (twice(X) --> 2*X))"));
    EXPECT_TRUE(is_macro_head_name(Atom("k")));
    EXPECT_TRUE(is_macro_head_name(Atom("twice")));
    reset_macros();
    EXPECT_FALSE(is_macro_head_name(Atom("twice")));
}

}  // namespace
}  // namespace eng
