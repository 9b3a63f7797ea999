// View translations: one step into a submodel's frame and back out, points
// and nested point lists mapped both ways, offsets scaled, and the
// translation from a window's model down to a nested submodel.
#include <gtest/gtest.h>

#include "diagram/component_boxes.h"
#include "diagram/view_translations.h"
#include "geometry_test_support.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

// Results are compared as text, so the tables also pin down whether a number stays an integer or
// becomes a float, and tell plain failure from a raised error.
class Translations : public TermsTest {};

TEST_F(Translations, StepIntoABoxScalesEachAxisSoTheExtentFillsTheBox) {
    // A translation is [x, y, x scale, y scale], the scales counting inner units to an outer one.
    // In the first row they become 1 * 200 / 100 and 1 * 100 / 50, both 2.0; in the third the 2
    // already there is multiplied by 1. A box of no width divides by zero, while a list of the
    // wrong length just fails.
    const struct {
        const char *translation, *box, *extent, *stepped;
    } cases[] = {
        {"[0,0,1,1]", "[100,100,200,150]", "[0,0,200,100]", "[100.0,100.0,2.0,2.0]"},
        {"[0,0,1,1]", "[0,0,100,100]", "[0,0,200,100]", "[0.0,0.0,2.0,1.0]"},
        {"[0,0,2,1]", "[0,0,100,100]", "[0,0,100,100]", "[0.0,0.0,2.0,1.0]"},
        {"[0,0,1,1]", "[-(10),0,10,20]", "[0,0,20,20]", "[-10.0,0.0,1.0,1.0]"},
        {"[0,0,1,1]", "[10,10,10,20]", "[0,0,200,100]", zero_divisor},
        {"[0,0,1,1]", "[10,10,20]", "[0,0,200,100]", fails},
        {"[0,0,1]", "[10,10,20,20]", "[0,0,200,100]", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& r) {
                      return add_boxes_to_translation(term(c.translation), term(c.box), term(c.extent), r);
                  }),
                  c.stepped)
            << c.translation << " " << c.box << " " << c.extent;
}

TEST_F(Translations, PointListsKeepTheirShapeAndTheIdentityKeepsIntegers) {
    // Going in computes (p - origin) * scale and going out p / scale + origin, so 150 with origin
    // 100 and scale 2 gives 100.0 and 175.0. The division makes the way out float even under the
    // identity, and a scale of 0 raises an error there alone. Bare numbers are taken in pairs, and
    // an empty list succeeds whatever the translation is.
    const struct {
        const char *points, *translation, *translated, *untranslated;
    } cases[] = {
        {"[12,7]", "[0,0,1,1]", "[12,7]", "[12.0,7.0]"},
        {"[150,125,100,100]", "[100.0,100.0,2.0,2.0]", "[100.0,50.0,0.0,0.0]", "[175.0,162.5,150.0,150.0]"},
        {"[[1,2],[3,4]]", "[1,1,2,2]", "[[0,2],[4,6]]", "[[1.5,2.0],[2.5,3.0]]"},
        {"[[1,2],3,4]", "[1,1,2,2]", "[[0,2],4,6]", "[[1.5,2.0],2.5,3.0]"},
        {"[[[1,2]],[]]", "[0,0,1,1]", "[[[1,2]],[]]", "[[[1.0,2.0]],[]]"},
        {"[-(5),3]", "[0,0,2,2]", "[-10,6]", "[-2.5,1.5]"},
        {"[]", "no_translation", "[]", "[]"},
        {"[1,2,3]", "[0,0,1,1]", fails, fails},
        {"[1,[2,3]]", "[0,0,1,1]", fails, fails},
        {"[a,b]", "[0,0,1,1]", fails, fails},
        {"point", "[0,0,1,1]", fails, fails},
        {"[1,2]", "[0,0,1]", fails, fails},
        {"[1,2]", "[a,0,1,1]", "type_error(evaluable,a/0)", "type_error(evaluable,a/0)"},
        {"[1,2]", "[0,0,0,1]", "[0,2]", zero_divisor},
    };
    for (const auto& c : cases) {
        const Parsed points = parse(c.points), translation = parse(c.translation);
        EXPECT_EQ(result([&](const Term& r) { return translate(points.term, translation.term, r); }), c.translated)
            << c.points << " by " << c.translation;
        // Both directions start from the same points; the last column is not the translated value
        // mapped back.
        EXPECT_EQ(result([&](const Term& r) { return untranslate(points.term, translation.term, r); }), c.untranslated)
            << c.points << " by " << c.translation;
    }
}

TEST_F(Translations, AnOffsetIsScaledAndItsThirdElementRidesAlong) {
    // The origin 7, 9 plays no part in an offset: 10 * 2.0 = 20.0 and 4 * 0.5 = 2.0. The third
    // element need not be a number, but there must be exactly three elements.
    const struct {
        const char *offset, *translation, *scaled;
    } cases[] = {
        {"[10,4,3]", "[7,9,2.0,0.5]", "[20.0,2.0,3]"},
        {"[10,4,f(x)]", "[0,0,2,3]", "[20,12,f(x)]"},
        {"[10,4]", "[0,0,2,3]", fails},
        {"[10,4,3,3]", "[0,0,2,3]", fails},
        {"[10,4,3]", "[0,0,2]", fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& r) { return rel_translate(term(c.offset), term(c.translation), r); }),
                  c.scaled)
            << c.offset;
}

