/*
 * Exercises a store of facts through pattern queries. enumerate unifies the pattern with one
 * matching fact after another, runs the callback while the bindings hold and undoes them before
 * the next; a callback returning false asks for more. The tests expect store order with or without
 * a bound first argument, a result fixed by the facts present at the start, and lookups that agree
 * with full scans after additions and removals. The fixture empties its store before each test,
 * while the last test reads the shared one behind facts().
 */
#include <gtest/gtest.h>

#include "terms/error.h"
#include "terms/fact_store.h"
#include "text/operators.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t v) { return Term::integer(v); }
Term q(Term x, Term y) { return Term::compound("q", {std::move(x), std::move(y)}); }

class FactStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store.clear_all(); }

    // Every answer of pattern, as the pattern instantiated.
    std::vector<Term> answers(const Term& pattern) {
        std::vector<Term> out;
        store.enumerate(pattern, [&] {
            // The copy is taken while the bindings hold. Without it, every element would be the
            // same pattern, with its variables open again once the enumeration moves on.
            out.push_back(copy_term(pattern));
            return false;
        });
        return out;
    }

    FactStore store;
};

TEST_F(FactStoreTest, EnumeratesInAssertionOrderWithFrontAssertions) {
    store.assertz(q(a("b"), i(2)));
    store.assertz(q(a("c"), i(3)));
    store.asserta(q(a("a"), i(1)));
    store.asserta(q(a("z"), i(0)));
    const auto got = answers(q(Term::var(), Term::var()));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(identical(Term::list(got), Term::list({q(a("z"), i(0)), q(a("a"), i(1)), q(a("b"), i(2)), q(a("c"), i(3))})));
}

TEST_F(FactStoreTest, LookupByFirstArgumentKeepsOrder) {
    for (int n = 0; n < 1000; ++n) store.assertz(q(i(n % 10), i(n)));
    const auto got = answers(q(i(7), Term::var()));
    ASSERT_EQ(got.size(), 100u);
    // The second arguments with n % 10 == 7 are 7, 17, up to 997, which makes 100 answers, and
    // answer k carries 7 + 10 * k.
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k].arg(1).as_int(), static_cast<int64_t>(7 + 10 * k));
    EXPECT_TRUE(answers(q(i(10), Term::var())).empty());
    EXPECT_TRUE(answers(q(Term::flt(7.0), Term::var())).empty()) << "7.0 is not 7";
}

TEST_F(FactStoreTest, FactsWithVariableFirstArgumentStillMatchLookups) {
    store.assertz(q(a("x"), i(1)));
    // An open first argument unifies with whatever key is asked for, so the lookup for x must
    // return this fact too, in its place after 1.
    store.assertz(q(Term::var(), i(2)));
    store.assertz(q(a("y"), i(3)));
    const auto got = answers(q(a("x"), Term::var()));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].arg(1).as_int(), 1);
    EXPECT_EQ(got[1].arg(1).as_int(), 2);
}

TEST_F(FactStoreTest, EnumerationSeesOnlyFactsPresentAtItsStart) {
    store.assertz(q(a("k"), i(1)));
    store.assertz(q(a("k"), i(2)));
    std::vector<int64_t> seen;
    const Term v = Term::var();
    store.enumerate(q(a("k"), v), [&] {
        seen.push_back(v.as_int());
        // The callback changes the facts being enumerated. The first call adds 101 and removes 2,
        // yet 2 is still delivered; the second call adds 102. What remains is 1, 101 and 102,
        // hence the count of 3.
        store.assertz(q(a("k"), i(100 + v.as_int())));
        store.retractall(q(a("k"), i(2)));
        return false;
    });
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(store.count(Atom("q"), 2), 3u);
}

TEST_F(FactStoreTest, BindingsOfOneAnswerAreUndoneBeforeTheNext) {
    store.assertz(q(a("a"), i(1)));
    store.assertz(q(a("b"), i(2)));
    const Term x = Term::var(), y = Term::var();
    int calls = 0;
    store.enumerate(q(x, y), [&] {
        ++calls;
        // Had x kept a from the first answer, the pattern could not unify with q(b, 2) and calls
        // would stop at 1.
        EXPECT_TRUE(x.is_atom());
        return false;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(x.is_var());
    // Unlike an enumeration that runs to its end, first leaves the bindings of its answer in
    // force.
    ASSERT_TRUE(store.first(q(x, y)));
    EXPECT_TRUE(x.is_atom(Atom("a")));
}

TEST_F(FactStoreTest, RetractRemovesTheFirstMatchAndBinds) {
    store.assertz(q(a("a"), i(1)));
    store.assertz(q(a("a"), i(2)));
    const Term v = Term::var();
    // A successful retract keeps the bindings too, so the caller can read from v which fact went.
    ASSERT_TRUE(store.retract(q(a("a"), v)));
    EXPECT_EQ(v.as_int(), 1);
    const auto left = answers(q(Term::var(), Term::var()));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].arg(1).as_int(), 2);
    EXPECT_FALSE(store.retract(q(a("b"), Term::var())));
}

