// The propagation of units and dimensions in process, on small models of
// drawn variables with units kg and m in a model T that uses units: what a
// re-derivation stores, the rebuild mark, the components downstream that
// follow, and the loops where a propagation must end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/input_link_fixture.h"
#include "editing/parameters.h"
#include "helpers/parsed_terms.h"
#include "interaction/propagation.h"
#include "model/graphics_vocabulary.h"
#include "model/model_test_support.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Builds small networks of variables in a model that uses units, runs spread_dims or spread_colour
// on one component and checks the units stored there and downstream. Equation and units live on a
// component's function node, so the helpers go through fn_of both to write and to read them. Links
// run from a component to the function node of the one it feeds, which is the path a change takes.
// Building a network is logged too, so a test that inspects the log drains it just before the step
// it watches.
class Propagation : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        refine(top, "eqn_units", A("Yes"));
        // Each unit is its own base, so kg and m do not fit each other and a mix of them counts as
        // a real change or an error.
        for (const char* fact : {"baseline(kg, kg)", "baseline(m, m)"}) facts().assertz(term(fact));
    }
    void TearDown() override {
        // The fact store outlives a test, so the base units and any remembered input links are
        // taken out before the next one.
        facts().clear(Atom("baseline"), 2);
        facts().retractall(F("input_links_were", {V()}));
        InputLinkTest::TearDown();
    }
    // A drawn variable whose implicit function node holds the equation and
    // the units, fed by each of the inputs.
    Term variable(const std::string& name, const std::string& equation, const std::string& units,
                  const std::vector<Term>& inputs = {}) {
        const Term v = with_function(name, "variable", top);
        EXPECT_TRUE(has_new_graphical_attribute(v, of("bounding_box", Ints({0, 0, 10, 10}))));
        set(v, "value", equation);
        set(v, "units", units);
        // Inputs have to exist already. A loop is therefore closed afterwards, by a separate feed
        // back to the first variable.
        for (const Term& input : inputs) feed(input, v);
        return v;
    }
    void feed(const Term& from, const Term& to) {
        const Term a = arc(label(from) + ">" + label(to), from, fn_of(to), "influence");
        EXPECT_TRUE(has_new_graphical_attribute(a, of("curve", Ints({0, 0}))));
    }
    static void set(const Term& component, const char* key, const std::string& value) {
        EXPECT_TRUE(add_parameter(fn_of(component), I(0), A(key), term(value))) << key;
    }
    static std::string units(const Term& component) {
        const Term u = V();
        // Terms are shown without spaces, so units set as "array(kg, 2)" are compared as
        // "array(kg,2)".
        return get_av_pair(fn_of(component), I(0), A("units"), u) ? show(u) : "none";
    }
    // The logged changes since the last call, those of `units` and `c_new`.
    static Strings stored() {
        Strings out;
        // Draining empties the log, including the entries filtered out here, so a second call sees
        // only what came later.
        for (const Term& e : drain_log()) {
            const std::string s = show(e);
            if (s.find("units") != std::string::npos || s.find("c_new") != std::string::npos) out.push_back(s);
        }
        return out;
    }
    static bool rebuild_marked(const Term& model) {
        const Term v = V();
        return get_av_pair(model, I(1), A("c_new"), v) && show(v) == "0";
    }
};

TEST_F(Propagation, AnUnchangedResultSetsOnlyTheRebuildMarkAndGoesNoFurther) {
    const Term a = variable("a", "3", "kg");
    const Term v = variable("v", "a * 2", "kg", {a});
    // Its m does not fit v's kg, so it would turn to kg if the propagation went past v; staying m
    // proves that it stopped.
    const Term w = variable("w", "v", "m", {v});  // stale, but nothing reaches it
    drain_log();
    ASSERT_TRUE(spread_dims(v));
    EXPECT_TRUE(rebuild_marked(top));
    EXPECT_EQ(units(v), "kg");
    EXPECT_EQ(units(w), "m");
}

TEST_F(Propagation, AMisfittingUnitTakesTheNewBaseAndEverythingDownstreamFollows) {
    const Term x = variable("x", "[1, 2]", "array(kg, 2)");
    const Term v = variable("v", "[x]", "array(m, 2)", {x});
    // The sum takes the dimension away, so once v holds array(kg,2) this becomes plain kg.
    const Term w = variable("w", "sum([v])", "m", {v});
    ASSERT_TRUE(spread_dims(v));
    // The new base with the old dimensions, then w re-derived in turn.
    EXPECT_EQ(units(v), "array(kg,2)");
    EXPECT_EQ(units(w), "kg");
}

