// The rules of a state in the equation dialog: the stored chains split into
// rule forms and built back, the forms chosen for the current triggers,
// an edited rule taken in, the effects' units and dimensions combined, and
// the rules stored.  Also the exchange's facts, which a nested exchange
// must leave to the outer one.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string>

#include "dialog/exchange_facts.h"
#include "dialog/rule_forms.h"
#include "editing/parameters.h"
#include "terms/fact_store.h"
#include "trial_model_fixture.h"

namespace eng::testing {
namespace {

// Takes a state's rules from their stored shape to the dialog's forms and back, comparing printed
// terms. Stored rules are two parallel comma chains, on(Text, Trigger) in the spec and
// on(Expression, Trigger) in the value. A form joins both as
// ((Trigger-Text)-Expression)-(Units-Dimensions). The RuleFormats and RuleForms tests work on
// parsed terms alone, while CombiningRules and StateRules run on the model fixture, where
// StateRules reads units from inputs and stores rules on a function node.
std::string shown(const Term& t) { return text(t); }

// A text with each variable name written _.
std::string without_var_names(const std::string& out) {
    std::string result;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // An underscore opens a variable name only at the start or after a character that is no
        // letter or digit, so the one inside an atom like table_data stays. The cast is needed
        // because isalnum is undefined for negative char values.
        if (out[i] == '_' && (i == 0 || !std::isalnum(static_cast<unsigned char>(out[i - 1])))) {
            result += '_';
            while (i + 1 < out.size() && (std::isalnum(static_cast<unsigned char>(out[i + 1])) || out[i + 1] == '_')) ++i;
            // The name has been skipped up to its last character, and the loop's own ++i steps
            // past that: [units=_12,dims=[]] becomes [units=_,dims=[]].
            continue;
        }
        result += out[i];
    }
    return result;
}

std::string plain(const Term& t) { return without_var_names(shown(t)); }

struct SplitCase {
    const char* what;
    const char* spec;
    const char* value;
    const char* forms;  // "fails" when the pair does not correspond
};

TEST(RuleFormats, StoredChainsSplitIntoFormsOrFail) {
    // Both chains must have the same length and the same trigger at each link. One mismatch, such
    // as e2 against e9 in the second link, fails the whole split instead of giving the forms
    // before it.
    const SplitCase cases[] = {
        {"no rules", "''", "''", "[]"},
        {"one rule", "on('1', e1)", "on(1, e1)", "[e1-'1'-1-_]"},
        {"a chain", "(on('1', 'reset...'), on('x+1', e2), on(y, e3))", "(on(1, 'reset...'), on(x+1, e2), on(y, e3))",
         "['reset...'-'1'-1-_,e2-'x+1'-(x+1)-_,e3-y-y-_]"},
        {"triggers differ at one place", "(on('1', e1), on('2', e2))", "(on(1, e1), on(2, e9))", "fails"},
        {"a longer spec chain", "(on('1', e1), on('2', e2))", "on(1, e1)", "fails"},
        {"a longer value chain", "on('1', e1)", "(on(1, e1), on(2, e2))", "fails"},
        {"a link that is no rule", "(on('1', e1), '2')", "(on(1, e1), 2)", "fails"},
        {"an empty spec beside a value", "''", "on(1, e1)", "fails"},
        {"a plain equation", "'a+b'", "a+b", "fails"},
    };
    for (const SplitCase& c : cases) {
        const Term forms = Term::var();
        const bool split = convert_rule_format(term(c.spec), term(c.value), forms);
        EXPECT_EQ(split ? plain(forms) : "fails", c.forms) << c.what;
    }
}

TEST(RuleFormats, FormsBuildChainsInTheirOrderAndSplitBackAlike) {
    // With the chains unbound and the forms given, the same call works the other way and builds
    // both chains.
    const Term spec = V(), value = V();
    const Term forms = term("[((e2-'1')-1)-(int-[]), (('reset...'-'x*2')-(x*2))-(kg-[3])]");
    ASSERT_TRUE(convert_rule_format(spec, value, forms));
    EXPECT_EQ(shown(spec), "on('1',e2),on('x*2','reset...')");
    EXPECT_EQ(shown(value), "on(1,e2),on(x*2,'reset...')");
    const Term back = V();
    ASSERT_TRUE(convert_rule_format(spec, value, back));
    // The chains carry no units, so int-[] and kg-[3] are lost on the way and each form comes back
    // with an unbound right side.
    EXPECT_EQ(plain(back), "[e2-'1'-1-_,'reset...'-'x*2'-x*2-_]");

    const Term none_spec = V(), none_value = V();
    ASSERT_TRUE(convert_rule_format(none_spec, none_value, Term(atoms::nil)));
    EXPECT_EQ(shown(none_spec) + " " + shown(none_value), "'' ''");
    EXPECT_FALSE(convert_rule_format(V(), V(), term("[not_a_form]")));
}

TEST(RuleForms, EachCurrentTriggerGetsItsFirstFormOrABlankOne) {
    // The result follows the trigger list, not the forms: e9 is no current trigger and drops out,
    // e2 takes '1' and not the later '5', and e1, without a form, gets a blank one.
    const Term forms = term(
        "[((e9-'7')-7)-(int-[]), ((e2-'1')-1)-(int-[]), ((e2-'5')-5)-(int-[]), (('reset...'-'0')-0)-(int-[])]");
    EXPECT_EQ(shown(select_current_triggers(forms, term("['reset...', e1, e2]"))),
              "['reset...'-'0'-0-(int-[]),e1-[]-''-(any-[]),e2-'1'-1-(int-[])]");
    EXPECT_EQ(shown(select_current_triggers(Term(atoms::nil), term("['reset...']"))),
              "['reset...'-[]-''-(any-[])]");
}

TEST(RuleForms, AnEditedRuleMovesToTheFront) {
    const Term forms = term("[(('reset...'-[])-'')-(any-[]), ((e1-'1')-1)-(int-[]), ((e2-[])-'')-(any-[])]");
    EXPECT_EQ(shown(update_rules(forms, term("((e2-'3')-3)-(int-[])"))),
              "[e2-'3'-3-(int-[]),'reset...'-[]-''-(any-[]),e1-'1'-1-(int-[])]");
    // Only the first form of the trigger gives way: '1' is replaced by '3' at the front, and the
    // second form '2' stays.
    EXPECT_EQ(shown(update_rules(term("[((e1-'1')-1)-(int-[]), ((e1-'2')-2)-(int-[])]"), term("((e1-'3')-3)-(int-[])"))),
              "[e1-'3'-3-(int-[]),e1-'2'-2-(int-[])]");
    // A trigger that has no form yet is simply added.
    EXPECT_EQ(shown(update_rules(Term(atoms::nil), term("((e5-'3')-3)-(int-[])"))), "[e5-'3'-3-(int-[])]");
}

struct CombineCase {
    const char* what;
    const char* forms;
    const char* combined;  // "fails" when they do not combine
};

class CombiningRules : public TrialModelTest {};

TEST_F(CombiningRules, EffectsShareOneValueTypeAndTheLongestDimensions) {
    // Dimensions are matched from the innermost outwards: [3] fits the end of [2,3] and the longer
    // list wins, while [2] against [3] fails. An effect whose units are any comes out as int, but
    // an empty list stays any.
    const CombineCase cases[] = {
        {"no effects", "[]", "any-[]"},
        {"one effect of no units yet", "[((e1-'1')-1)-(any-[])]", "int-[]"},
        {"whole numbers", "[((e1-'1')-1)-(int-[]), ((e2-'2')-2)-(const_int-[])]", "int-[]"},
        {"a truth value and a number", "[((e1-t)-t)-(boolean-[]), ((e2-'2')-2)-(int-[])]", "fails"},
        {"kilograms twice", "[((e1-a)-a)-(kg-[]), ((e2-c)-c)-(kg-[])]", "kg-[]"},
        {"kilograms and metres", "[((e1-a)-a)-(kg-[]), ((e2-m)-m)-(m-[])]", "fails"},
        {"a row inside a table", "[((e1-x)-x)-(int-[3]), ((e2-y)-y)-(int-[2, 3])]", "int-[2,3]"},
        {"rows of other lengths", "[((e1-x)-x)-(int-[2]), ((e2-y)-y)-(int-[3])]", "fails"},
        {"units not worked out", "[((e1-x)-x)-_, ((e2-a)-a)-(kg-[])]", "kg-[]"},
    };
    for (const CombineCase& c : cases) {
        const std::optional<Term> combined = combine_dims(term(c.forms));
        EXPECT_EQ(combined ? shown(*combined) : "fails", c.combined) << c.what;
    }
}

// A state s (function node s_fn) fed by the events e1 and e2 and by the
// variable w (units kg); a stands for v's input a of the base fixture.
class StateRules : public TrialModelTest {
public:
    void SetUp() override {
        TrialModelTest::SetUp();
        s = with_function("s", "state", top);
        for (const char* event : {"e1", "e2"}) {
            const Term e = with_function(event, "event", top);
            // The arcs end at the function node, since that is the node whose inputs_of the tests
            // read.
            arc(std::string(event) + ">s", e, fn_of(s), "influence");
        }
        const Term w = with_function("w", "variable", top);
        // Gives a rule whose effect is w units to find, which then show up as kg-[] in its form.
        refine(fn_of(w), "units", A("kg"));
        arc("w>s", w, fn_of(s), "influence");
        holder = fn_of(s);
        // Working out an effect's units depends on this fact: initialize_dims fails once it is
        // withdrawn.
        defaults.emplace(term("def_unit_and_index_type_list_are(_-_, [])"));
    }
    void TearDown() override {
        // Does nothing if the test has already withdrawn the fact, as resetting an empty optional
        // is allowed.
        defaults.reset();
        TrialModelTest::TearDown();
    }

