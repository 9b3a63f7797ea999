// The rules of a state: one choice level per rule, first rule outermost,
// each event summed over its dimensions; the reset rule gives the initial
// value and no level.
#include "compiler/state_rules.h"

#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

class StateRules : public TermsTest {
protected:
    // "value / initial" or "fails".
    static std::string chosen(const char* rules) {
        const Term value = Term::var(), initial = Term::var();
        if (!choosify(term(rules), Term::atom("state"), value, initial)) return "fails";
        return text(value) + " / " + (initial.is_var() ? std::string("unbound") : text(initial));
    }
};

TEST_F(StateRules, EachRuleIsOneLevelTheFirstOutermost) {
    const struct {
        const char *rules, *result;
    } cases[] = {
        {"on(0, 'reset...')", "prev(0) / 0"},
        {"(on(1, input(l, t1, none, real)), on(0, 'reset...'))",
         "choose(happens(input(l,t1,none,real)),1,prev(0)) / 0"},
        // The place of the reset rule does not change the other levels.
        {"(on(0, 'reset...'), on(1, input(l, t1, none, real)))",
         "choose(happens(input(l,t1,none,real)),1,prev(0)) / 0"},
        {"(on(a, input(l, t1, none, real)), on(b, input(l, t2, none, real)), on(c, input(l, t3, none, real)))",
         "choose(happens(input(l,t1,none,real)),a,choose(happens(input(l,t2,none,real)),b,"
         "choose(happens(input(l,t3,none,real)),c,prev(0)))) / unbound"},
        {"(on(5, 'reset...'), on(5, 'reset...'))", "prev(0) / 5"},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen(c.rules), c.result) << c.rules;
}

TEST_F(StateRules, EventsAreSummedOverAllTheirDimensions) {
    const struct {
        const char *rules, *result;
    } cases[] = {
        {"on(1, input(l, t, none, boolean))", "choose(happens(choose(input(l,t,none,boolean),1,0)),1,prev(0)) / unbound"},
        {"on(1, sofar(input(l, t, none, array(array(real, 2), 3))))",
         "choose(happens(sum(sum(sofar(input(l,t,none,array(array(real,2),3)))))),1,prev(0)) / unbound"},
        {"on(1, input(l, t, none, list(boolean)))",
         "choose(happens(sum(choose(input(l,t,none,list(boolean)),1,0))),1,prev(0)) / unbound"},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen(c.rules), c.result) << c.rules;
}

TEST_F(StateRules, AnythingButRulesOverInputsFails) {
    for (const char* rules : {
             "(on(0, 'reset...'), on(1, 'reset...'))",  // resets that disagree
             "on(1, e1)",                                // an event that is no input
             "(on(1, input(l, t, none, real)), 7)",      // a rule of another form
             "x + 1",
         })
        EXPECT_EQ(chosen(rules), "fails") << rules;
}

TEST_F(StateRules, AFailureLeavesTheInitialValueUnbound) {
    const Term initial = Term::var();
    EXPECT_FALSE(choosify(term("(on(1, e1), on(0, 'reset...'))"), Term::atom("state"), Term::var(), initial));
    EXPECT_TRUE(initial.is_var());
}

}  // namespace
}  // namespace eng::testing
