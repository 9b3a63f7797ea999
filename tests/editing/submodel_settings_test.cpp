// The settings of one submodel: the seventeen values of the properties
// dialog, each read on its own with its default; the fatness at which the
// contents are drawn; the own time step.
#include <gtest/gtest.h>

#include "editing/submodel_settings.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

// The fixture builds a top-level model T holding one submodel S, which has a bounding box and an
// internal extent but no other setting. Tests add settings to S or build further submodels beside
// it, then read values back through get_disag_params, fatness_for or time_step_for.
class SubmodelSettings : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        top = node("T", "submodel", A("root"));
        s = node("S", "submodel", top);
        // The box is 210 - 10 = 200 wide and the extent 400, so S is drawn at 200 / 400 = 0.5. The
        // heights would give 50 / 300, so a mix-up of the axes would show.
        box(s, "bounding_box", {10, 0, 210, 50});
        box(s, "internal_extent", {0, 0, 400, 300});
        // Emptying the log here lets a test tell by an empty drain_log() that reading changed
        // nothing.
        drain_log();
    }

    static void box(const Term& n, const char* key, std::initializer_list<int64_t> corners) {
        EXPECT_TRUE(has_new_graphical_attribute(n, of(key, Ints(corners))));
    }
    // The value is parsed as a term, so text with spaces or capitals needs its own single quotes,
    // as in 'about S'.
    static void set(const Term& n, const char* key, const std::string& value) {
        EXPECT_TRUE(has_new_class_refinement(n, of(key, T(value)))) << key;
    }
    // A refused read becomes "fails", so success and failure can both be checked as one string.
    std::string params() {
        const Term values = V();
        return get_disag_params(s, values) ? label(values) : "fails";
    }

    Term top, s;
};

TEST_F(SubmodelSettings, ASubmodelWithOnlyItsBoxAndExtentShowsEveryDefault) {
    // The two empty places after the first Default are the description and the comment, which
    // default to empty text.
    EXPECT_EQ(params(), "[white,none,none,generated,none,0.500000,[],Default,,,[],none,none,[],Default,0,0]");
    EXPECT_TRUE(drain_log().empty());
}

TEST_F(SubmodelSettings, EachValueIsReadFromItsOwnSetting) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::string>> settings;
        const char* shown;
    };
    // Each row lists the settings to add and the full list expected, so a setting that leaked into
    // another place would show.
    const Case cases[] = {
        {"a clear fill shows white", {{"fill_colour", "clear"}},
         "[white,none,none,generated,none,0.500000,[],Default,,,[],none,none,[],Default,0,0]"},
        {"fill, image and its place", {{"fill_colour", "red"}, {"fill_image", "leaf"}, {"image_posn", "centre"}},
         "[red,leaf,centre,generated,none,0.500000,[],Default,,,[],none,none,[],Default,0,0]"},
        {"derived shows generated, the count as stored",
         {{"multiplication_spec", "[type = derived, count = [value(x)]]"}},
         "[white,none,none,generated,none,0.500000,[value(x)],Default,,,[],none,none,[],Default,0,0]"},
        {"quoted sizes lose their quotes, a quoted number reads as one",
         {{"multiplication_spec",
           "[count = ['\"a\"', 3, '\"12\"'], type = population, interpretation = rect_grid(3, 4)]"}},
         "[white,none,none,population,rect_grid(3,4),0.500000,[a,3,12],Default,,,[],none,none,[],Default,0,0]"},
        {"step, texts and own types without the grid's",
         {{"step", "2"}, {"description", "'about S'"}, {"comment", "later"},
          {"enum_types", "[colour-[red, green]]"}, {"multiplication_spec", "[interpretation = hex_grid(2, 2)]"}},
         "[white,none,none,generated,hex_grid(2,2),0.500000,[],2,about S,later,[[colour,red,green]],none,none,[],"
         "Default,0,0]"},
        {"external code, units and separate",
         {{"external_code", "[procedure = run, include = 'a.h', libraries = [m]]"}, {"eqn_units", "'Yes'"},
          {"separate", "1"}},
         "[white,none,none,generated,none,0.500000,[],Default,,,[],run,a.h,[m],Yes,0,1]"},
        {"types that are no Name-Members list show none", {{"enum_types", "[colour]"}},
         "[white,none,none,generated,none,0.500000,[],Default,,,[],none,none,[],Default,0,0]"},
        {"a count that is no list is shown dequoted as it is", {{"multiplication_spec", "[count = '\"7\"']"}},
         "[white,none,none,generated,none,0.500000,7,Default,,,[],none,none,[],Default,0,0]"},
    };
    for (const Case& c : cases) {
        // The model is built again for each case, so that settings of the case before do not carry
        // over: red and leaf are gone when the derived case is read.
        SetUp();
        for (const auto& [key, value] : c.settings) set(s, key, value);
        EXPECT_EQ(params(), c.shown) << c.what;
    }
    SetUp();
    // hide_contents is a graphical attribute, so set(), which writes class refinements, does not
    // fit. It appears in the sixteenth place.
    EXPECT_TRUE(has_new_graphical_attribute(s, of("hide_contents", I(1))));
    EXPECT_EQ(params(), "[white,none,none,generated,none,0.500000,[],Default,,,[],none,none,[],Default,1,0]");
}

