/*
 * Checks how names are made from a prefix and a running number, whose last taken value is stored
 * as the fact genint(prefix, number). A request offers the number after the stored one to a
 * callback, which takes or rejects it; a rejection moves the offer on by 100, until one from
 * 100000 up has been refused. Only a taken offer changes the stored counter. The fact store
 * outlives a single test, so the fixture empties that relation before each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "terms/error.h"
#include "terms/fact_store.h"
#include "text/operators.h"
#include "support/unique_names.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::term;
using testing::text;

class UniqueNames : public ::testing::Test {
protected:
    // Without the clearing, counters would leak between tests: the first test leaves node at 2,
    // while the predicate test counts on node starting from 1.
    void SetUp() override {
        set_up_initial_state();
        facts().clear(Atom("genint"), 2);
    }

    // Adds a fact and replaces none, so a prefix that already has a counter must be cleared first,
    // as the loop over the cases does.
    static void set_counter(const char* prefix, int64_t last) {
        facts().assertz(Term::compound("genint", {Term::atom(prefix), Term::integer(last)}));
    }

    // The counters of a prefix, in order.
    static std::vector<int64_t> counters(const Term& prefix) {
        // Collecting into a vector makes a duplicate counter fact show up as a second element in
        // the comparisons.
        std::vector<int64_t> out;
        const Term last = Term::var();
        facts().enumerate(Term::compound("genint", {prefix, last}), [&] {
            out.push_back(last.as_int());
            // False asks the store for the next matching fact; true would end the enumeration at
            // the first.
            return false;
        });
        return out;
    }

    // Asks for one name, rejecting the first `rejections` offers; gives the
    // offers made and whether one was taken.
    static std::vector<std::string> request(const Term& prefix, const Term& width, int rejections, bool& taken) {
        std::vector<std::string> offers;
        const Term name = Term::var();
        taken = unique_name(prefix, name, width, [&] {
            // The name is bound while the callback runs, so its text is copied here, before a
            // rejection replaces it with the next offer.
            offers.push_back(text(name));
            // The count already includes this offer: with two rejections the first two give false
            // and the third, 3 > 2, is taken.
            return static_cast<int>(offers.size()) > rejections;
        });
        return offers;
    }
};

TEST_F(UniqueNames, CountsOnePerRequestPaddedToWidthFive) {
    const Term name = Term::var();
    ASSERT_TRUE(unique_name(term("node"), name, [] { return true; }));
    EXPECT_EQ(text(name), "node00001");
    const Term next = Term::var();
    ASSERT_TRUE(unique_name(term("node"), next, [] { return true; }));
    EXPECT_EQ(text(next), "node00002");
    // Two requests leave one fact holding 2: the counter is replaced, not added to.
    EXPECT_EQ(counters(term("node")), std::vector<int64_t>{2});

    const Term arc = Term::var();
    ASSERT_TRUE(unique_name(term("arc"), arc, [] { return true; }));
    EXPECT_EQ(text(arc), "arc00001") << "each prefix has its own counter";
}

TEST_F(UniqueNames, EachRejectionOffersTheNumberAHundredOn) {
    set_counter("comp", 7);
    bool taken = false;
    // An unbound width means no padding. From 7 the offers are 8, 108 and 208; the numbers skipped
    // between them are not returned to, as the next name is comp209.
    EXPECT_EQ(request(term("comp"), Term::var(), 2, taken), (std::vector<std::string>{"comp8", "comp108", "comp208"}));
    EXPECT_TRUE(taken);
    EXPECT_EQ(counters(term("comp")), std::vector<int64_t>{208});

    const Term next = Term::var();
    ASSERT_TRUE(unique_name(term("comp"), next, Term::var(), [] { return true; }));
    EXPECT_EQ(text(next), "comp209");
}

TEST_F(UniqueNames, OffersStopAtTheFirstNumberFromAHundredThousand) {
    // From 99950 the first offer, 99951, is still below 100000, so a rejection leads to 100051,
    // which is the last. A counter already past the limit still gets one offer.
    const struct {
        int64_t counter;
        std::vector<std::string> offers;
    } cases[] = {
        {99950, {"n99951", "n100051"}},
        {99899, {"n99900", "n100000"}},
        {100000, {"n100001"}},
        {250000, {"n250001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        facts().clear(Atom("genint"), 2);
        set_counter("n", c.counter);
        // Starts as true so that the false below must come from the call; the 1000 rejections
        // allowed exceed the offers any row makes.
        bool taken = true;
        EXPECT_EQ(request(term("n"), Term::var(), 1000, taken), c.offers);
        EXPECT_FALSE(taken);
        EXPECT_EQ(counters(term("n")), std::vector<int64_t>{c.counter})
            << "the counter keeps the last number taken, so no name is handed out twice";
    }
}

TEST_F(UniqueNames, AFailedFirstRequestLeavesNoCounter) {
    bool taken = true;
    // The offers run 1, 101 and so on to 100001, which makes 1001 of them, so the rejections
    // allowed here outlast them all.
    request(term("fresh"), Term::integer(5), 100000, taken);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(counters(term("fresh")).empty());
    EXPECT_EQ(request(term("fresh"), Term::integer(5), 0, taken), std::vector<std::string>{"fresh00001"});
}

TEST_F(UniqueNames, AnEmptyPrefixGivesNumbers) {
    const Term name = Term::var();
    // With no prefix and no padding the name's text is just 1, which is read as an integer rather
    // than kept as an atom.
    ASSERT_TRUE(unique_name(term("''"), name, Term::var(), [] { return true; }));
    ASSERT_TRUE(name.deref().is_int());
    EXPECT_EQ(name.as_int(), 1);
}

TEST_F(UniqueNames, ANestedRequestStartsFromTheOpenOffer) {
    const Term outer = Term::var(), inner = Term::var();
    std::string inner_name;
    ASSERT_TRUE(unique_name(term("q"), outer, [&] {
        // The second call ends the outer request. The first one runs the inner request while
        // q00001 is still on offer, so the inner one gets q00002; the rejected outer offer then
        // moves from 1 to 101, not on from 2.
        if (!inner_name.empty()) return true;
        EXPECT_TRUE(unique_name(term("q"), inner, [] { return true; }));
        inner_name = text(inner);
        return false;  // the outer offer is rejected after the inner one was taken
    }));
    EXPECT_EQ(inner_name, "q00002");
    EXPECT_EQ(text(outer), "q00101");
}

TEST_F(UniqueNames, APredicateRejectsTakenNames) {
    const std::set<std::string> used{"node00001", "node00101"};
    // This form hands each candidate to the predicate and returns the name, or nothing on failure,
    // instead of binding a variable. With 1 and 101 in use it settles on 201.
    const auto name = unique_name(term("node"), Term::integer(5), [&](const Term& n) { return !used.count(text(n)); });
    ASSERT_TRUE(name);
    EXPECT_EQ(text(*name), "node00201");
    EXPECT_FALSE(unique_name(term("node"), Term::integer(5), [](const Term&) { return false; }));
    // The request that rejected everything began at 202 and left the counter at the last number
    // taken.
    EXPECT_EQ(counters(term("node")), std::vector<int64_t>{201});
}

TEST_F(UniqueNames, BadPrefixOrWidthRaisesBeforeTheCounterChanges) {
    set_counter("w", 4);
    const Term name = Term::var();
    // A width may be an integer or unbound; an atom raises, and so does the float 5.0 despite its
    // whole value. The prefix must be atomic and bound.
    EXPECT_THROW(unique_name(term("w"), name, term("wide"), [] { return true; }), EngineError);
    EXPECT_THROW(unique_name(term("w"), name, Term::flt(5.0), [] { return true; }), EngineError);
    EXPECT_THROW(unique_name(Term::var(), name, [] { return true; }), EngineError);
    EXPECT_THROW(unique_name(term("f(x)"), name, [] { return true; }), EngineError);
    EXPECT_EQ(counters(term("w")), std::vector<int64_t>{4});
}

TEST_F(UniqueNames, BuildNamePadsWithoutCutting) {
    const struct {
        const char* prefix;
        int64_t number;
        const char* width;
        const char* name;
    } cases[] = {
        {"x", 123456, "5", "x123456"},
        {"x", 42, "12", "x0000000042"},  // ten digits at most
        {"x", 42, "0", "x42"},
        {"x", 42, "-3", "x42"},
        {"x", 42, "_", "x42"},
        {"'.mswindow'", 3, "5", "'.mswindow00003'"},
        {"''", 7, "3", "7"},   // the text 007 reads as the integer 7
        {"3", 1, "2", "301"},  // a numeric prefix, a numeric name
        {"x", 12345678901, "5", "x12345678901"},  // more than ten digits stay whole
    };
    for (const auto& c : cases) {
        // Prefix and width are parsed from text, so "_" becomes an unbound width and "''" the
        // empty atom.
        const Term name = build_name(term(c.prefix), c.number, term(c.width));
        EXPECT_EQ(text(name), c.name) << c.prefix << " " << c.number << " " << c.width;
    }
    EXPECT_TRUE(build_name(term("''"), 7, term("3")).is_int());
    EXPECT_TRUE(facts().count(Atom("genint"), 2) == 0) << "build_name touches no counter";
}

}  // namespace
}  // namespace eng
