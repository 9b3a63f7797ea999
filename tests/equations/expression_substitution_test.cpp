/*
 * Checks substitute_in_expr, which returns an expression with the parts that match Old replaced by
 * New. A match is a unification, so it can bind variables in the expression or in Old, and that
 * binding holds for the parts visited later.
 */
#include <gtest/gtest.h>

#include "terms/error.h"
#include "text/operators.h"
#include "equations/expression_substitution.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;
using testing::text;

using ExpressionSubstitution = testing::TermsTest;

TEST_F(ExpressionSubstitution, ReplacesMatchesOutermostFirst) {
    // Writing all three arguments as one term makes them share their variables. The arguments of
    // size(x) and of the five-argument param are left as they are, although x matches there.
    const struct {
        const char* call;  // f(Expr, Old, New)
        const char* result;
    } cases[] = {
        {"f(x + y * x, x, z)", "z+y*z"},
        {"f([x, y], x, z)", "[z,y]"},
        {"f(g(g(x)), g(_), k)", "k"},                 // the whole term matches: its parts are not searched
        {"f(h(g(1), g(2)), g(A), k)", "h(k,g(2))"},   // A is bound by the first match
        {"f((v = x, x + 1), x, 2)", "v=2,2+1"},       // a local binding is walked in all three parts
        {"f(size(x) + param(x, a, b, c, d), x, z)", "size(x)+param(x,a,b,c,d)"},
        {"f(a + 1, b, z)", "a+1"},
    };
    for (const auto& c : cases) {
        const Term call = term(c.call);
        EXPECT_EQ(text(substitute_in_expr(call.arg(0), call.arg(1), call.arg(2))), c.result) << c.call;
    }
}

// X is visited first and unifies with y, so it becomes z just as the real y does.
TEST_F(ExpressionSubstitution, AnUnboundVariableInTheExpressionIsReplaced) {
    const Parsed p = parse("X + y");
    EXPECT_EQ(text(substitute_in_expr(p.term, term("y"), term("z"))), "z+z");
    EXPECT_EQ(text(p["X"]), "y") << "the match binds the variable to Old";
}

TEST_F(ExpressionSubstitution, APartialListRaisesTailNotList) {
    try {
        substitute_in_expr(term("g([a|T])"), term("b"), term("z"));
        FAIL() << "a partial list must raise";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().is_compound(Atom("tail_not_list"), 1)) << text(e.term());
    }
}

}  // namespace
}  // namespace eng
