/*
 * Checks the arithmetic evaluator by parsing expressions, evaluating them and comparing the
 * printed answer. The helper outcome turns a value or a raised error into one string, so that
 * tables can list both kinds alike. Two further tests build their terms directly, because they
 * need an arity or a depth that would be awkward to write as text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/arithmetic.h"
#include "terms/error.h"
#include "text/operators.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

using Arithmetic = testing::TermsTest;

// The value's text, or the formal part of the error raised.
std::string outcome(const Term& expr) {
    try {
        return text(evaluate(expr));
    } catch (const EngineError& e) {
        // For error(Formal, Context) only the formal part is kept, so the tables do not depend on
        // the context. Any other ball is shown whole.
        const Term& ball = e.term();
        return "error " + (ball.is_compound(atoms::error, 2) ? text(ball.arg(0)) : text(ball));
    }
}

TEST_F(Arithmetic, IntegersStayIntegersWhereTheFunctionAllows) {
    // // and rem cut toward zero, so -7 gives -3 and -1, while div and mod round down: -7 = 2 * -4
    // + 1. A mixed min or max returns the chosen operand with its own type, and the float wins the
    // tie in max(3, 3.0). The shift binds tighter than \/, so 16 \/ 1 is 17. msb(1000) is 9
    // because 512 <= 1000 < 1024, and a one-element list stands for its element.
    const std::pair<const char*, const char*> cases[] = {
        {"1 + 2 * 3", "7"},
        {"7 - 10", "-3"},
        {"- (4)", "-4"},
        {"7 // 2", "3"},
        {"-7 // 2", "-3"},
        {"-7 rem 2", "-1"},
        {"-7 mod 2", "1"},
        {"7 mod -2", "-1"},
        {"-7 div 2", "-4"},
        {"2 ^ 10", "1024"},
        {"-1 ^ -3", "-1"},
        {"min(3, 2.0)", "2.0"},
        {"max(3, 3.0)", "3.0"},
        {"abs(-5)", "5"},
        {"sign(-5)", "-1"},
        {"1 << 4 \\/ 1", "17"},
        {"-16 >> 2", "-4"},
        {"5 /\\ 3", "1"},
        {"5 xor 3", "6"},
        {"\\ 0", "-1"},
        {"msb(1000)", "9"},
        {"gcd(12, -18)", "6"},
        {"[0'a] + 0", "97"},
        {"truncate(-2.7)", "-2"},
        {"floor(-2.5)", "-3"},
        {"ceiling(2.1)", "3"},
        {"round(2.5)", "2"},  // half to even
        {"round(3.5)", "4"},
        {"integer(-0.5)", "0"},
    };
    for (const auto& [expr, value] : cases) EXPECT_EQ(outcome(term(expr)), value) << expr;
}

// / and ** give a float even when the result is whole, as with 4 / 2, whereas ^ does so only if an
// operand is a float. The two-argument log takes the base first.
TEST_F(Arithmetic, DivisionAndPowersGiveFloats) {
    const std::pair<const char*, const char*> cases[] = {
        {"7 / 2", "3.5"},
        {"4 / 2", "2.0"},
        {"2 ** 3", "8.0"},
        {"2.0 ^ 3", "8.0"},
        {"1 + 0.5", "1.5"},
        {"float(3)", "3.0"},
        {"sqrt(16)", "4.0"},
        {"float_integer_part(-2.5)", "-2.0"},
        {"float_fractional_part(2.25)", "0.25"},
        {"log(2, 8)", "3.0"},
        {"atan2(0, 1)", "0.0"},
    };
    for (const auto& [expr, value] : cases) EXPECT_EQ(outcome(term(expr)), value) << expr;
}

// A string of two characters reads as a two-element list, which is not evaluable, hence '.'/2. An
// integer power with a negative exponent fails on 2 because 1/2 is no integer, and on 0 as a
// division by zero. Integers have 64 bits, so 2 ^ 63 is one too large, and min_integer has no
// positive counterpart to negate or divide into.
TEST_F(Arithmetic, ErrorsNameWhatWentWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"_ + 1", "error instantiation_error"},
        {"foo + 1", "error type_error(evaluable,foo/0)"},
        {"foo(1, 2)", "error type_error(evaluable,foo/2)"},
        {"\"ab\" + 1", "error type_error(evaluable,'.'/2)"},
        {"1 // 0", "error evaluation_error(zero_divisor)"},
        {"1 / 0.0", "error evaluation_error(zero_divisor)"},
        {"1 mod 0", "error evaluation_error(zero_divisor)"},
        {"0 ^ -1", "error evaluation_error(zero_divisor)"},
        {"2 ^ -1", "error type_error(float,2)"},
        {"7.0 // 2", "error type_error(integer,7.0)"},
        {"1 << 2.0", "error type_error(integer,2.0)"},
        {"max_integer + 1", "error evaluation_error(int_overflow)"},
        {"- min_integer", "error evaluation_error(int_overflow)"},
        {"min_integer // -1", "error evaluation_error(int_overflow)"},
        {"2 ^ 63", "error evaluation_error(int_overflow)"},
        {"1 << 63", "error evaluation_error(int_overflow)"},
        {"truncate(1.0e30)", "error evaluation_error(int_overflow)"},
        {"1.0e308 * 10", "error evaluation_error(float_overflow)"},
        {"sqrt(-1)", "error evaluation_error(undefined)"},
        {"log(0)", "error evaluation_error(undefined)"},
        {"asin(2)", "error evaluation_error(undefined)"},
    };
    for (const auto& [expr, error] : cases) EXPECT_EQ(outcome(term(expr)), error) << expr;
}

// A functor is known by its name and arity together: a compound of a known
// function's name whose long arity holds that name's bits above a known
// arity is no function.
TEST_F(Arithmetic, AFunctionIsKnownByItsWholeArity) {
    const Atom name("msb");
    // With index 0 the arity below would be just 1, and the term would be the real msb/1.
    ASSERT_GT(name.index(), 0u);
    // If the index were 5, this would give 5 * 256 + 1 = 1281, whose low eight bits alone look
    // like arity 1.
    const unsigned arity = (name.index() << 8) | 1;
    const std::vector<Term> args(arity, Term::integer(4));
    const Term indicator = Term::compound("/", {Term(name), Term::integer(arity)});
    EXPECT_EQ(outcome(Term::compound(name, args)),
              "error " + text(Term::compound("type_error", {Term::atom("evaluable"), indicator})));
}

TEST_F(Arithmetic, DeepExpressionsNeedNoMachineStack) {
    Term expr = Term::integer(0);
    // Each turn puts the previous sum in the left argument, so the tree is 200000 levels deep. An
    // evaluator that called itself for each level could exhaust the stack.
    for (int i = 0; i < 200000; ++i) expr = Term::compound("+", {expr, Term::integer(1)});
    EXPECT_EQ(outcome(expr), "200000");
}

}  // namespace
}  // namespace eng
