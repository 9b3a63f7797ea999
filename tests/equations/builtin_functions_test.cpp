/*
 * Checks the table of built-in functions by running queries through builtin and comparing the
 * answers, as text, with a copy of the table written out here. The answers helper collects what a
 * query gives, and expected_answers expands the copy into the same form, so order, categories and
 * signatures are compared together. Further tests bind the category, the name or the types to see
 * which rows remain. The last one binds variables inside an answer to show that the table itself
 * stays unchanged.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "equations/builtin_functions.h"
#include "signature_texts.h"
#include "terms/unify.h"

namespace eng {
namespace {

using testing::shown;
using testing::term;
using Strings = std::vector<std::string>;

// Every answer of a query, written Category: Name: Result <- Params.
Strings answers(const Term& category, const Term& name, const Term& result = Term::var(),
                const Term& params = Term::var()) {
    Strings out;
    // The same variables are bound anew for each answer, so the text has to be made inside the
    // callback.
    builtin(category, name, result, params, [&] {
        // Result and parameters are joined before the variables are lettered, so one that stands
        // in both gets the same letter, as in a(_A) <- [a(_A)].
        out.push_back(shown(category) + ": " + shown(name) + ": " +
                      testing::lettered(testing::text(result) + " <- " + testing::text(params)));
        // False asks for the next answer; true would end the query at the first.
        return false;
    });
    return out;
}

// The category stays open, so rows of this name are found in whichever category they stand.
Strings answers_named(const char* name) { return answers(Term::var(), Term::atom(name)); }

// The table in its order; a(_A) in a row's result and parameters is one
// enumeration.  Row 73 stands for five answers.
const char* const lists = "'List handling'";
// The quotes belong to the text: without them term() would read a capitalised word as a variable.
// Reading the atom's own text gives the words without quotes.
const char* const model = "'Model properties'";
const char* const arithmetic = "'Arithmetic'";
const char* const trigonometry = "'Trigonometry'";
// The fields hold text exactly as answers prints it, with the brackets around the parameters and
// no space after a comma.
struct Row {
    const char* category;
    const char* name;
    const char* result;
    const char* params;
};
// Order counts here, since the answers are compared position by position. A row added to the
// library's table needs its twin at the same place, and the totals of rows, names, answers and
// categories in the tests below change with it.
const Row table[] = {
    {lists, "sum", "numeric", "[array_or_list_of_numerics]"},
    {lists, "product", "numeric", "[array_or_list_of_numerics]"},
    {lists, "count", "int", "[array_or_list_of_any]"},
    {lists, "any", "boolean", "[array_or_list_of_boolean]"},
    {lists, "all", "boolean", "[array_or_list_of_boolean]"},
    {model, "index", "boolean", "[int_or_enum_type_const]"},
    {model, "channel_is", "boolean", "[channel]"},
    {model, "dt", "real", "[const_int_or_none]"},
    {model, "time", "real", "[const_int_or_none]"},
    {model, "at_phase", "any", "[any]"},
    {model, "at_phase", "any", "[int,any]"},
    {model, "default", "any", "[any]"},
    {model, "stop", "int", "[int]"},
    {model, "parent", "int", "[dummy_int]"},
    {model, "last", "any", "[any]"},
    {model, "in_preceding", "any", "[any]"},
    {model, "in_progenitor", "any", "[any]"},
    {model, "prev", "given_units", "[const_int]"},
    {model, "trigger_magnitude", "given_units", "[none]"},
    {model, "ready", "int", "[any]"},
    {model, "is_new_instance", "boolean", "[none]"},
    {lists, "makearray", "array_of_any", "[any,const_int]"},
    {lists, "place_in", "int", "[const_int]"},
    {lists, "tweakarray", "array_of_any", "[any,const_int,int]"},
    {lists, "statearray", "array_of_any", "[int,any,array_of_any]"},
    {lists, "element", "any", "[array_of_any,int]"},
    {lists, "flatten", "list_of_any", "[nested_list_of_any]"},
    {model, "size", "int", "[submodel_name]"},
    {model, "size", "int", "[submodel_name,const_int]"},
    {lists, "least", "numeric", "[array_or_list_of_numerics]"},
    {lists, "greatest", "numeric", "[array_or_list_of_numerics]"},
    {lists, "with_least", "any", "[array_or_list_of_numerics,array_or_list_of_any]"},
    {lists, "with_greatest", "any", "[array_or_list_of_numerics,array_or_list_of_any]"},
    {arithmetic, "sqrt", "1", "[1]"},
    {arithmetic, "log", "1", "[1]"},
    {arithmetic, "log10", "1", "[1]"},
    {arithmetic, "exp", "1", "[1]"},
    {arithmetic, "abs", "int", "[int]"},
    {arithmetic, "abs", "real", "[real]"},
    {arithmetic, "int", "int", "[1]"},
    {arithmetic, "round", "int", "[1]"},
    {arithmetic, "ceil", "int", "[1]"},
    {arithmetic, "floor", "int", "[1]"},
    {trigonometry, "sin", "1", "[1]"},
    {trigonometry, "cos", "1", "[1]"},
    {trigonometry, "tan", "1", "[1]"},
    {trigonometry, "sinh", "1", "[1]"},
    {trigonometry, "cosh", "1", "[1]"},
    {trigonometry, "tanh", "1", "[1]"},
    {trigonometry, "asin", "1", "[1]"},
    {trigonometry, "acos", "1", "[1]"},
    {trigonometry, "atan", "1", "[1]"},
    {trigonometry, "arctan", "1", "[1]"},
    {arithmetic, "pow", "1", "[1,1]"},
    {arithmetic, "fmod", "1", "[1,1]"},
    {trigonometry, "hypot", "real", "[real,real]"},
    {trigonometry, "atan2", "1", "[real,real]"},
    {arithmetic, "max", "int", "[int,int]"},
    {arithmetic, "max", "real", "[real,real]"},
    {arithmetic, "min", "int", "[int,int]"},
    {arithmetic, "min", "real", "[real,real]"},
    {model, "following", "a(_A)", "[a(_A)]"},
    {model, "following", "int", "[int]"},
    {model, "preceding", "a(_A)", "[a(_A)]"},
    {model, "preceding", "int", "[int]"},
    {model, "first", "boolean", "[a(_A)]"},
    {model, "first", "boolean", "[int]"},
    {model, "as_number", "int", "[boolean]"},
    {model, "as_number", "int", "[a(_A)]"},
    {model, "dies_of", "boolean", "[boolean]"},
    {model, "dies_of", "boolean", "[real]"},
    {model, "latency", "real", "[real]"},
    {model, "after", "T", "[real,T]"},
};

// The answers the table should give, the row with T once per value of T.
Strings expected_answers(const char* category = nullptr) {
    Strings out;
    for (const Row& row : table) {
        // A null category takes every row. The comparison goes through std::string because two
        // const char pointers would be compared by address.
        if (category && std::string(category) != row.category) continue;
        const std::string front = std::string(row.category) + ": " + row.name + ": ";
        // Only the row of after has T as its result; the others pass through as they are written.
        if (std::string(row.result) != "T") {
            out.push_back(front + row.result + " <- " + row.params);
            continue;
        }
        // The type replaces T in the result and in the second parameter alike, in the order in
        // which the answers must come: any first, real last.
        for (const char* t : {"any", "int", "boolean", "a(_A)", "real"})
            out.push_back(front + t + " <- [real," + t + "]");
    }
    return out;
}

TEST(BuiltinFunctionTable, AnswersEveryRowInTableOrder) {
    const Strings got = answers(Term::var(), Term::var());
    // 72 rows give one answer each and the row with T gives five, which makes 77.
    EXPECT_EQ(got.size(), 77u);
    EXPECT_EQ(got, expected_answers());
}

// The counts are taken from the copy above; they hold for the library's table because the test
// before this one finds the two equal.
TEST(BuiltinFunctionTable, HoldsSeventyThreeRowsUnderSixtyThreeNamesInFourCategories) {
    std::map<std::string, int> per_category;
    std::set<std::string> names;
    for (const Row& row : table) {
        ++per_category[row.category];
        // The set keeps a name once however many rows it has. Ten names, such as abs and size,
        // have two rows each, so 73 rows leave 63 names.
        names.insert(row.name);
    }
    EXPECT_EQ(std::size(table), 73u);
    EXPECT_EQ(names.size(), 63u);
    // The four counts add up to the 73 rows: 15, 30, 16 and 12.
    EXPECT_EQ(per_category, (std::map<std::string, int>{
                                {lists, 15}, {model, 30}, {arithmetic, 16}, {trigonometry, 12}}));
    // The categories are texts users see, exactly as written.
    std::set<std::string> categories;
    // This part asks the library itself and compares bare atom texts, so a changed capital or
    // space in a category shows up here.
    const Term category = Term::var();
    builtin(category, Term::var(), Term::var(), Term::var(), [&] {
        categories.insert(category.as_atom().text());
        return false;
    });
    EXPECT_EQ(categories, (std::set<std::string>{"List handling", "Model properties", "Arithmetic", "Trigonometry"}));
}

TEST(BuiltinFunctionTable, BoundCategoryGivesOnlyItsRowsInTableOrder) {
    for (const char* category : {lists, model, arithmetic, trigonometry})
        EXPECT_EQ(answers(term(category), Term::var()), expected_answers(category)) << category;
    // Categories match as whole atoms, so a different capital finds nothing, and neither does a
    // category without rows.
    EXPECT_TRUE(answers(Term::atom("list handling"), Term::var()).empty());
    EXPECT_TRUE(answers(Term::atom("Operators"), Term::var()).empty());
    // Category and name must both fit the same row: sin exists, but under Trigonometry.
    EXPECT_EQ(answers(term(arithmetic), Term::atom("sin")), Strings{});
}

TEST(BuiltinFunctionTable, RowsOfOneNameComeInTheOrderTheyAreTried) {
    // The row with T opens into five answers. A caller that stops at the first fit therefore meets
    // any before the narrower types.
    EXPECT_EQ(answers_named("after"),
              (Strings{"'Model properties': after: any <- [real,any]", "'Model properties': after: int <- [real,int]",
                       "'Model properties': after: boolean <- [real,boolean]",
                       "'Model properties': after: a(_A) <- [real,a(_A)]",
                       "'Model properties': after: real <- [real,real]"}));
    // The int row comes before the real one, so swapping them would change which signature is
    // tried first.
    EXPECT_EQ(answers_named("abs"),
              (Strings{"'Arithmetic': abs: int <- [int]", "'Arithmetic': abs: real <- [real]"}));
    EXPECT_EQ(answers_named("following"), (Strings{"'Model properties': following: a(_A) <- [a(_A)]",
                                                   "'Model properties': following: int <- [int]"}));
    // The two rows differ in the number of parameters, not in their types.
    EXPECT_EQ(answers_named("size"), (Strings{"'Model properties': size: int <- [submodel_name]",
                                              "'Model properties': size: int <- [submodel_name,const_int]"}));
    // The two spellings have a row each, and asking for one does not bring the other.
    EXPECT_EQ(answers_named("atan"), (Strings{"'Trigonometry': atan: 1 <- [1]"}));
    EXPECT_EQ(answers_named("arctan"), (Strings{"'Trigonometry': arctan: 1 <- [1]"}));
    // Names must match whole and in case: Sqrt does not find sqrt, and sum_of does not find sum.
    for (const char* none : {"if", "Sqrt", "choose", "==", "sum_of"}) EXPECT_TRUE(answers_named(none).empty()) << none;
}

TEST(BuiltinFunctionTable, QueryWithBoundTypesKeepsRowsThatUnify) {
    // In a signature any is an ordinary atom and no wildcard, so a bound boolean leaves out the
    // row whose result is any.
    EXPECT_EQ(answers(Term::var(), Term::atom("after"), Term::atom("boolean")),
              Strings{"'Model properties': after: boolean <- [real,boolean]"});
    // Types are compared as atoms, so the [1,1] rows such as pow stay out although they take two
    // numbers. The row of after joins in through T as real.
    EXPECT_EQ(answers(Term::var(), Term::var(), Term::var(), term("[real, real]")),
              (Strings{"'Trigonometry': hypot: real <- [real,real]", "'Trigonometry': atan2: 1 <- [real,real]",
                       "'Arithmetic': max: real <- [real,real]", "'Arithmetic': min: real <- [real,real]",
                       "'Model properties': after: real <- [real,real]"}));
}

// Each answer is a fresh copy: binding the enumeration of one answer binds
// its result too, and neither the table nor the next answer.
TEST(BuiltinFunctionTable, AnswersShareNoVariablesWithTheTable) {
    const Term result = Term::var(), params = Term::var();
    int seen = 0;
    builtin(Term::var(), Term::atom("following"), result, params, [&] {
        ++seen;
        // Binding the parameter has to reach the result as well, since both hold the same variable
        // within one answer: a(_A) becomes a(colour) on each side.
        EXPECT_TRUE(unify(params, term("[a(colour)]")));
        EXPECT_EQ(shown(result), "a(colour)");
        // Ends the query here; the next row takes [int], which could not unify with [a(colour)].
        return true;
    });
    // Shows that the callback ran, as the checks inside it would otherwise be skipped without a
    // failure.
    EXPECT_EQ(seen, 1);
    // A new query still gives an open variable, so colour has not been written into the table.
    EXPECT_EQ(answers_named("following")[0], "'Model properties': following: a(_A) <- [a(_A)]");
}

}  // namespace
}  // namespace eng