TEST_F(FactStoreTest, StoredFactsIgnoreLaterBindingsOfTheCaller) {
    const Term x = Term::var();
    store.assertz(q(x, i(1)));
    // Binding x after the assertion must not reach the stored fact. If the store shared the
    // variable, the probe would come back as later.
    ASSERT_TRUE(unify(x, a("later")));
    const Term probe = Term::var();
    ASSERT_TRUE(store.first(q(probe, i(1))));
    EXPECT_TRUE(probe.is_var());
}

TEST_F(FactStoreTest, ManyRemovalsKeepOrderAndIndexConsistent) {
    for (int n = 0; n < 2000; ++n) store.assertz(q(i(n % 4), i(n)));
    // The pattern is fully bound, so exactly fact n goes, wherever it stands among the 500 that
    // share its first argument. Under key 1, for example, 1 and 5 stay while 9 is removed.
    for (int n = 0; n < 2000; n += 3) ASSERT_TRUE(store.retract(q(i(n % 4), i(n))));
    std::vector<int64_t> expected;
    for (int n = 0; n < 2000; ++n)
        if (n % 3 != 0 && n % 4 == 1) expected.push_back(n);
    std::vector<int64_t> got;
    for (const Term& t : answers(q(i(1), Term::var()))) got.push_back(t.arg(1).as_int());
    EXPECT_EQ(got, expected);
}

TEST_F(FactStoreTest, EmptiedFirstArgumentTakesNewFactsInOrder) {
    store.assertz(q(a("k"), i(1)));
    store.assertz(q(a("k"), i(2)));
    store.assertz(q(a("m"), i(9)));
    ASSERT_EQ(store.retractall(q(a("k"), Term::var())), 2u);
    EXPECT_TRUE(answers(q(a("k"), Term::var())).empty());
    store.assertz(q(a("k"), i(3)));
    // The key k has no facts left here, so this one must go before the fact of m in the whole
    // store and also before 3 under k alone.
    store.asserta(q(a("k"), i(0)));
    store.assertz(q(a("k"), i(4)));
    EXPECT_TRUE(identical(Term::list(answers(q(a("k"), Term::var()))), Term::list({q(a("k"), i(0)), q(a("k"), i(3)), q(a("k"), i(4))})));
    // The scan over all keys shows the fact of m between those of k: 0 was put in front of it, 3
    // and 4 behind.
    EXPECT_TRUE(identical(Term::list(answers(q(Term::var(), Term::var()))),
                          Term::list({q(a("k"), i(0)), q(a("m"), i(9)), q(a("k"), i(3)), q(a("k"), i(4))})));
}

TEST_F(FactStoreTest, ManyDistinctFirstArgumentsEachFindTheirOwnFacts) {
    // Keys of every kind, enough to grow the index many times.
    for (int n = 0; n < 20'000; ++n) {
        // The same n is stored under an integer, an atom, a float and a compound key, so keys of
        // different kinds that were mixed up would give more than one answer below.
        store.assertz(q(i(n), i(n)));
        store.assertz(q(Term::atom_from_internal("k" + std::to_string(n)), i(n)));
        store.assertz(q(Term::flt(n + 0.5), i(n)));
        store.assertz(q(Term::compound("c", {i(n)}), i(n)));
    }
    // Steps of 1999 sample eleven values from 0 to 19990, each looked up under all four kinds of
    // key.
    for (int n = 0; n < 20'000; n += 1999) {
        for (const Term& key : {i(n), Term::atom_from_internal("k" + std::to_string(n)), Term::flt(n + 0.5), Term::compound("c", {i(n)})}) {
            const auto got = answers(q(key, Term::var()));
            ASSERT_EQ(got.size(), 1u) << debug_text(key);
            EXPECT_EQ(got[0].arg(1).as_int(), n);
        }
    }
    EXPECT_EQ(answers(q(Term::compound("c", {i(1), i(2)}), Term::var())).size(), 0u) << "c/2 is not c/1";
}

