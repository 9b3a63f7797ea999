// The equation dialog's function list: one description per signature of
// the built-in table, sorted, then the library's, sent in one command.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog/function_list.h"
#include "equations/builtin_functions.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

// Enumerates the solutions of atomize_function and holds them against the raw table, against
// hand-written texts and against the command that pass_functions sends. The helper descriptions()
// gathers the texts in enumeration order, and that list is the reference for size, order and
// content. The tests of pass_functions construct a ScriptedFrontEnd before the call and read the
// commands it recorded afterwards.
class FunctionList : public TermsTest {};

std::vector<std::string> descriptions() {
    std::vector<std::string> all;
    const Term d = Term::var();
    // One variable serves the whole enumeration: each solution binds d, so its text is copied out
    // inside the callback, while the binding holds.
    atomize_function(d, [&] {
        all.push_back(d.deref().as_atom().text());
        // False turns the solution down and so asks for the next one; true would end the
        // collection after one text.
        return false;
    });
    return all;
}

std::size_t builtin_answers() {
    std::size_t n = 0;
    // Four fresh variables put no condition on a row, so each solution is counted. The comma
    // expression adds one and then yields false, which keeps the enumeration going.
    builtin(Term::var(), Term::var(), Term::var(), Term::var(), [&] { return ++n, false; });
    return n;
}

TEST_F(FunctionList, EachSignatureIsDescribedInTableOrder) {
    const std::vector<std::string> all = descriptions();
    ASSERT_EQ(all.size(), builtin_answers());
    // Must be fatal, since begin() + 3 below would run past the end of a shorter list.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3),
              (std::vector<std::string>{
                  "{Built-in {List handling}} internal sum (array_or_list_of_numerics) returns numeric",
                  "{Built-in {List handling}} internal product (array_or_list_of_numerics) returns numeric",
                  "{Built-in {List handling}} internal count (array_or_list_of_any) returns int",
              }));
    // A second enumeration sees the table as the first did: naming the type
    // variables leaves no binding behind.
    EXPECT_EQ(descriptions(), all);
}

TEST_F(FunctionList, TypeVariablesAreNamedResultFirstAndKeepTheirNameWhenRepeated) {
    const std::vector<std::string> all = descriptions();
    const char* expected[] = {
        "{Built-in {Arithmetic}} internal sqrt (1) returns 1",
        "{Built-in {Model properties}} internal at_phase (int, any) returns any",
        "{Built-in {Model properties}} internal first (a(type1)) returns boolean",
        // A name with several signatures: one description for each.
        "{Built-in {Arithmetic}} internal max (int, int) returns int",
        "{Built-in {Arithmetic}} internal max (real, real) returns real",
        // One type variable inside a(_) at two places: one name at both.
        "{Built-in {Model properties}} internal following (a(type1)) returns a(type1)",
        "{Built-in {Model properties}} internal preceding (a(type1)) returns a(type1)",
        "{Built-in {Model properties}} internal after (real, a(type1)) returns a(type1)",
        // The row's own type variable, once per value.
        "{Built-in {Model properties}} internal after (real, any) returns any",
        "{Built-in {Model properties}} internal after (real, boolean) returns boolean",
    };
    // Looks for presence only, so rows may move within the table; a missing description is printed
    // by name.
    for (const char* d : expected) EXPECT_NE(std::find(all.begin(), all.end(), d), all.end()) << d;
}

TEST_F(FunctionList, PassFunctionsSendsTheSortedBuiltInsThenTheLibraryAsGiven) {
    std::vector<std::string> sorted = descriptions();
    std::sort(sorted.begin(), sorted.end());
    // unique removes equal neighbours only, hence the sort before it.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::string builtins;
    // Each description becomes one braced list element with a space before it; substr(1) below
    // drops the first space, so that the list starts right after the opening brace.
    for (const std::string& d : sorted) builtins += " {" + d + "}";
    const std::string head = "AttackGlobalVariable equation (fnDefs) {";
    const struct {
        const char* library;
        std::string words;
    } cases[] = {
        {"[]", builtins.substr(1)},
        {"['{Lib {/f/b.pl}} procedure zeta (real) returns real', '{Lib {/f/a.pl}} macro alpha']",
         builtins.substr(1) + " {{Lib {/f/b.pl}} procedure zeta (real) returns real} {{Lib {/f/a.pl}} macro alpha}"},
    };
    // The library case names zeta before alpha, which shows that this part is not sorted.
    for (const auto& c : cases) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
        EXPECT_TRUE(pass_functions(term(c.library))) << c.library;
        EXPECT_EQ(fe.commands(), std::vector<std::string>{head + c.words + "}"}) << c.library;
    }
}

TEST_F(FunctionList, PassFunctionsSendsNothingForALibraryListThatIsNoList) {
    ScriptedFrontEnd fe;
    // A list with an open tail is refused just like a plain atom, before any command goes out.
    EXPECT_FALSE(pass_functions(term("[a|_]")));
    EXPECT_FALSE(pass_functions(term("a")));
    EXPECT_TRUE(fe.commands().empty());
}

}  // namespace
}  // namespace eng::testing