TEST_F(SubmodelSettings, TheDialogIsRefusedWithoutAScaleOrWithPartialExternalCode) {
    set(s, "external_code", "[procedure = run, include = 'a.h']");
    // The libraries entry is absent, and this refuses the whole read, unlike malformed enum_types,
    // which fall back to an empty list.
    EXPECT_EQ(params(), "fails");

    const Term no_extent = node("U", "submodel", top);
    box(no_extent, "bounding_box", {0, 0, 100, 100});
    const Term values = V();
    EXPECT_FALSE(get_disag_params(no_extent, values));
    EXPECT_FALSE(fatness_for(no_extent));
    // The refused read leaves the caller's variable unbound.
    EXPECT_TRUE(values.is_var());
}

TEST_F(SubmodelSettings, FatnessIsTheBoxWidthOverTheExtentWidth) {
    EXPECT_EQ(fatness_for(s), 0.5);
    const Term wide = node("W", "submodel", top);
    box(wide, "bounding_box", {0, 0, 300, 10});
    box(wide, "internal_extent", {100, 0, 300, 10});
    // The extent starts at 100, so its width is 300 - 100 = 200 and the result 300 / 200. Taking
    // the right edge as the width would give 1.
    EXPECT_EQ(fatness_for(wide), 1.5);
    // An extent without width gives no scale rather than a failed division.
    const Term flat = node("F", "submodel", top);
    box(flat, "bounding_box", {0, 0, 300, 10});
    box(flat, "internal_extent", {50, 0, 50, 10});
    EXPECT_FALSE(fatness_for(flat));
    EXPECT_FALSE(get_disag_params(flat, V()));
    EXPECT_FALSE(fatness_for(A("nothing")));
}

TEST_F(SubmodelSettings, TheTimeStepIsTheSubmodelsOwnOrTheDefault) {
    const Term step = V();
    EXPECT_TRUE(time_step_for(s, A("Default"), step));
    EXPECT_EQ(show(step), "Default");
    // Nothing comes from the enclosing level.
    set(top, "step", "5");
    // A fresh variable is needed because step is already bound to Default.
    const Term inner = V();
    EXPECT_TRUE(time_step_for(s, I(1), inner));
    EXPECT_EQ(show(inner), "1");
    set(s, "step", "0.5");
    EXPECT_TRUE(time_step_for(s, I(1), T("0.5")));
    // Once S has its own step, the default no longer matches, even when the caller asks for
    // exactly that value.
    EXPECT_FALSE(time_step_for(s, I(1), I(1)));
}

TEST_F(SubmodelSettings, DequotingTakesOffOnePairOfDoubleQuotes) {
    // The single quotes belong to the term syntax and the double quotes to the atom's text. A lone
    // double quote or an unclosed one is no pair and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"'\"a\"'", "a"},         {"'\"12\"'", "12"},   {"'\"\"x\"\"'", "\"x\""},
        {"a", "a"},               {"3", "3"},           {"'\"'", "\""},
        {"value(x)", "value(x)"}, {"'\"a'", "\"a"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(show(dequote_atom(T(text))), plain) << text;
    // The table compares printed text, so the type is checked apart: the dequoted 12 must be an
    // integer, not an atom.
    EXPECT_TRUE(dequote_atom(T("'\"12\"'")).is_int());
}

}  // namespace
}  // namespace eng::testing
