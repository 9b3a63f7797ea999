// Settings of the levels of the model tree: the enumerated types visible
// at a level, inner definitions overriding outer ones, grid neighbour
// types; and the units setting, inherited from the nearest level that has
// one.
#include <gtest/gtest.h>

#include "editing/inherited_settings.h"
#include "helpers/scripted_front_end.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

// Top-level model T ([colour-[blue], size-[s1, s2]]) holds submodel S, a
// rect_grid(10, 10) with [colour-[red, green]], which holds submodel R
// (no types) with a variable x; the top-level model P has no settings and
// holds the variable p.
class LevelSettings : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        top = node("T", "submodel", A("root"));
        set(top, "enum_types", "[colour-[blue], size-[s1, s2]]");
        s = node("S", "submodel", top);
        set(s, "enum_types", "[colour-[red, green]]");
        set(s, "multiplication_spec", "[count = [10, 10], interpretation = rect_grid(10, 10)]");
        r = node("R", "submodel", s);
        x = node("x", "variable", r);
        plain = node("P", "submodel", A("root"));
        p = node("p", "variable", plain);
        drain_log();
    }
    void TearDown() override {
        EXPECT_TRUE(drain_log().empty());
        ModelQueryTest::TearDown();
    }

    // Settings are made before the readings, which must log nothing.
    static void set(const Term& n, const char* key, const std::string& value) {
        EXPECT_TRUE(has_new_class_refinement(n, of(key, T(value)))) << key;
        drain_log();
    }
    template <class Relation>
    std::string outcome(Relation&& relation) {
        const Term out = V();
        return relation(out) ? label(out) : "fails";
    }
    std::string own(const Term& level, const char* with_grid) {
        return outcome([&](const Term& out) { return enum_types_for(level, out, A(with_grid)); });
    }
    std::string visible(const Term& level) {
        return outcome([&](const Term& out) { return get_all_enum_types(level, out); });
    }
    std::string units(const Term& level) {
        return outcome([&](const Term& out) { return use_units_in(level, out); });
    }

    Term top, s, r, x, plain, p;
};

TEST_F(LevelSettings, AGridSubmodelDefinesItsNeighbourTypeOnlyWhenAsked) {
    EXPECT_EQ(own(s, "yes"), "[[rect_nbr,sw,s,se,w,e,nw,n,ne],[colour,red,green]]");
    EXPECT_EQ(own(s, "no"), "[[colour,red,green]]");
    EXPECT_EQ(own(top, "yes"), "[[colour,blue],[size,s1,s2]]");
    EXPECT_EQ(own(r, "yes"), "[]");

    const Term hex = node("H", "submodel", top);
    set(hex, "multiplication_spec", "[interpretation = hex_grid(4, 4)]");
    EXPECT_EQ(own(hex, "yes"), "[[hex_nbr,7h,5h,9h,3h,11h,1h]]");
    const Term ring = node("G", "submodel", top);
    set(ring, "multiplication_spec", "[interpretation = ring(6)]");
    set(ring, "enum_types", "[grade-[low, high]]");
    EXPECT_EQ(own(ring, "yes"), "fails");
    EXPECT_EQ(own(ring, "no"), "[[grade,low,high]]");
}

TEST_F(LevelSettings, InnerDefinitionsOverrideOuterOnesOfTheSameName) {
    EXPECT_EQ(visible(A("root")), "[]");
    EXPECT_EQ(visible(top), "[[colour,blue],[size,s1,s2]]");
    EXPECT_EQ(visible(r), "[[rect_nbr,sw,s,se,w,e,nw,n,ne],[colour,red,green],[size,s1,s2]]");
    EXPECT_EQ(visible(V()), "fails");

    // A level whose grid has no neighbour type fails, and so does every
    // level inside it.
    const Term ring = node("G", "submodel", top);
    set(ring, "multiplication_spec", "[interpretation = ring(6)]");
    const Term inner = node("I", "submodel", ring);
    drain_log();
    EXPECT_EQ(visible(ring), "fails");
    EXPECT_EQ(visible(inner), "fails");
    EXPECT_EQ(visible(top), "[[colour,blue],[size,s1,s2]]");
}

TEST_F(LevelSettings, MergingRemovesOneOuterDefinitionPerInnerOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"merge_defns([[colour, red, green]], [[colour, blue], [size, s1, s2]], M)",
         "[[colour,red,green],[size,s1,s2]]"},
        {"merge_defns([[a, x], [a, y]], [[a, z], [b], [a, w]], M)", "[[a,x],[a,y],[b]]"},
        {"merge_defns([[a, x]], [[a, z], [a, w]], M)", "[[a,x],[a,w]]"},
        {"merge_defns([], [[b]], M)", "[[b]]"},
        {"merge_defns([[b]], [], M)", "[[b]]"},
    };
    for (const auto& [goal, merged] : cases) {
        const Term g = T(goal);
        EXPECT_TRUE(merge_defns(g.arg(0), g.arg(1), g.arg(2))) << goal;
        EXPECT_EQ(show(g.arg(2)), merged) << goal;
    }
}

TEST_F(LevelSettings, TheUnitsSettingComesFromTheNearestLevelThatHasOne) {
    EXPECT_EQ(units(x), "No");
    EXPECT_EQ(units(p), "No");
    EXPECT_EQ(units(A("root")), "No");
    set(top, "eqn_units", "'Yes'");
    EXPECT_EQ(units(x), "Yes");
    EXPECT_TRUE(units_in_use(x));
    EXPECT_FALSE(use_units_in(x, A("No")));
    set(s, "eqn_units", "'No'");
    EXPECT_EQ(units(x), "No");
    EXPECT_EQ(units(top), "Yes");
    // No setting anywhere: the given setting is only compared.
    EXPECT_EQ(units(p), "No");
    EXPECT_FALSE(use_units_in(p, A("Yes")));
    EXPECT_FALSE(units_in_use(p));
    EXPECT_EQ(units(V()), "fails");
}

TEST_F(LevelSettings, TheValveOfAFlowTakesTheSettingOfTheLevelTheFlowIsDrawnIn) {
    set(s, "eqn_units", "'Yes'");
    const Term c1 = node("c1", "compartment", r), c2 = node("c2", "compartment", r);
    const Term f = arc("f", c1, c2, "flow");
    const Term valve = node("fv", "function", f);
    drain_log();
    EXPECT_EQ(units(valve), "Yes");
    set(r, "eqn_units", "'No'");
    EXPECT_EQ(units(valve), "No");
}

}  // namespace
}  // namespace eng::testing
