// The units at the ends of flows: which transfer sections share a node's
// dimensions, the units of the function nodes at a chain's ends, and
// whether they agree.  Compartments hold their units on implicit function
// nodes; clouds have none.
#include <gtest/gtest.h>

#include "editing/flow_units.h"
#include "helpers/parsed_terms.h"
#include "model/vocabulary_test_support.h"

namespace eng::testing {
namespace {

class FlowUnits : public VocabularyTest {
public:
    void SetUp() override {
        set_up_initial_state();
        VocabularyTest::SetUp();
        forget_units();
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "baseline(g, g)"}) facts().assertz(term(fact));
        ASSERT_TRUE(is_new_part_of(N(0), A("root")));
        compartment(1, 11, "kg");
        compartment(2, 12, "g");
        compartment(3, 13, "s");
        make_node(N(4), "cloud", N(0));
        make_node(N(5), "cloud", N(0));
        make_arc(Arc(1), N(1), N(2), "flow");  // kg to g
        make_arc(Arc(2), N(1), N(4), "flow");  // kg to a cloud
        make_arc(Arc(3), N(4), N(5), "squirt");
        make_arc(Arc(4), N(1), N(3), "flow");  // kg to s
        drain_log();
    }
    void TearDown() override {
        forget_units();
        VocabularyTest::TearDown();
    }

    // A compartment with its implicit function node, whose influence into
    // the compartment is arc 10 + n.
    static void compartment(int n, int fn, const char* units) {
        make_node(N(n), "compartment", N(0));
        make_node(N(fn), "function", N(0));
        ASSERT_TRUE(has_new_class_refinement(N(fn), of("units", A(units))));
        make_arc(Arc(10 + n), N(fn), N(n));
    }

    static std::string endpoints(const Term& line) {
        const EndpointUnits found = endpoint_units(line);
        return (found.first ? text(*found.first) : "open") + " " + text(found.error);
    }

private:
    static void forget_units() {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
    }
};

TEST_F(FlowUnits, TransferSectionsAtANodeStartingChainsFirst) {
    const Term line = V(), node = V();
    // Arc 11, the influence into compartment 1, is no transfer.
    Strings at_start = each(line, [&](Cont k) { return need_same_dims(N(1), line, k); });
    std::sort(at_start.begin(), at_start.end());
    EXPECT_EQ(at_start, (Strings{"arc00001", "arc00002", "arc00004"}));
    EXPECT_EQ(each(line, [&](Cont k) { return need_same_dims(N(4), line, k); }), (Strings{"arc00003", "arc00002"}));
    EXPECT_EQ(each(node, [&](Cont k) { return need_same_dims(node, Arc(1), k); }), (Strings{"node00001", "node00002"}));
    EXPECT_TRUE(each(node, [&](Cont k) { return need_same_dims(node, Arc(11), k); }).empty());
}

TEST_F(FlowUnits, UnitsOfTheEndsThatHaveFunctionNodes) {
    const Term units = V();
    EXPECT_EQ(each(units, [&](Cont k) { return end_with_units(Arc(1), units, k); }), (Strings{"kg", "g"}));
    EXPECT_EQ(each(units, [&](Cont k) { return end_with_units(Arc(2), units, k); }), Strings{"kg"});
    EXPECT_TRUE(each(units, [&](Cont k) { return end_with_units(Arc(3), units, k); }).empty());
}

TEST_F(FlowUnits, EndpointUnitsAreSortedAndMustConvert) {
    EXPECT_EQ(endpoints(Arc(1)), "g []");
    EXPECT_EQ(endpoints(Arc(2)), "kg []");
    EXPECT_EQ(endpoints(Arc(3)), "open []");
    EXPECT_EQ(endpoints(Arc(4)), "kg mismatched_dimensions(s,s,kg,g)");
    EXPECT_EQ(endpoints(Arc(11)), "open []");
    // Two ends in the same units give one entry.
    ASSERT_TRUE(has_changed_class_refinement(N(13), F("of", {A("units"), A("kg")})));
    EXPECT_EQ(endpoints(Arc(4)), "kg []");
}

}  // namespace
}  // namespace eng::testing