    // Prints a property of the holder, or none where it is absent, so a removed property can be
    // told from one stored as '', which prints with its quotes.
    std::string property(const char* key) {
        const Term value = V();
        if (!get_av_pair(holder, Term::integer(0), A(key), value)) return "none";
        return shown(value);
    }

    Term s, holder;
    std::optional<OwnedFact> defaults;
};

TEST_F(StateRules, AStateWithoutRulesHasABlankFormPerTrigger) {
    // The triggers are reset... and the two events; the variable w is an input too but gets no
    // form.
    const std::optional<Term> forms = extract_rule_forms(holder, inputs_of(holder));
    ASSERT_TRUE(forms);
    EXPECT_EQ(shown(*forms), "['reset...'-[]-''-(any-[]),e1-[]-''-(any-[]),e2-[]-''-(any-[])]");
}

TEST_F(StateRules, StoredRulesGetTheirUnitsAndRulesOfGoneTriggersAreLeftOut) {
    // The rule for e7 goes, as e7 does not feed s. The others are put in trigger order: w brings
    // its kg, the unknown name zz leaves any-[], and e1 gets a blank form.
    refine(holder, "spec", term("(on('w', e2), on('1', e7), on('zz', 'reset...'))"));
    refine(holder, "value", term("(on(w, e2), on(1, e7), on(zz, 'reset...'))"));
    const std::optional<Term> forms = extract_rule_forms(holder, inputs_of(holder));
    ASSERT_TRUE(forms);
    EXPECT_EQ(shown(*forms), "['reset...'-zz-zz-(any-[]),e1-[]-''-(any-[]),e2-w-w-(kg-[])]");
}

TEST_F(StateRules, RulesThatDoNotPairUpGiveNoForms) {
    refine(holder, "spec", term("on('1', e1)"));
    refine(holder, "value", term("(on(1, e1), on(2, e2))"));
    // Failure is an empty optional, distinct from the blank forms that a state without rules gets.
    EXPECT_FALSE(extract_rule_forms(holder, inputs_of(holder)));
}

TEST_F(StateRules, AnEffectIsCompiledForItsUnitsAndDimensions) {
    const Term inputs = inputs_of(fn_of(v));
    for (const auto& [effect, units] : {std::pair{"a", "kg-[]"}, {"[x]", "kg-[3]"}, {"zz", "any-[]"}, {"''", "any-[]"}}) {
        // The right side is left unbound for initialize_dims to fill, and is read back from the
        // same term through arg(1).
        const Term form = F("-", {F("-", {F("-", {A("e1"), A("t")}), term(effect)}), V()});
        ASSERT_TRUE(initialize_dims(form, fn_of(v), inputs)) << effect;
        EXPECT_EQ(shown(form.arg(1)), units) << effect;
    }
    defaults.reset();
    // The effect a, which gave kg-[] above, now fails outright instead of falling back to any-[].
    EXPECT_FALSE(initialize_dims(term("((e1-a)-a)-_"), fn_of(v), inputs));
}

TEST_F(StateRules, RulesWithEffectsAreStoredInTheirOrder) {
    // The blank reset... form in the middle is passed over, the two others keep their order, and
    // int with const_int gives int.
    const std::optional<Term> units = add_rule_specs_and_vals(
        holder, term("[((e2-'1')-1)-(int-[]), (('reset...'-[])-'')-(any-[]), (('reset...'-'2')-2)-(const_int-[])]"));
    ASSERT_TRUE(units);
    EXPECT_EQ(shown(*units), "int");
    EXPECT_EQ(property("spec"), "on('1',e2),on('2','reset...')");
    EXPECT_EQ(property("value"), "on(1,e2),on(2,'reset...')");

    // The first dimension is the outermost array, so [2, 3] gives two rows of three. The call also
    // replaces the rules stored before it.
    EXPECT_EQ(shown(*add_rule_specs_and_vals(holder, term("[((e1-x)-x)-(kg-[2, 3])]"))), "array(array(kg,3),2)");
    EXPECT_EQ(property("spec"), "on(x,e1)");
}

TEST_F(StateRules, NoEffectsRemoveTheRulesAndUnitsThatDoNotCombineStoreNothing) {
    refine(holder, "spec", term("on('1', e1)"));
    refine(holder, "value", term("on(1, e1)"));
    // Kilograms and metres do not combine, and the old rule must still be there after the failure.
    EXPECT_FALSE(add_rule_specs_and_vals(holder, term("[((e1-w)-w)-(kg-[]), ((e2-m)-m)-(m-[])]")));
    EXPECT_EQ(property("value"), "on(1,e1)");

    // A list of blank forms only is no failure: both properties are removed and the units are any.
    const std::optional<Term> units = add_rule_specs_and_vals(holder, term("[((e1-[])-'')-(any-[])]"));
    ASSERT_TRUE(units);
    EXPECT_EQ(shown(*units), "any");
    EXPECT_EQ(property("spec") + " " + property("value"), "none none");
}

// The exchange's facts: each owner removes its own fact only, whatever
// facts alike stand beside it and however the owner ends.
TEST(ExchangeFacts, EachOwnerRemovesOnlyItsOwnFact) {
    const Term pattern = term("table_data_is(_)");
    const auto listed = [&] {
        std::string out;
        // Each match binds the variable inside pattern, so the argument is read within the
        // callback.
        facts().enumerate(pattern, [&] {
            out += shown(pattern.arg(0)) + " ";
            return false;
        });
        return out;
    };
    // This fact has no owner, so it must outlast every scope below until retractall removes it.
    facts().assertz(term("table_data_is(outside)"));
    {
        const OwnedFact outer(term("table_data_is([units=_, dims=[]])"));
        {
            // Reads exactly like the outer fact, so a removal by matching content could not tell
            // the two apart.
            const OwnedFact inner(term("table_data_is([units=_, dims=[]])"));
            const OwnedFact other(term("table_data_is(other)"));
            // Owned facts stand before the older ones, so the latest is listed first.
            EXPECT_EQ(without_var_names(listed()), "other [units=_,dims=[]] [units=_,dims=[]] outside ");
        }
        EXPECT_EQ(without_var_names(listed()), "[units=_,dims=[]] outside ");
        try {
            const OwnedFact raised(term("table_data_is(raised)"));
            // Unwinding destroys the owner before the handler is entered, so its fact is gone by
            // the next listing.
            throw std::runtime_error("raised");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(without_var_names(listed()), "[units=_,dims=[]] outside ");
    }
    EXPECT_EQ(listed(), "outside ");
    facts().retractall(pattern);
}

}  // namespace
}  // namespace eng::testing
