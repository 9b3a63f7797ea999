// Drawing forms: the style of an element's base and the box the element
// itself occupies, by the first rule that applies; and the points of a
// submodel's outline by position around it.
#include <gtest/gtest.h>

#include <cmath>

#include "diagram/drawing_forms.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"

namespace eng::testing {
namespace {

// Shows style and box together as one text, so a case pins both at once. Points on an outline are
// compared as numbers instead, because they come out of rounded arithmetic.
class DrawingForms : public RouteModelTest {
public:
    std::string form(const Term& element) {
        const Term style = V(), box = V();
        return get_drawing_form(element, style, box) ? text(style) + " " + text(box) : fails;
    }
    // The point as two numbers, to compare within rounding.
    static std::vector<double> xy(const Term& point) {
        // The point is a two-element list, so x is its head and y the head of its tail. A
        // coordinate may be an integer or a float, and both are turned into double.
        std::vector<double> out;
        for (const Term& c : {point.deref().arg(0), point.deref().arg(1).deref().arg(0)})
            out.push_back(c.deref().is_int() ? static_cast<double>(c.deref().as_int()) : c.deref().as_float());
        return out;
    }
};

TEST_F(DrawingForms, EachNodeOccupiesTheBoxOfItsRule) {
    // A text has no size of its own here: its box starts and ends at its centre.
    const Term words = placed("words", "text", 120, 80);
    const Term stock = placed("stock", "compartment", 100, 100);
    const Term rate = placed("rate", "variable", 40, 40);
    // The submodel and the two nodes below are made with node and not placed, so they have just
    // the geometry that the test stores for them.
    const Term sub = node("S", "submodel", top);
    shape(sub, "bounding_box", "[10,20,110,70]");
    shape(sub, "centre", "[0,0]");  // a submodel keeps its stored box whatever else it has
    const Term bare = node("bare", "compartment", top);
    const Term boxed = node("boxed", "compartment", top);
    shape(boxed, "bounding_box", "[0,0,10,10]");  // only a submodel is drawn by its stored box
    const struct {
        const char* name;
        Term element;
        const char* form;
    } cases[] = {
        {"a text box is a point", words, "text [120,80,120,80]"},
        {"a compartment round its centre", stock, "compartment [80.0,85.0,120.0,115.0]"},
        {"a variable round its centre", rate, "variable [32.5,32.5,47.5,47.5]"},
        {"a submodel as stored", sub, "submodel [10,20,110,70]"},
        {"no geometry", bare, fails},
        {"a stored box on another kind", boxed, fails},
        {"not an element", term("f(x)"), fails},
    };
    for (const auto& c : cases) EXPECT_EQ(form(c.element), c.form) << c.name;
}

TEST_F(DrawingForms, AGhostTakesItsStyleFromWhatItStandsForAndItsBoxFromItself) {
    const Term signal = placed("signal", "event", 40, 40);
    const Term ghost = placed("ghost", "event", 200, 40);
    const Term tie = arc("tie", signal, ghost, "influence");
    // An event is drawn in the style of a variable, and so is its ghost. The box lies round the
    // ghost's own centre at 200, 40, 7.5 to each side, and not round the signal at 40, 40.
    EXPECT_EQ(form(ghost), "variable [192.5,32.5,207.5,47.5]");
    EXPECT_EQ(form(tie), fails) << "an influence has no form";
    // Storing a curve gives the influence some geometry, which shows that its failure comes from
    // its kind and not from missing data.
    shape(tie, "curve", "[0,0]");
    EXPECT_EQ(form(tie), fails) << "not even a drawn one";
}

TEST_F(DrawingForms, AFlowOrSquirtIsDrawnAsItsBowTie) {
    // Both boxes have their middle at x = 208 and are 25 high. The flow is 12.5 wide and the
    // squirt 23, and both report the style "flow".
    const struct {
        const char *type, *form;
    } cases[] = {
        {"flow", "flow [201.75,92.115384615384613,214.25,117.11538461538461]"},
        {"squirt", "flow [196.5,92.115384615384613,219.5,117.11538461538461]"},
    };
    for (const auto& c : cases) {
        const Term link = transfer(c.type, placed("source", "compartment", 100, 100),
                                   placed("sink", "compartment", 300, 100), c.type);
        // The scripted reply has to be in place while form runs, so the front end is built before
        // the call and lives until the end of the pass.
        ScriptedFrontEnd fe({"result:0"});
        EXPECT_EQ(form(link), c.form) << c.type;
    }
}

TEST_F(DrawingForms, ABorderNodeLiesOnItsSubmodelsInnerOutline) {
    const Term sub = node("S", "submodel", top);
    // The two outlines differ in place and size, so a mix-up of inside and outside would show at
    // once in the numbers.
    shape(sub, "internal_extent", "[0,0,400,200]");
    shape(sub, "bounding_box", "[500,500,540,520]");
    const Term border = node("b", "border", sub);
    shape(border, "along", "0");
    // A border node is drawn as a point, so both corners of its box are the same. It uses the
    // inner outline: position 0 is the middle of the right side, at 400, 100.
    EXPECT_EQ(form(border), "border [400.0,100.0,400.0,100.0]");
    // A full turn is 1000 steps, starting at the middle of the right side and going towards larger
    // y. Within the extent 400 by 200, 250 lands at 200, 200, 500 at 0, 100 and 750 at 200, 0. The
    // side "out" takes the same turn round the stored bounding box.
    const struct {
        int along;
        const char* side;
        double x, y;
    } cases[] = {
        {0, "in", 400, 100},  {250, "in", 200, 200}, {500, "in", 0, 100},
        {750, "in", 200, 0},  {0, "out", 540, 510},  {500, "out", 500, 510},
    };
    for (const auto& c : cases) {
        const Term p = V();
        ASSERT_TRUE(around_border(sub, A(c.side), I(c.along), p)) << c.along << c.side;
        const std::vector<double> got = xy(p);
        // Compared with a margin, because points found by going round the outline need not come
        // out exact.
        EXPECT_NEAR(got[0], c.x, 0.01) << c.along << c.side;
        EXPECT_NEAR(got[1], c.y, 0.01) << c.along << c.side;
    }
}

TEST_F(DrawingForms, AroundTheBorderFailsWithoutItsBoxOrSide) {
    // This submodel has an inner extent but no bounding box, so "in" could succeed and "out"
    // cannot. The open side must fail too and not settle for the one that would work.
    const Term sub = node("S", "submodel", top);
    shape(sub, "internal_extent", "[0,0,400,200]");
    const Term point_sub = node("P", "submodel", top);
    // With both corners the same there is no outline to go round, so any position gives that
    // point, and its integers are kept.
    shape(point_sub, "bounding_box", "[30,40,30,40]");
    const struct {
        const char* name;
        Term submodel;
        const char *side, *along, *point;
    } cases[] = {
        {"no bounding box for out", sub, "out", "0", fails},
        {"a side that is neither", sub, "up", "0", fails},
        {"an open side", sub, "_", "0", fails},
        {"no position", sub, "in", "east", fails},
        {"a box that is a point gives the point", point_sub, "out", "300", "[30,40]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& p) { return around_border(c.submodel, term(c.side), term(c.along), p); }),
                  c.point)
            << c.name;
    // The submodel has the inner extent that a border node needs, so the missing position is the
    // one thing that makes this fail.
    const Term border = node("b", "border", sub);
    EXPECT_EQ(form(border), fails) << "a border node without along";
}

}  // namespace
}  // namespace eng::testing
