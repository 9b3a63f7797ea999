/*
 * Checks the operator signature table against a compact copy of its rows kept here, first as a
 * whole and then through queries with bound names or types. A copied row with a range is expanded
 * into one text per type, and these texts are compared with what operator_ hands to its callback.
 * Each answer is turned into text inside that callback, while result and params are bound to it.
 * Variable numbers are blanked on the table's side and the named variable E on the copy's side, so
 * both write an open type as a(_).
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "equations/operator_signatures.h"
#include "helpers/parsed_terms.h"
#include "terms/unify.h"

namespace eng {
namespace {

using testing::text;

// Every answer of a query, written as Name: Result <- Params.
std::vector<std::string> answers(const Term& name, const Term& result = Term::var(),
                                 const Term& params = Term::var()) {
    std::vector<std::string> out;
    // Returning false asks for the next answer, so the query runs to its end. The same two terms
    // are bound anew for each answer, which is why their text is taken inside the callback and not
    // afterwards.
    operator_(name, result, params, [&] {
        out.push_back(text(name) + ": " + text(result) + " <- " + text(params));
        return false;
    });
    return out;
}

// The rows in table order, as the language defines them;
// a row with T stands for one answer per value of T's range.
struct Row {
    const char* name;
    const char* result;
    const char* params;
    const char* range;  // "" for none, "V" or "C"
};
const Row rows[] = {
    {"loses", "boolean", "[real,const_int]", ""},
    {"loses", "boolean", "[boolean,const_int]", ""},
    {"choose", "T", "[boolean,T,T]", "C"},
    {"happens", "boolean", "[T]", "V"},
    {"rand", "real", "[real,real]", ""},
    {"seed_rand", "uint64_t", "[int]", ""},
    {"use_rand", "real", "[uint64_t]", ""},
    {"cur_phase", "real", "[]", ""},
    {"cur_step", "real", "[]", ""},
    {"delay_for", "T", "[class_template(delay,T),real,T]", "V"},
    {"graph", "1", "[1]", ""},
    {"table", "any", "['[index, ...]']", ""},
    {"then", "then_clause", "[boolean,else_clause]", ""},
    {"else", "else_clause", "[T,T]", "V"},
    {"elseif", "else_clause", "[T,then_clause]", "V"},
    {"+", "int", "[int]", ""},
    {"+", "real", "[real]", ""},
    {"-", "int", "[int]", ""},
    {"-", "real", "[real]", ""},
    {"+", "int", "[int,int]", ""},
    {"+", "real", "[real,real]", ""},
    {"-", "int", "[int,int]", ""},
    {"-", "real", "[real,real]", ""},
    {"*", "const_int", "[const_int,const_int]", ""},
    {"*", "int", "[int,int]", ""},
    {"*", "1", "[1,1]", ""},
    {"//", "int", "[int,int]", ""},
    {"%", "int", "[int,int]", ""},
    {"/", "const_ratio", "[const_int,const_int]", ""},
    {"/", "1", "[1,1]", ""},
    {"^", "real", "[real,real]", ""},
    {"is", "cond_spec", "[int,int]", ""},
    {"is", "cond_spec", "[a(E),a(E)]", ""},
    {"==", "boolean", "[T,T]", "V"},
    {"!=", "boolean", "[T,T]", "V"},
    {"<", "boolean", "[T,T]", "V"},
    {"<=", "boolean", "[T,T]", "V"},
    {">", "boolean", "[T,T]", "V"},
    {">=", "boolean", "[T,T]", "V"},
    {"<>", "boolean", "[T,T]", "V"},
    {"&&", "boolean", "[boolean,boolean]", ""},
    {"||", "boolean", "[boolean,boolean]", ""},
    {",", "boolean", "[boolean,boolean]", ""},
    {";", "boolean", "[boolean,boolean]", ""},
    {"and", "boolean", "[boolean,boolean]", ""},
    {"and", "cond_spec", "[cond_spec,cond_spec]", ""},
    {"or", "boolean", "[boolean,boolean]", ""},
    {"xor", "boolean", "[boolean,boolean]", ""},
    {"not", "boolean", "[boolean]", ""},
};

// The answers a row gives: its text with T replaced by each value of the
// range; variables are then compared by shape only.
std::vector<std::string> expected_answers(const Row& row) {
    // The single value "T" sends a row without a range through the loop once; its texts stay
    // unchanged because the substitution below also tests row.range[0].
    std::vector<std::string> values{"T"};
    if (std::string(row.range) == "V") values = {"any", "int", "boolean", "a(_)", "real"};
    // The order of the values is the order in which the answers must come. C is V with uint64_t
    // added in second place.
    if (std::string(row.range) == "C") values = {"any", "uint64_t", "int", "boolean", "a(_)", "real"};
    std::vector<std::string> out;
    for (const std::string& value : values) {
        const auto with = [&](std::string s) {
            // Only a T with no letter beside it is replaced: for int,
            // "[class_template(delay,T),real,T]" becomes "[class_template(delay,int),real,int]".
            // The search goes on one past the start of the inserted text, which works because no
            // value contains a capital T.
            for (std::size_t at = s.find('T'); row.range[0] && at != std::string::npos; at = s.find('T', at + 1))
                if ((at == 0 || !isalpha(s[at - 1])) && (at + 1 == s.size() || !isalpha(s[at + 1])))
                    s.replace(at, 1, value);
            return s;
        };
        out.push_back(text(Term::atom(row.name)) + ": " + with(row.result) + " <- " + with(row.params));
    }
    return out;
}

// Variables are written _G123 or _123: numbered alike so that texts compare.
std::string without_variable_numbers(std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An underscore after a letter or digit belongs to a name, so const_int stays whole while
        // a(_G12) becomes a(_). Sharing is lost on the way: [a(_1),a(_1)] and [a(_1),a(_2)] end up
        // as the same text, so it needs a test of its own.
        const bool variable = s[i] == '_' && (i == 0 || !isalnum(s[i - 1])) && i + 1 < s.size() &&
                              (isdigit(s[i + 1]) || s[i + 1] == 'G');
        if (!variable) {
            out += s[i];
            continue;
        }
        out += '_';
        while (i + 1 < s.size() && isalnum(s[i + 1])) ++i;
    }
    return out;
}

std::string variables_as_underscore(std::string s) {
    // the expected rows name E, which the table holds as a variable
    for (std::size_t at = s.find("a(E)"); at != std::string::npos; at = s.find("a(E)"))
        s.replace(at, 4, "a(_)");
    return s;
}

TEST(OperatorTable, AnswersEveryRowInTableOrderWithOneAnswerPerValueOfT) {
    std::vector<std::string> expected;
    for (const Row& row : rows)
        for (const std::string& a : expected_answers(row)) expected.push_back(variables_as_underscore(a));
    std::vector<std::string> got;
    for (const std::string& a : answers(Term::var())) got.push_back(without_variable_numbers(a));
    // 37 rows without a range give one answer each, 11 rows over V give 55 and choose over C gives
    // 6. A new row therefore raises this count by one, five or six.
    EXPECT_EQ(got.size(), 98u);
    EXPECT_EQ(got, expected);
}

TEST(OperatorTable, HoldsFortyNineRowsForThirtySevenNames) {
    std::map<std::string, int> rows_per_name;
    for (const Row& row : rows) ++rows_per_name[row.name];
    // Seven names have several rows: + and - four each, * three, and loses, /, is and and two
    // each. That is 12 rows beyond the first of their name, so 49 rows leave 37 names.
    EXPECT_EQ(std::size(rows), 49u);
    EXPECT_EQ(rows_per_name.size(), 37u);
    for (const auto& [name, count] : rows_per_name) EXPECT_TRUE(has_operator_row(Atom::from_internal(name))) << name;
}

TEST(OperatorTable, BoundNameGivesOnlyItsRowsInOrder) {
    const std::vector<std::string> equality = answers(Term::atom("=="));
    // Must be an ASSERT, since a shorter vector would be indexed past its end below. The five
    // answers follow the order of V, which puts a(_) at index 3 and real at index 4.
    ASSERT_EQ(equality.size(), 5u);
    EXPECT_EQ(without_variable_numbers(equality[3]), "==: boolean <- [a(_),a(_)]");
    EXPECT_EQ(equality[4], "==: boolean <- [real,real]");
    const std::vector<std::string> choose = answers(Term::atom("choose"));
    ASSERT_EQ(choose.size(), 6u);
    EXPECT_EQ(choose[1], "choose: uint64_t <- [boolean,uint64_t,uint64_t]");
    EXPECT_EQ(answers(Term::atom("+")),
              (std::vector<std::string>{"+: int <- [int]", "+: real <- [real]", "+: int <- [int,int]",
                                        "+: real <- [real,real]"}));
    // A name without rows is not an error; the callback is not called and the list stays empty.
    EXPECT_TRUE(answers(Term::atom("if")).empty());
}

TEST(OperatorTable, QueryWithBoundTypesKeepsOnlyRowsThatUnify) {
    EXPECT_EQ(answers(Term::atom("and"), Term::var(), testing::term("[cond_spec, cond_spec]")),
              std::vector<std::string>{"and: cond_spec <- [cond_spec,cond_spec]"});
    // Binding the result fixes T for the whole row: of the five values only real unifies with it,
    // and real then also stands inside class_template and in the last parameter.
    EXPECT_EQ(answers(Term::atom("delay_for"), Term::atom("real")),
              std::vector<std::string>{"delay_for: real <- [class_template(delay,real),real,real]"});
    // The row of cur_phase has an empty parameter list, which cannot unify with a list of one
    // element.
    EXPECT_TRUE(answers(Term::atom("cur_phase"), Term::var(), testing::term("[x]")).empty());
}

// Each answer is a fresh copy: binding one answer's variables changes
// neither the table nor the next answer, and the enumeration stops where
// the caller is satisfied.
TEST(OperatorTable, AnswersShareNoVariablesAndStopWhenSatisfied) {
    const Term params = Term::var();
    int seen = 0;
    operator_(Term::atom("is"), Term::var(), params, [&] {
        ++seen;
        if (seen == 2) {
            // The second row of "is" uses one variable for both parameters, so binding the first
            // to a(colour) must show in the second as well.
            EXPECT_TRUE(unify(params.deref().arg(0), testing::term("a(colour)")));
            EXPECT_EQ(text(params), "[a(colour),a(colour)]");
        }
        return seen == 2;
    });
    EXPECT_EQ(seen, 2);
    // A new query must find the row open again; if the binding above had reached the table, this
    // would read a(colour).
    EXPECT_EQ(without_variable_numbers(answers(Term::atom("is"))[1]), "is: cond_spec <- [a(_),a(_)]");
}

TEST(OperatorTable, PrePassAsksByNameWhateverTheArity) {
    for (const char* name : {"<>", "then", "table", ",", "not", "is"}) EXPECT_TRUE(has_operator_row(Atom(name))) << name;
    // Some of these lie close to names that do have rows, as = does to == and ++ to +, so the
    // lookup has to compare whole names.
    for (const char* name : {"if", "?", "++", "=", "mod"}) EXPECT_FALSE(has_operator_row(Atom(name))) << name;
}

}  // namespace
}  // namespace eng