TEST_F(Translations, ACoordinateIsANumberOrANegatedNumber) {
    for (const char* yes : {"3", "2.5", "-(5)", "-(2.5)", "-3"}) EXPECT_TRUE(gnumber(term(yes))) << yes;
    // One minus over a number is accepted; a second minus, another operator or an unbound variable
    // is not.
    for (const char* no : {"a", "-(a)", "-(-(5))", "[1]", "1+2", "_"}) EXPECT_FALSE(gnumber(term(no))) << no;
}

// Top-level model T holds S (box [100, 100, 200, 150], extent
// [0, 0, 200, 100]), P (box and extent [0, 0, 100, 100]), Z (a flat extent)
// and Q (a box only); S holds R (box [0, 0, 100, 50], extent [0, 0, 50, 25]).
class ModelTranslations : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        t = node("T", "submodel", A("root"));
        s = submodel("S", t, "[100,100,200,150]", "[0,0,200,100]");
        r = submodel("R", s, "[0,0,100,50]", "[0,0,50,25]");
        p = submodel("P", t, "[0,0,100,100]", "[0,0,100,100]");
        z = submodel("Z", t, "[0,0,10,10]", "[5,5,5,9]");
        q = submodel("Q", t, "[0,0,10,10]", nullptr);
    }
    // A null extent leaves internal_extent unset, which differs from a flat one: stepping out of Q
    // fails, stepping out of Z divides by zero.
    Term submodel(const std::string& label, const Term& container, const char* box, const char* extent) {
        const Term n = node(label, "submodel", container);
        EXPECT_TRUE(set_shape(n, A("bounding_box"), term(box)));
        if (extent) {
            EXPECT_TRUE(set_shape(n, A("internal_extent"), term(extent)));
        }
        return n;
    }
    static std::string between(const Term& top, const Term& sub) {
        const Term depth = V(), translation = V();
        if (!translate_between(top, sub, depth, translation)) return fails;
        return text(depth) + " " + text(translation);
    }
    Term t, s, r, p, z, q;
};

TEST_F(ModelTranslations, TranslationsComposeStepByStepDownFromTheTop) {
    EXPECT_EQ(between(t, t), "0 [0,0,1,1]");
    EXPECT_EQ(between(t, s), "1 [100.0,100.0,2.0,2.0]");
    // Each step multiplies the scales: S gives 2, and R's 50 / 100 halves it to 1.0. R's box
    // starts at S's origin, so the corner stays at (100, 100).
    EXPECT_EQ(between(t, r), "2 [100.0,100.0,1.0,1.0]");
    EXPECT_EQ(between(s, r), "1 [0.0,0.0,0.5,0.5]");
    EXPECT_EQ(between(A("root"), t), fails) << "the top-level model has no box";
    EXPECT_EQ(between(s, t), fails) << "T does not lie below S";
    EXPECT_EQ(between(r, s), fails);
    EXPECT_EQ(between(t, q), fails) << "Q has no extent";
    EXPECT_EQ(between(t, A("nowhere")), fails);
}

TEST_F(ModelTranslations, HiddenContentsBarTheWayDownButNotTheModelItself) {
    EXPECT_TRUE(set_shape(t, A("hide_contents"), I(1)));
    EXPECT_EQ(between(t, t), "0 [0,0,1,1]");
    EXPECT_EQ(between(t, r), "2 [100.0,100.0,1.0,1.0]");
    EXPECT_TRUE(set_shape(s, A("hide_contents"), I(0)));
    EXPECT_EQ(between(t, r), "2 [100.0,100.0,1.0,1.0]");
    // The flag counts for each model entered, the target included, but not for the one started
    // from. A flag of 0 is the same as none.
    EXPECT_TRUE(set_shape(s, A("hide_contents"), I(1)));
    EXPECT_EQ(between(t, r), fails) << "a hidden model on the way";
    EXPECT_EQ(between(t, s), fails) << "the target's own contents hidden";
    EXPECT_EQ(between(s, s), "0 [0,0,1,1]");
    EXPECT_EQ(between(s, r), "1 [0.0,0.0,0.5,0.5]");
}

TEST_F(ModelTranslations, StepOutUsesOneScaleTheSmallerOfTheTwo) {
    // The new origin keeps the submodel's centre in place. For P the candidate scales are 2 and 1,
    // so 1 is used; the middle of its extent lies at 50 / 2 = 25 across and the middle of its box
    // at 50, hence 25 - 50 = -25. The extent is the divisor on the way out, so the flat Z raises
    // an error.
    const struct {
        const char* translation;
        Term submodel;
        const char* out;
    } cases[] = {
        {"[100.0,100.0,2.0,2.0]", s, "[0.0,0.0,1.0,1.0]"},
        {"[0.0,0.0,2.0,1.0]", p, "[-25.0,0.0,1.0,1.0]"},
        {"[0,0,1,1]", z, zero_divisor},
        {"[0,0,1,1]", q, fails},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& out) {
                      return subtract_from_translation(term(c.translation), c.submodel, out);
                  }),
                  c.out)
            << label(c.submodel);
    // Stepping in again restores the translation that the first row started from; for P, whose two
    // scales differed, it would not.
    EXPECT_EQ(result([&](const Term& in) { return add_to_translation(term("[0,0,1,1]"), s, in); }),
              "[100.0,100.0,2.0,2.0]");
    EXPECT_EQ(result([&](const Term& in) { return add_to_translation(term("[0,0,1,1]"), q, in); }), fails);
}

}  // namespace
}  // namespace eng::testing
