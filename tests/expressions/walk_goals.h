// The expression walk run on one expression of the small model of
// compile_goals.h, defining y at the top level, for the tests of its
// array rules.
#pragma once

#include <string>

#include "compile_goals.h"

namespace eng::testing {

class ArrayWalkTest : public CompileTest {
protected:
    // Units, IntermediatesOut and the result of walking Expr, or what it
    // raised.  NameGen and IntermediatesIn may be shared across walks.
    std::string walked(const std::string& expr, const std::string& phase = "1", const Term& name_gen = V(),
                       const Term& inst_in = term("[]"), const std::string& comp = "$y") const {
        const Term args = term(with_ids("args(" + expr + ", " + comp + ", " + phase + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), args.arg(1), term("[y]"), term("[]"), V(), inst_in, term("[]"),
                            args.arg(2), name_gen, units, inst_out, result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        last_inst_out_ = inst_out;
        const std::string out = shown(F("r", {units, inst_out, result}));
        return with_labels(out.substr(2, out.size() - 3));
    }
    mutable Term last_inst_out_ = term("[]");
};

}  // namespace eng::testing
