#include <gtest/gtest.h>

#include "dialog/trial_compilation.h"
#include "helpers/scripted_front_end.h"
#include "trial_model_fixture.h"

namespace eng::testing {
namespace {

class TrialCompilation : public TrialModelTest {
public:
    std::string trial(const std::string& equation, const Term& extra_inputs = Term(atoms::nil)) {
        const Term inputs = inputs_of(fn_of(v));
        const Term all = append_lists(L({inputs, extra_inputs}));
        const Term units = V(), dims = V(), used = V(), error = V();
        if (!test_eqn(term(equation), fn_of(v), term("[]"), all, units, dims, used, error)) return "fails";
        return label(F("r", {units, dims, used, error}));
    }
};

TEST_F(TrialCompilation, Explore) {
    for (const char* e : {"c + a + c", "sum([x]) + a", "a + m", "(a = 1, 2)", "(x = 1, x)", "prev(32)", "x", "[x]",
                          "([a] = [a] + 1, sum([a]))", "prev(3)", "prev(3) + [x]", "[x] + ([a] = prev(1), [a])",
                          "table(1)", "[[a], [a]]", "[a, c]", "3", "([b] = [x] * 2, sum([b]))"}) {
        std::cout << e << " => " << trial(e) << "\n";
    for (const char* types : {"[3]", "[int]", "[boolean]"}) {
        const Term units = V(), dims = V(), used = V(), error = V();
        test_eqn(term("index(1) is 2"), fn_of(v), term(types), inputs_of(fn_of(v)), units, dims, used, error);
        std::cout << types << label(F("r", {units, dims, used, error})) << "\n";
        const Term units2 = V(), dims2 = V(), used2 = V(), error2 = V();
        test_eqn(term("any(index(1) is 2)"), fn_of(v), term(types), inputs_of(fn_of(v)), units2, dims2, used2, error2);
        std::cout << types << label(F("r", {units2, dims2, used2, error2})) << "\n";
    }
    }
    std::cout << label(inputs_of(fn_of(v))) << "\n";
    const Term pop = submodel("P", top, {kind("population")});
    const Term p = with_function("p", "variable", pop);
    refine(fn_of(p), "units", term("kg"));
    chain("p>v", "influence", {{p, border("bp", pop)}, {pop, fn_of(v)}});
    const Term k = with_function("k", "variable", top);
    refine(fn_of(k), "units", term("cond_spec"));
    arc("k>v", k, fn_of(v), "influence");
    std::cout << label(inputs_of(fn_of(v))) << "\n";
    for (const char* e : {"{p}", "sum({p})", "k", "any(index(1) is 2)", "index(1) is 2", "k"})
        std::cout << e << " => " << trial(e) << "\n";
}

}  // namespace
}  // namespace eng::testing