TEST_F(FactStoreTest, KeysWhoseFactsAllWentGiveWayToNewKeys) {
    // Most keys lose all their facts; then new keys come in, enough for the
    // index to fill up and drop the keys without facts.
    for (int n = 0; n < 5000; ++n) store.assertz(q(i(n), i(n)));
    for (int n = 0; n < 5000; ++n) {
        // Only multiples of 100 keep their fact, which leaves 50 keys in use and 4950 without
        // facts.
        if (n % 100 != 0) {
            ASSERT_TRUE(store.retract(q(i(n), Term::var())));
        }
    }
    for (int n = 10'000; n < 20'000; ++n) {
        store.assertz(q(i(n), i(n)));
        // Each new key is emptied at once, so ten thousand more keys without facts pass through
        // while the number of stored facts stays at 50 between rounds.
        ASSERT_TRUE(store.retract(q(i(n), i(n))));
    }
    // Steps of 50 alternate between kept and emptied keys: 0 has one answer, 50 none, 100 one.
    for (int n = 0; n < 5000; n += 50) EXPECT_EQ(answers(q(i(n), Term::var())).size(), n % 100 == 0 ? 1u : 0u) << n;
    EXPECT_TRUE(answers(q(i(15'000), Term::var())).empty());
    // Three situations are covered: 150 lost its fact earlier, 7000 was not used before, and 100
    // still has a fact that the new one must follow.
    store.assertz(q(i(150), i(-150)));
    store.asserta(q(i(7000), i(-7000)));
    store.assertz(q(i(100), i(-100)));
    EXPECT_TRUE(identical(Term::list(answers(q(i(100), Term::var()))), Term::list({q(i(100), i(100)), q(i(100), i(-100))})));
    EXPECT_EQ(answers(q(i(150), Term::var())).size(), 1u);
    const auto all = answers(q(Term::var(), Term::var()));
    // The 50 survivors and the three facts just added make 53. The one added by asserta comes
    // first, ahead of the survivors in their old order.
    ASSERT_EQ(all.size(), 53u);
    EXPECT_TRUE(identical(all.front(), q(i(7000), i(-7000))));
    EXPECT_TRUE(identical(all[1], q(i(0), i(0))));
    EXPECT_TRUE(identical(all.back(), q(i(100), i(-100))));
}

TEST_F(FactStoreTest, NestedEnumerationsEachKeepTheirOwnSnapshot) {
    for (int n = 1; n <= 3; ++n) store.assertz(q(a("k"), i(n)));
    const Term x = Term::var(), y = Term::var();
    std::vector<std::pair<int64_t, int64_t>> seen;
    store.enumerate(q(a("k"), x), [&] {
        // Added before the inner enumeration starts, the fact belongs to the inner snapshot but
        // not to the outer one. With x = 1 the inner call therefore meets 1, 2, 3 and 10, and the
        // outer still goes on to 2.
        store.assertz(q(a("k"), i(10 * x.as_int())));
        store.enumerate(q(a("k"), y), [&] {
            seen.emplace_back(x.as_int(), y.as_int());
            return false;
        });
        return false;
    });
    // The outer one sees 1..3 only; each inner one sees what was there when it began.
    const std::vector<std::pair<int64_t, int64_t>> expected = {
        {1, 1}, {1, 2}, {1, 3}, {1, 10},
        {2, 1}, {2, 2}, {2, 3}, {2, 10}, {2, 20},
        {3, 1}, {3, 2}, {3, 3}, {3, 10}, {3, 20}, {3, 30}};
    EXPECT_EQ(seen, expected);
}

TEST_F(FactStoreTest, AnExceptionOutOfAnEnumerationLeavesTheStoreWhole) {
    for (int n = 1; n <= 3; ++n) store.assertz(q(a("k"), i(n)));
    {
        // The callback throws while an answer is bound, so the scope makes sure the trail is back
        // at its old mark afterwards.
        TrailScope undo;
        EXPECT_THROW(store.enumerate(q(a("k"), Term::var()), []() -> bool { throw_instantiation_error(); }), EngineError);
    }
    std::vector<int64_t> got;
    for (const Term& t : answers(q(a("k"), Term::var()))) got.push_back(t.arg(1).as_int());
    EXPECT_EQ(got, (std::vector<int64_t>{1, 2, 3}));
    // Removing and counting after the throw shows that the abandoned enumeration does not hold
    // back later changes.
    EXPECT_TRUE(store.retract(q(a("k"), i(2))));
    EXPECT_EQ(store.count(Atom("q"), 2), 2u);
}

TEST_F(FactStoreTest, RejectsFactsThatAreNotCallable) {
    // Facts are filed by name and arity, and neither a variable nor an integer has these.
    EXPECT_THROW(store.assertz(Term::var()), EngineError);
    EXPECT_THROW(store.assertz(i(3)), EngineError);
}

TEST(InitialState, HaloFactsComeBackThenForward) {
    set_up_initial_state();
    const Term d = Term::var(), s = Term::var();
    std::vector<Term> got;
    facts().enumerate(Term::compound("halo_is", {d, s}), [&] {
        // The copied term is built anew, but from the same d and s as the pattern, so it shows the
        // bindings of the current answer.
        got.push_back(copy_term(Term::compound("halo_is", {d, s})));
        return false;
    });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(identical(got[0], Term::compound("halo_is", {a("back"), i(0)})));
    EXPECT_TRUE(identical(got[1], Term::compound("halo_is", {a("fwd"), i(0)})));
}

}  // namespace
}  // namespace eng
