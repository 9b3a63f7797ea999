// A component's own settings as the instantiation reads them: units and
// dimensions, unit conversion of a value, input pairs, bounds and the
// default value of a parameter.
#include "compiler/component_settings.h"

#include <gtest/gtest.h>

#include "equations/units_fixture.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"

namespace eng::testing {
namespace {

// Over the small units library of the equation tests.
class WithUnits : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        // Unit facts outlast a single test, so they are cleared before loading, and again on
        // teardown, to keep this library from mixing with another one.
        forget_unit_facts();
        load_units_library(units_library_path());
    }
    void TearDown() override {
        forget_unit_facts();
        InstanceTreeTest::TearDown();
    }
};

class ComponentSettings : public WithUnits {
protected:
    // Adds a variable below top and refines it once per pair. A key that isn't listed stays unset,
    // which is how the cases below reach the fallbacks.
    Term with_settings(const std::string& label, std::initializer_list<std::pair<const char*, Term>> settings) {
        const Term n = named(label, "variable", top);
        for (const auto& [key, value] : settings) refine(n, key, value);
        return n;
    }
};

// Nested arrays are peeled from the outside in: array(array(int, colour), 4) gives the base int
// and the sizes [4,colour], outermost first. A component without units counts as 1 with no sizes.
TEST_F(ComponentSettings, UnitsAreTheBaseOfTheTypeAndItsResolvedSizes) {
    // Declares colour with three members on the enclosing model. The expected size is still the
    // name colour and not the number 3.
    refine(top, "enum_types", L({F("-", {A("colour"), L({A("red"), A("green"), A("blue")})})}));
    const struct {
        std::optional<const char*> units;
        const char* result;
    } cases[] = {
        {std::nullopt, "r(1,[])"},
        {"m", "r(m,[])"},
        {"array(array(int, colour), 4)", "r(int,[4,colour])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units.value_or("none"));
        // Units that are absent must be tested by leaving the key out, hence the optional and the
        // empty list of settings.
        const Term n = c.units ? with_settings("n", {{"units", term(*c.units)}}) : with_settings("n", {});
        const Term units = V(), dims = V();
        ASSERT_TRUE(get_units(n, units, dims));
        EXPECT_EQ(lettered(F("r", {units, dims})), c.result);
    }
}

// The factor is the size of the source unit over that of the target: km to m multiplies by
// 1000.0/1.0. Equal, incommensurable and unknown units all give the value back unchanged.
TEST_F(ComponentSettings, ConversionHappensOnlyBetweenDifferentCommensurableUnits) {
    const struct {
        const char *from, *to, *result;
    } cases[] = {
        {"int", "1", "x"},
        {"m", "m", "x"},
        {"km", "m", "x*(1000.0/1.0)"},
        {"m", "s", "x"},
        {"nonsense", "m", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const Term out = V();
        // Success is required in every case, even from metres to seconds, where no conversion
        // takes place.
        ASSERT_TRUE(try_conversion(A("x"), term(c.from), term(c.to), out));
        EXPECT_EQ(text(out), c.result);
    }
}

// The lower bound is applied first and the upper one around it. With bounds 0 and 10 a value of 12
// passes max(0,12) as 12 and leaves min(10,12) as 10. Were the bounds crossed, the upper one would
// win. A bound may also be an expression such as 2*k, which is put in unevaluated.
TEST_F(ComponentSettings, BoundsClampWithTheBoundFirstAndMinOutermost) {
    const Term empty = Term::atom("");
    const struct {
        std::initializer_list<std::pair<const char*, Term>> bounds;
        const char* result;
    } cases[] = {
        {{{"min_val", I(0)}, {"max_val", I(10)}}, "min(10,max(0,e))"},
        {{{"max_val", I(10)}}, "min(10,e)"},
        {{{"min_val", empty}}, "e"},
        {{{"min_val", empty}, {"max_val", F("*", {I(2), A("k")})}}, "min(2*k,e)"},
        {{}, "e"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        // The counter rises only here, after the trace has taken it, so the trace and the label
        // carry the same number.
        const Term n = with_settings("n" + std::to_string(i++), c.bounds);
        const Term out = V();
        ASSERT_TRUE(apply_minmax(n, A("e"), out));
        EXPECT_EQ(text(out), c.result);
    }
}

// Kind 1 takes a set value first, here 3*x in spite of the bounds, and otherwise the midpoint.
// Integer midpoints are cut towards zero: 1 and 4 give 2, while -3 and 0 give -1.5 and so -1.
// Integer units also want integer bounds, which is why 1.0 and 4 fail. Without bounds, boolean
// falls back to 0 and a(colour) to 1. Kind 2 gives use_param_state even where a value is set.
TEST_F(ComponentSettings, DefaultsByKindValueTypeAndBounds) {
    const struct {
        std::initializer_list<std::pair<const char*, Term>> settings;
        const char* units;
        int kind;
        const char* result;
    } cases[] = {
        {{{"min_val", I(1)}, {"max_val", I(4)}}, "int", 1, "2"},
        {{{"min_val", I(1)}, {"max_val", I(4)}}, "real", 1, "2.5"},
        {{{"min_val", I(-3)}, {"max_val", I(0)}}, "int", 1, "-1"},
        {{{"min_val", Term::flt(0.5)}, {"max_val", I(2)}}, "m", 1, "1.25"},
        {{}, "boolean", 1, "0"},
        {{}, "a(colour)", 1, "1"},
        {{{"value", term("3*x")}, {"min_val", I(1)}, {"max_val", I(4)}}, "int", 1, "3*x"},
        {{{"value", I(7)}}, "int", 2, "use_param_state"},
        {{}, "m", 2, "use_param_state"},
        {{{"min_val", I(1)}}, "int", 1, "fails"},
        {{}, "m", 0, "fails"},
        // Bounds that are no numbers give no midpoint.
        {{{"min_val", A("low")}, {"max_val", I(4)}}, "real", 1, "fails"},
        {{{"min_val", Term::atom("")}, {"max_val", I(4)}}, "int", 1, "fails"},
        {{{"min_val", Term::flt(1.0)}, {"max_val", I(4)}}, "int", 1, "fails"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        const Term n = with_settings("n" + std::to_string(i++), c.settings);
        const Term out = V();
        EXPECT_EQ(choose_default_value(n, term(c.units), I(c.kind), out) ? text(out) : "fails", c.result);
    }
}

// A variable y with its function node, fed by an event e and a variable x
// in metres; the influences carry their names and use types as given.
class InputPairs : public WithUnits {
protected:
    void SetUp() override {
        WithUnits::SetUp();
        y = with_function("y", "variable", top);
        event = named("e", "event", top);
        // Both influences end at y's function node, not at y, because that node is what the pairs
        // are generated for.
        trigger = arc("trigger", event, fn_of(y), "influence");
        x = with_function("x", "variable", top);
        // The units sit on x's function node and are the source side of the conversion tested
        // below.
        refine(fn_of(x), "units", A("m"));
        reading = arc("reading", x, fn_of(y), "influence");
    }
    Strings pairs(const char* kind) {
        const Term pair = V();
        Strings out;
        // The one variable `pair` serves every solution, so each is rendered inside the callback
        // while its binding holds. Returning false means that no pair is accepted as final.
        generate_input_pair(fn_of(y), A(kind), pair, [&] {
            out.push_back(lettered(pair));
            return false;
        });
        return out;
    }
    Term y, event, trigger, x, reading;
};

// x feeds the same function node but is missing from the result, as it is no discrete input.
// Without a role, the event's own name fills both name fields.
TEST_F(InputPairs, ADiscreteInputIsNamedByItsRoleTextsAndSharesItsTarget) {
    EXPECT_EQ(pairs("discrete"), Strings({"input_pair(e,e,A,input(in_hierarchy,A,none,any))"}));
    // Changes the link between two identical queries: with use_sofar at 1 the same input comes
    // back wrapped in sofar.
    EXPECT_TRUE(has_new_attribute(trigger, of("use_sofar", I(1))));
    EXPECT_EQ(pairs("discrete"), Strings({"input_pair(e,e,A,sofar(input(in_hierarchy,A,none,any)))"}));
}

TEST_F(InputPairs, AnIdentifiedInputIsConvertedToItsUnitsOfUse) {
    // Until the link has a role, it gives no identified input.
    EXPECT_EQ(pairs("identified"), Strings());
    // The role supplies the name xs and the units of use km, which take the place of the plain
    // name and of any.
    const Term use = F("use", {A("none"), A("in_hierarchy"), A("xs"), A("km")});
    EXPECT_TRUE(has_new_attribute(reading, of("role", L({use}))));
    // x is in metres and used in kilometres, so it is multiplied by 1/1000: 2500 m are read as 2.5
    // km.
    const Strings in_km{"input_pair(xs,x,A,*(input(in_hierarchy,A,none,km),/(1.000000,1000.000000)))"};
    EXPECT_EQ(pairs("identified"), in_km);
    // A use_sofar of 0 acts as if it were unset, so the pair must not change.
    EXPECT_TRUE(has_new_attribute(reading, of("use_sofar", I(0))));
    EXPECT_EQ(pairs("identified"), in_km);
    // The continuous reading of the same link is that pair too; the event
    // is no continuous input.
    EXPECT_EQ(pairs("continuous"), in_km);
}

}  // namespace
}  // namespace eng::testing