TEST_F(Propagation, UnitsAndDimensionsBothChangedStoreTheNewUnitsWithTheNewDimensions) {
    const Term a = variable("a", "3", "kg");
    const Term v = variable("v", "a", "array(m, 2)", {a});
    ASSERT_TRUE(spread_dims(v));
    EXPECT_EQ(units(v), "kg");
}

TEST_F(Propagation, NewDimensionsKeepAUnitThatStillFits) {
    const Term x = variable("x", "[1, 2, 3]", "array(kg, 3)");
    // The base kg fits already and only the dimension is new, so the result is array(kg,3).
    const Term v = variable("v", "[x]", "kg", {x});
    ASSERT_TRUE(spread_dims(v));
    EXPECT_EQ(units(v), "array(kg,3)");
}

TEST_F(Propagation, AStateAndAnEquationThatLeavesAnInputUnusedKeepTheirUnits) {
    const Term a = variable("a", "3", "kg");
    const Term b = variable("b", "3", "kg");
    // The equation uses a but not b. With a alone as input the m would give way to kg.
    const Term v = variable("v", "a", "m", {a, b});
    const Term s = with_function("s", "state", top);
    set(s, "value", "a");
    set(s, "units", "m");
    feed(a, s);
    drain_log();
    for (const Term& c : {v, s}) {
        ASSERT_TRUE(spread_dims(c)) << label(c);
        EXPECT_EQ(units(c), "m") << label(c);
    }
    // Two components were derived but one entry is logged: the second finds the mark already set.
    EXPECT_EQ(stored(), Strings{"add(node_attribute(" + show(top) + ",c_new,0))"});
}

TEST_F(Propagation, AnErrorOnAFeedbackLoopMakesTheBaseAnyOnce) {
    // No input is called zz, so the equation is in error; the link from q back to p puts p on a
    // loop.
    const Term p = variable("p", "q + zz", "kg");
    const Term q = variable("q", "p", "kg", {p});
    feed(q, p);
    ASSERT_TRUE(spread_dims(p));
    EXPECT_EQ(units(p), "any");
    drain_log();
    ASSERT_TRUE(spread_dims(p));
    EXPECT_EQ(units(p), "any");
    // Other entries may appear, but a second run must not store units again, or the loop would
    // keep feeding itself.
    for (const std::string& change : stored()) EXPECT_EQ(change.find("units"), std::string::npos) << change;
}

TEST_F(Propagation, AnErrorOffALoopKeepsTheStoredUnits) {
    const Term m = variable("m", "1", "m");
    const Term k = variable("k", "1", "kg");
    // kg and m cannot be added, and with no way back from v to itself the error leaves the stored
    // kg alone.
    const Term v = variable("v", "k + m", "kg", {k, m});
    ASSERT_TRUE(spread_dims(v));
    EXPECT_EQ(units(v), "kg");
}

TEST_F(Propagation, ASubmodelIsRefreshedWithoutARebuildMarkAndACloudFails) {
    const Term s = submodel("S", top);
    const Term cloud = node("cloud", "cloud", top);
    drain_log();
    EXPECT_TRUE(spread_dims(s));
    EXPECT_FALSE(rebuild_marked(top));
    EXPECT_FALSE(spread_dims(cloud));
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(Propagation, WithoutAStoredEquationOnlyTheRebuildMarkIsSet) {
    const Term v = with_function("v", "variable", top);
    drain_log();
    // The call fails, yet the rebuild mark is logged, so a caller cannot take false to mean an
    // unchanged model.
    EXPECT_FALSE(spread_dims(v));
    EXPECT_EQ(stored(), Strings{"add(node_attribute(" + show(top) + ",c_new,0))"});
}

TEST_F(Propagation, ALoopOfThreeVariablesCarriesAUnitChangeRoundAndEnds) {
    const Term a = variable("a", "c", "m");
    const Term b = variable("b", "a", "m", {a});
    const Term c = variable("c", "b", "m", {b});
    feed(c, a);
    set(a, "value", "c");
    // a's units change by hand; the change goes round the loop once.
    EXPECT_TRUE(add_parameter(fn_of(a), I(0), A("units"), A("kg")));
    // The change turns b from m to kg, then c, and comes back to a, which already holds kg, so
    // nothing more is passed on.
    spread_colour(a, A("units"));
    EXPECT_EQ(units(b), "kg");
    EXPECT_EQ(units(c), "kg");
    EXPECT_EQ(units(a), "kg");
    drain_log();
    spread_colour(a, A("units"));
    for (const std::string& change : stored()) EXPECT_EQ(change.find("units"), std::string::npos) << change;
}

}  // namespace
}  // namespace eng::testing
