// The units an accepted equation keeps: the candidates in their order, the
// replace_units question with both answers, the check against the default
// units, and the scale factor warning.  Questions are answered by a
// scripted front end.
#include "dialog/accepted_units.h"

#include <string>
#include <vector>

#include "equations/unit_facts_fixture.h"
#include "helpers/scripted_front_end.h"

namespace eng::testing {
namespace {

class AcceptedUnitsTest : public UnitFactsTest {
protected:
    void SetUp() override {
        UnitFactsTest::SetUp();
        facts().assertz(term("unit_definition(dozen, 12)"));
        facts().assertz(term("unit_definition(percent, 1/100)"));
    }
    // "Units Error", or "none" when every candidate was passed over.
    static std::string shown(const std::optional<AcceptedUnits>& a) {
        return a ? text(a->units) + " " + text(a->error) : "none";
    }
};

struct UnitsCase {
    const char* what;
    const char* typed;     // the units term
    const char* defaults;  // "_" for none
    const char* type;
    int64_t strictness;
    const char* expected;
};

TEST_F(AcceptedUnitsTest, CandidatesThatFitNeedNoQuestion) {
    const UnitsCase cases[] = {
        {"empty units of a rule take the type's units", "''", "any", "1/day", 2, "1/day []"},
        {"a rule's integer type is stored as int", "''", "any", "const_int", 2, "int []"},
        {"a rule's ratio type is stored as 1", "''", "any", "const_ratio", 2, "1 []"},
        {"a rule's truth value", "''", "any", "boolean", 2, "boolean []"},
        {"any typed counts as empty", "any", "any", "1/day", 2, "1/day []"},
        {"int typed for the type 1", "int", "any", "1", 1, "1 []"},
        {"1 typed for a rate takes the rate", "1", "_", "1/day", 1, "1/day []"},
        {"int typed for a rate takes the rate", "int", "_", "1/day", 1, "1/day []"},
        {"no units and no defaults for an integer", "''", "_", "const_int", 1, "int []"},
        {"the default units when none are typed", "''", "1/day", "1/day", 1, "1/day []"},
        {"typed units that fit are kept before the defaults", "m", "s", "m", 1,
         "m mismatched_dimensions(s,s,m,m)"},
        {"default 1 is passed over for a type other than int", "''", "1", "1/day", 1, "1/day []"},
        {"default 1 is taken for int", "''", "1", "const_int", 1, "1 []"},
    };
    for (const UnitsCase& c : cases) {
        ScriptedFrontEnd fe;
        const Term defaults = std::string(c.defaults) == "_" ? Term::var() : term(c.defaults);
        EXPECT_EQ(shown(appropriate_units(term(c.typed), defaults, term(c.type), c.strictness)), c.expected)
            << c.what;
        EXPECT_TRUE(fe.commands().empty()) << c.what;
    }
}

TEST_F(AcceptedUnitsTest, UnitsTheTypeCannotBeConvertedToAreQuestioned) {
    const char* question = "Query {replace_units 1/day boolean} question fill_equation {} {ok cancel}";
    {
        ScriptedFrontEnd fe({"result:cancel"});
        EXPECT_EQ(shown(appropriate_units(Term::atom("boolean"), Term::var(), term("1/day"), 1)),
                  "boolean bad_type_conversion(1/day,boolean)");
        EXPECT_EQ(fe.commands(), std::vector<std::string>{question});
    }
    {
        // ok: the next candidate, here the type's own units.
        ScriptedFrontEnd fe({"result:ok"});
        EXPECT_EQ(shown(appropriate_units(Term::atom("boolean"), Term::var(), term("1/day"), 1)), "1/day []");
        EXPECT_EQ(fe.commands(), std::vector<std::string>{question});
    }
    {
        // ok: the default units come next and end the search; at
        // strictness 1 only the value type counts.
        ScriptedFrontEnd fe({"result:ok"});
        EXPECT_EQ(shown(appropriate_units(Term::atom("boolean"), term("m/day"), term("1/day"), 1)), "m/day []");
        EXPECT_EQ(fe.commands(), std::vector<std::string>{question});
    }
}

// The default units are never questioned: a conflict with them is the
// error at once.
TEST_F(AcceptedUnitsTest, DefaultUnitsAreKeptWithoutAQuestion) {
    ScriptedFrontEnd fe;
    EXPECT_EQ(shown(appropriate_units(Term::atom(""), Term::atom("boolean"), term("1/day"), 1)),
              "boolean bad_type_conversion(1/day,boolean)");
    EXPECT_TRUE(fe.commands().empty());
}

TEST_F(AcceptedUnitsTest, ScaleFactorWarningOnlyForDimensionlessUnitsWithAFactor) {
    // Query writes a float with a blank in front, escaped for the front end.
    struct Case {
        const char* units;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {"1", ""},
        {"m", ""},
        {"1/day", ""},
        {"zork", ""},
        {"day/day", ""},
        {"dozen", "Query {is_scale_factor dozen \\ 12.0} warning top {} {ok}"},
        {"percent", "Query {is_scale_factor percent \\ 0.01} warning top {} {ok}"},
        {"m/km", "Query {is_scale_factor m/km \\ 0.001} warning top {} {ok}"},
    };
    for (const Case& c : cases) {
        const bool warns = *c.warning != '\0';
        // The answer is not looked at, whatever it is.
        ScriptedFrontEnd fe({"result:cancel"});
        EXPECT_NO_THROW(warn_dimless_scaler(term(c.units))) << c.units;
        EXPECT_EQ(fe.commands(), warns ? std::vector<std::string>{c.warning} : std::vector<std::string>{}) << c.units;
    }
}

}  // namespace
}  // namespace eng::testing
