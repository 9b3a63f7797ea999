// The units of a trigger magnitude, read from the discrete inputs of the
// component whose equation uses it.
#include "expressions/trigger_magnitudes.h"

#include <gtest/gtest.h>

#include "editing/input_link_fixture.h"
#include "expressions/expression_walk.h"
#include "helpers/parsed_terms.h"
#include "path_goals.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class TriggerMagnitudes : public InputLinkTest {
protected:
    void SetUp() override {
        InputLinkTest::SetUp();
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)"}) facts().assertz(term(fact));
    }
    void TearDown() override {
        facts().clear(Atom("baseline"), 2);
        InputLinkTest::TearDown();
    }
    // A variable in `model` fed by one event for each of the use types
    // given (an empty text leaves the event's units unset).
    Term fed_by(const Term& model, const std::string& label, std::initializer_list<const char*> use_types) {
        const Term target = with_function(label, "variable", model);
        int n = 0;
        for (const char* use : use_types) {
            const std::string event = label + "_e" + std::to_string(++n);
            const Term e = with_function(event, "event", model);
            if (*use) refine(fn_of(e), "units", term(use));
            arc(event + "_to_" + label, e, fn_of(target), "influence");
        }
        return fn_of(target);
    }
    // units_for_trigger_mag/2 shown as its answer, "fails", or the error.
    std::string magnitude(const Term& component) {
        const Term units_dims = V();
        std::string out;
        const std::string error =
            raised([&] { out = units_for_trigger_mag(component, units_dims) ? label(units_dims) : "fails"; });
        return error.empty() ? out : "raises " + error;
    }
};

TEST_F(TriggerMagnitudes, TheEventsAgreeOnOneKindOfValueAndMergeTheirSizes) {
    refine(top, "eqn_units", A("Yes"));
    const struct {
        const char* label;
        std::initializer_list<const char*> uses;
        const char* result;
    } cases[] = {
        {"bool", {"boolean"}, "-(int,[])"},
        {"ints", {"int", "int"}, "-(int,[])"},
        {"same_unit", {"m", "m"}, "-(m,[])"},
        {"mixed_units", {"m", "s"}, "raises mixed_trigger_units(mixed_units,[m,s])"},
        {"int_and_unit", {"m", "int"}, "raises mixed_trigger_units(int_and_unit,[int,m])"},
        {"prefix", {"array(int, 3)", "array(array(int, 4), 3)"}, "-(int,[3,4])"},
        {"disagree", {"array(int, 3)", "array(int, 4)"}, "fails"},
        {"list_outside", {"list(array(int, 5))"}, "-(int,[5])"},
        {"list_inside", {"array(list(int), 5)"}, "-(int,[])"},
        {"bool_arrays", {"array(boolean, 2)", "array(boolean, 2)"}, "-(int,[2])"},
    };
    for (const auto& c : cases) EXPECT_EQ(magnitude(fed_by(top, c.label, c.uses)), c.result) << c.label;
}

TEST_F(TriggerMagnitudes, WithoutUnitsPhysicalUnitsAllCountAsOne) {
    const Term off = submodel("off", A("root"));
    refine(off, "eqn_units", A("No"));
    EXPECT_EQ(magnitude(fed_by(off, "mixed", {"m", "s"})), "-(1,[])");
}

TEST_F(TriggerMagnitudes, AComponentWithoutDiscreteInputsHasNoTriggeringEvents) {
    const Term quiet = fn_of(with_function("quiet", "variable", top));
    EXPECT_EQ(magnitude(quiet), "raises no_triggering_events(quiet)");
    EXPECT_EQ(labels(V(), [&](Cont k) { return units_for_evt_antecedents(quiet, V(), k); }), Strings{});
}

// Every input's use type is given in link order, duplicates and all.
TEST_F(TriggerMagnitudes, TheAntecedentsAreEachDiscreteInputInTurn) {
    refine(top, "eqn_units", A("Yes"));
    const Term fn = fed_by(top, "v", {"s", "m", "s"});
    const Term units = V();
    EXPECT_EQ(labels(units, [&](Cont k) { return units_for_evt_antecedents(fn, units, k); }),
              (Strings{"s", "m", "s"}));
}

// A triggered component binds the magnitude for the rest of its equation:
// the binding takes the magnitude's dimensions and units, and the rest
// reads the intermediate element by element.
TEST_F(TriggerMagnitudes, ABindingOfTheMagnitudeHasTheMagnitudesDimensions) {
    refine(top, "eqn_units", A("Yes"));
    const Term fn = fed_by(top, "v", {"array(int, 3)"});
    const Term units = V(), inst_out = V(), result = V();
    ASSERT_TRUE(make_intermediates(WalkCall{term("(trigger_magnitude('') = [1, 2, 3], trigger_magnitude(''))"), fn,
                                            term("[v]"), term("[]"), V(), term("[]"), term("[]"), I(1), V(), units,
                                            inst_out, result}));
    EXPECT_EQ(shown(F("r", {units, inst_out, result})),
              "r(int,[instance(constant,[trigger_magnitude___for_v,v],[1,2,3],array,const_int-[3]),"
              "instance(internal,inter([],[],[set(A,loop(3,const_int))]),trigger_magnitude(''),"
              "trigger_magnitude___for_v,int-[3])],part_result([set(B,loop(3,const_int))],"
              "[make(trigger_magnitude___for_v,[],[set(C,loop(3,D))],1,[assign(arr(this,trigger_magnitude___for_v,[C]),"
              "arr('',array,[C]))])],[made_at(trigger_magnitude___for_v,[set(B,loop(3,const_int))])],"
              "arr(this,trigger_magnitude___for_v,[B])))");
}

}  // namespace
}  // namespace eng::testing
