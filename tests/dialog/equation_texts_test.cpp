// The equation text of a component: the typed text, the stored equation
// written out, and a state's rules as event and effect pairs.
#include <gtest/gtest.h>

#include "dialog/equation_texts.h"
#include "opening_model_fixture.h"

namespace eng::testing {
namespace {

class EquationTexts : public OpeningModelTest {};

std::string shown(const std::optional<Term>& t) { return t ? text(*t) : "none"; }

TEST_F(EquationTexts, TheTypedTextComesFirstThenTheWrittenValue) {
    struct Case {
        Properties properties;
        const char* text;
    } cases[] = {
        {{{"spec", "'a*2'"}, {"value", "a*2"}}, "'a*2'"},
        {{{"spec", "''"}, {"value", "a*2"}}, "''"},
        // An empty list or a number is no typed text.
        {{{"spec", "[]"}, {"value", "a + b*2"}}, "'a+b*2'"},
        {{{"spec", "3"}, {"value", "max(a, 1)"}}, "'max(a,1)'"},
        // A written value that reads as a number is that number.
        {{{"value", "5"}}, "5"},
        {{{"value", "-2"}}, "-2"},
        {{{"value", "'a b'"}}, "'a b'"},
        {{}, "none"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Term fn = holder("v" + std::to_string(++n), "variable", c.properties);
        EXPECT_EQ(shown(eqn_for(fn)), c.text) << n;
    }
}

TEST_F(EquationTexts, RuleTermsGiveTheirPairsEventFirst) {
    struct Case {
        const char* rules;
        const char* pairs;
    } cases[] = {
        {"on('x+1', e1)", "[[e1,'x+1']]"},
        {"(on(0, 'reset...'), (on(a, e1), on(b, e2)))", "[['reset...',0],[e1,a],[e2,b]]"},
        {"x", "none"},
        {"''", "none"},
        {"a + b", "none"},
        {"(on(a, e1), x)", "none"},
        {"(x, on(a, e1))", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(expand_spec(term(c.rules))), c.pairs) << c.rules;
}

TEST_F(EquationTexts, AnEventTakesTheEffectOfItsFirstRuleOrNone) {
    const Term pairs = term("[[e1, a], [e2, b], [e1, c]]");
    EXPECT_EQ(text(list_evt_efct_pairs(pairs, A("e1"))), "[e1,a]");
    EXPECT_EQ(text(list_evt_efct_pairs(pairs, A("e2"))), "[e2,b]");
    EXPECT_EQ(text(list_evt_efct_pairs(pairs, A("e3"))), "[e3,'']");
    EXPECT_EQ(text(list_evt_efct_pairs(A("a*2"), A("e1"))), "[e1,'']");
}

TEST_F(EquationTexts, AComponentsTextDependsOnItsClassAndItsHoldersSpec) {
    struct Case {
        const char* cls;
        Properties properties;
        const char* text;
    } cases[] = {
        {"state", {{"spec", "(on(0, 'reset...'), on(go, e2))"}}, "[['reset...',0],[e2,go]]"},
        // A state's spec is its rules or nothing.
        {"state", {{"spec", "'a+b'"}}, "none"},
        {"state", {{"value", "a"}}, "a"},
        {"variable", {}, "''"},
        {"compartment", {{"spec", "'10'"}}, "'10'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Term host = component("c" + std::to_string(++n), c.cls, c.properties);
        EXPECT_EQ(shown(pick_equation(host)), c.text) << n;
    }
    // Without a function of its own: a text box, a submodel.
    EXPECT_EQ(shown(pick_equation(named("note", "text", top))), "none");
    EXPECT_EQ(shown(pick_equation(top)), "none");
}

// A variable drawn in the style without function nodes holds its own
// equation.
TEST_F(EquationTexts, AComponentWithoutFunctionNodeHoldsItsOwnText) {
    const Term v = named("v", "variable", top);
    refine(v, "spec", A("b+1"));
    EXPECT_EQ(shown(pick_equation(v)), "'b+1'");
}

}  // namespace
}  // namespace eng::testing
