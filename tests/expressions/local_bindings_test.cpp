// Forms that reshape the compile: ready/1 and the trigger magnitude in a
// trial compile.
#include <gtest/gtest.h>

#include "compile_goals.h"

namespace eng::testing {
namespace {

class SpecialForms : public CompileTest {
protected:
    // The walk of Expr for y at the top level in Phase with the
    // intermediates Inst: Units, IntermediatesOut and the result, or what
    // it raised.
    std::string walked(const std::string& expr, const Term& phase, const std::string& inst = "[]") const {
        const Term args = term(with_ids("args(" + expr + ", " + inst + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), id("y"), term("[y]"), term("[]"), V(), args.arg(1), term("[]"),
                            phase, V(), units, inst_out, result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        const std::string out = shown(F("r", {units, inst_out, result}));
        return with_labels(out.substr(2, out.size() - 3));
    }
};

const std::string a = "param(arr(this, a, []), int, [], _, [])";
const std::string b = "param(arr(this, b, []), m, [], _, [])";
const std::string made = "[instance(internal, inter([], [], []), k, k_for_y, int-[])]";

// ready/1 compiles nothing: it waits for each array it names, once, in the
// order first met, and keeps the intermediates made before it.
TEST_F(SpecialForms, ReadyWaitsForWhatItsArgumentReads) {
    EXPECT_EQ(walked("ready(" + a + " + " + b + " * " + a + ")", I(1), made),
              "int,[instance(internal,inter([],[],[]),k,k_for_y,int-[])],part_result([],[],[a,b],1)");
    EXPECT_EQ(walked("ready(3)", I(1)), "int,[],part_result([],[],[],1)");
}

// Only a trial compile stands in for the magnitude; a build compiles the
// built-in function.
TEST_F(SpecialForms, TheTrialCompileTakesTheTriggerMagnitudeFromTheInputs) {
    EXPECT_EQ(walked("trigger_magnitude('')", A("dummy")), "raises no_triggering_events(y)");
    EXPECT_EQ(walked("trigger_magnitude('')", I(1)),
              "raises wrong_no_of_args(trigger_magnitude(''),built-in,trigger_magnitude,0,1)");
}

}  // namespace
}  // namespace eng::testing
