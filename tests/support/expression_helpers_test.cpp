/*
 * Checks helpers for filtering lists, replacing matches, repeating terms, mapping letter case and
 * evaluating with readable errors. Most of them work by unification, so the tests look at the
 * bindings left in the arguments as well as at the returned value. Tables hold the input and the
 * printed outcome, and separate steps cover the sharing of variables and the inputs that must
 * raise.
 */
#include <gtest/gtest.h>

#include "terms/error.h"
#include "support/expression_helpers.h"
#include "text/operators.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;
using testing::text;

using ExpressionHelpers = testing::TermsTest;

// Removing f(X) with f(a) binds X, so a later g(X) prints as g(a). The integer 1 does not unify
// with 1.0, which therefore stays.
TEST_F(ExpressionHelpers, PurgeRemovesWhatUnifiesWithRemove) {
    const struct {
        const char* list;
        const char* remove;
        const char* out;  // the list and Remove after the call, and Out
    } cases[] = {
        {"[a,b,a,c]", "[a]", "[b,c]"},
        {"[a,b]", "[]", "[a,b]"},
        {"[]", "[a]", "[]"},
        {"[a,b,c,b]", "[b,c]", "[a]"},
        {"[c,a,b]", "[b,c]", "[a]"},
        {"[f(1),f(2),g]", "[f(_)]", "[g]"},  // Remove's variables are fresh in every pass
        {"[X,b]", "[a]", "[b]"},
        {"[f(X),f(Y),g(X)]", "[f(a)]", "[g(a)]"},  // bindings of a removal stay
        {"[1,1.0,2]", "[1]", "[1.0,2]"},
    };
    for (const auto& c : cases) {
        const Parsed list = parse(c.list);
        const Term remove = term(c.remove);
        EXPECT_EQ(text(purge(list.term, remove)), c.out) << c.list << " " << c.remove;
        // Binding a variable of Remove would make it ground, so its groundness is compared with
        // that of a newly parsed copy.
        EXPECT_EQ(is_ground(remove), is_ground(term(c.remove))) << "Remove itself is never bound";
    }
    const Parsed p = parse("[X,b]");
    purge(p.term, term("[a]"));
    EXPECT_EQ(text(p["X"]), "a") << "an unbound element is bound to what removed it";
    // An open list or a non-list raises here and does not just fail.
    EXPECT_THROW(purge(term("[a|_]"), term("[a]")), EngineError);
    EXPECT_THROW(purge(term("[a]"), term("foo")), EngineError);
}

// The first argument must be an equation. If its left side unifies with the second argument, the
// right side is the replacement and the last argument becomes 0. A failed match leaves the
// replacement unbound.
TEST_F(ExpressionHelpers, SwapMatchesReplacesOnlyWhatUnifies) {
    const Term replacement = Term::var(), again = Term::var();
    ASSERT_TRUE(swap_matches(term("x = z"), term("x"), replacement, again));
    EXPECT_EQ(text(replacement) + " " + text(again), "z 0");
    const Term r2 = Term::var();
    EXPECT_FALSE(swap_matches(term("x = z"), term("y"), r2, Term::var()));
    EXPECT_TRUE(r2.is_var());
    EXPECT_FALSE(swap_matches(term("f(x, z)"), term("x"), Term::var(), Term::var()));
}

// With N unbound the list decides the count, and an open tail is closed at once: [X,a|T] gives 2
// and a bare variable gives 0. With N given, the list must have exactly that length, and a
// negative N fails.
TEST_F(ExpressionHelpers, ListOfRepeatsOneTerm) {
    const struct {
        const char* call;   // f(Value, N, List)
        const char* after;  // nullptr: list_of fails
    } cases[] = {
        {"f(0,3,L)", "f(0,3,[0,0,0])"},
        {"f(a,0,L)", "f(a,0,[])"},
        {"f(a,N,[a,a])", "f(a,2,[a,a])"},
        {"f(a,N,[a,b])", nullptr},
        {"f(a,N,[X,a|T])", "f(a,2,[a,a])"},
        {"f(a,N,L)", "f(a,0,[])"},
        {"f(a,-1,L)", nullptr},
        {"f(a,2,[a,b])", nullptr},
        {"f(a,2,[_,_,_])", nullptr},
    };
    for (const auto& c : cases) {
        const Term call = term(c.call);
        const bool ok = list_of(call.arg(0), call.arg(1), call.arg(2));
        EXPECT_EQ(ok, c.after != nullptr) << c.call;
        if (ok) {
            EXPECT_EQ(text(call), c.after) << c.call;
        }
    }
    // The value is still unbound when the list is built, so binding the first element to k must
    // show in the second as well.
    const Parsed p = parse("f(V, L)");
    ASSERT_TRUE(list_of(p["V"], Term::integer(2), p["L"]));
    ASSERT_TRUE(unify(p["L"].deref().arg(0), term("k")));
    EXPECT_EQ(text(p["L"]), "[k,k]") << "every element is the same term";
    EXPECT_THROW(list_of(term("a"), term("two"), Term::var()), EngineError);
}

// The characters @, [, ` and { sit directly beside the letter ranges, so a bound that is off by
// one would change them. The code 200 lies outside ASCII and must pass through, while 97 becomes
// 65.
TEST_F(ExpressionHelpers, CaseMappingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(*code_list_text(lower(code_list("Tank"))), "tank");
    EXPECT_EQ(*code_list_text(upper(code_list("a_1Zz{@"))), "A_1ZZ{@");
    EXPECT_EQ(*code_list_text(lower(code_list("AZ[`@"))), "az[`@");
    const Term high = Term::list({Term::integer(200), Term::integer(97)});
    EXPECT_EQ(text(upper(high)), "[200,65]");
    EXPECT_EQ(text(lower(term("[]"))), "[]");
    EXPECT_THROW(lower(term("[a]")), EngineError);
}

TEST_F(ExpressionHelpers, SpIsEvaluatesOrRaisesOneReadableAtom) {
    const Term x = Term::var();
    ASSERT_TRUE(sp_is(x, term("1 + 2 * 3")));
    EXPECT_EQ(text(x), "7");
    // A wrong result is a plain failure: 1 + 1 is 2, which does not unify with 3.
    EXPECT_FALSE(sp_is(term("3"), term("1 + 1")));

    // The expected texts stop after the comma because the context that follows is not checked.
    const struct {
        const char* expr;
        const char* error;
    } cases[] = {
        {"1 + a", "error(type_error(evaluable,a/0),"},
        {"1 / 0", "error(evaluation_error(zero_divisor),"},
        {"foo(1)", "error(type_error(evaluable,foo/1),"},
        {"_ + 1", "error(instantiation_error,"},
    };
    for (const auto& c : cases) {
        const Term expr = term(c.expr);
        try {
            sp_is(Term::var(), expr);
            ADD_FAILURE() << c.expr << " must raise";
        } catch (const EngineError& e) {
            ASSERT_TRUE(e.term().is_atom()) << c.expr;
            const std::string message = e.term().as_atom().text();
            EXPECT_EQ(message.rfind(c.error, 0), 0u) << message;
            // The message ends with the goal as ~w prints it. Formatting the same expr term gives
            // its variables the same names as in the message.
            const std::string goal_tail = " is " + sys_format_to_chars(term("'~w'"), expr);
            // The left side is an unbound variable whose number is not known beforehand, so only
            // its underscore is looked for.
            EXPECT_NE(message.find(" while evaluating _"), std::string::npos) << message;
            EXPECT_TRUE(message.ends_with(goal_tail)) << message;
        }
    }
}

}  // namespace
}  // namespace eng
