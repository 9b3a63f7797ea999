/*
 * Checks what becomes of an exception term, the ball, when a goal raises it under on_exception.
 * The ball is unified with the pattern; on a match the handler decides the result, and otherwise
 * the ball travels on inside an EngineError. Bindings made by the failed goal are gone afterwards,
 * while those from matching the pattern stay. The form with continuations guards the goal alone,
 * not what runs after an answer.
 */
#include <gtest/gtest.h>

#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }

TEST(OnException, MatchingPatternUndoesGoalBindingsAndRunsHandler) {
    const Term x = Term::var();
    bool handled = false;
    const bool ok = on_exception(
        a("aborted"),
        [&] {
            EXPECT_TRUE(unify(x, a("bound_by_goal")));
            raise_exception(a("aborted"));
            return true;
        },
        [&] { return handled = true; });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(x.is_var());
}

TEST(OnException, NonMatchingPatternLetsTheExceptionPass) {
    try {
        on_exception(
            a("other"), [] { raise_exception(a("aborted")); return true; }, [] { return true; });
        FAIL() << "the exception was swallowed";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().is_atom(Atom("aborted")));
    }
}

TEST(OnException, PatternIsUnifiedWithTheBall) {
    const Term text = Term::var();
    const Term pattern = Term::compound("slipup", {text});
    on_exception(
        pattern, [] { raise_exception(Term::compound("slipup", {a("gone")})); return true; },
        [] { return true; });
    EXPECT_TRUE(text.is_atom(Atom("gone")));
}

TEST(OnException, SuccessAndFailurePassThrough) {
    // Each handler returns the opposite of its goal, so a handler run by mistake would flip the
    // result.
    EXPECT_TRUE(on_exception(Term::var(), [] { return true; }, [] { return false; }));
    EXPECT_FALSE(on_exception(Term::var(), [] { return false; }, [] { return true; }));
}

TEST(OnException, BallIsACopyUnaffectedByUndo) {
    const Term x = Term::var();
    try {
        TrailScope scope;
        ASSERT_TRUE(unify(x, a("value")));
        raise_exception(Term::compound("e", {x}));
    } catch (const EngineError& e) {
        // Leaving the try block ends the scope, which unbinds x before this point. The ball was
        // raised while x stood for value and still shows it, so it cannot share x.
        EXPECT_TRUE(x.is_var());
        EXPECT_TRUE(e.term().arg(0).is_atom(Atom("value")));
    }
}

TEST(RaiseException, UnboundBallIsAnInstantiationError) {
    try {
        raise_exception(Term::var());
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_TRUE(identical(e.term().arg(0), a("instantiation_error")));
    }
}

TEST(OnExceptionWithAnswers, FurtherAnswersStayAvailable) {
    // member-like goal over the facts p(1), p(2), p(3)
    facts().clear(Atom("p"), 1);
    for (int n = 1; n <= 3; ++n) facts().assertz(Term::compound("p", {Term::integer(n)}));
    const Term x = Term::var();
    std::vector<int64_t> seen;
    on_exception(
        a("never"), [&](Cont k) { return facts().enumerate(Term::compound("p", {x}), k); },
        [](Cont) { return false; },
        [&] {
            seen.push_back(x.as_int());
            // False asks enumerate for the next fact, which is how a single call collects 1, 2 and
            // 3.
            return false;
        });
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 3}));
}

TEST(OnExceptionWithAnswers, ExceptionFromTheContinuationIsNotHandled) {
    bool handled = false;
    try {
        // The variable pattern would match whatever ball arrives, so only the limited reach of the
        // guard keeps the handler from running.
        on_exception(
            Term::var(), [](Cont k) { return k(); },
            [&](Cont) { return handled = true; },
            []() -> bool { raise_exception(Term::atom("later")); });
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().is_atom(Atom("later")));
    }
    EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace eng
