// Dissolving a submodel, in process: the contents brought out of the inner
// frame (one scale, the drawing area's centre on the box's centre), the
// captions already taken in the parent renamed, an array submodel marked
// simple first, and the captions a model uses.  Nothing is drawn: no
// window shows the models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/deletion.h"
#include "interaction/dissolving.h"
#include "interaction/selection_colours.h"
#include "model/captions.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// The model T (drawing area [0, 0, 400, 400]) holds the submodel S, its
// box [100, 100, 200, 200].
class Dissolving : public RouteModelTest {
public:
    // The base set-up runs first because the lines after it already work on top. S gets a box but
    // no drawing area here: each test that dissolves it sets its own internal_extent beforehand,
    // and that extent fixes the outward scale.
    void SetUp() override {
        RouteModelTest::SetUp();
        shape(top, "internal_extent", "[0,0,400,400]");
        s = node("S", "submodel", top);
        shape(s, "bounding_box", "[100,100,200,200]");
    }

    // The label names the element and the caption is what the model shows, so elements with
    // different labels can share one caption. The caption tests use this to build clashes.
    Term named_in(const Term& container, const std::string& label, const char* cls, int x, int y,
                  const char* caption) {
        const Term n = placed_in(container, label, cls, x, y);
        name_node(n, A(caption));
        return n;
    }
    // The lookup binds a fresh variable, which is then printed. A missing attribute gives "none",
    // so a failed expectation shows that word instead of stopping the test.
    static std::string graphic(const Term& element, const char* key) {
        const Term value = V();
        return has_graphical_attribute(element, of(key, value)) ? show(value) : "none";
    }
    static std::string caption(const Term& element) {
        const Term c = V();
        return caption_for(element, c) ? show(c) : "none";
    }

    // Each SetUp replaces this term, so in the table tests it stands for the submodel of the
    // current row only.
    Term s;
};

// Second row worked through: the area is 200 wide and the box 100, so the scale is 1/2, and the
// area's centre (100,100) lands on the box's centre (150,150). Part a at (40,60) goes to 150 -
// 60/2 = 120 and 150 - 40/2 = 130. Part b at (160,100) goes to (180,150).
TEST_F(Dissolving, ThePartsComeOutWhereTheBoxShowedThem) {
    const struct {
        const char* what;
        const char* extent;
        int ax, ay;
        const char* a_after;
        int bx, by;
        const char* b_after;
    } cases[] = {
        {"a freshly wrapped submodel: every part back where it was", "[100,100,200,200]", 120, 130, "[120,130]", 170,
         160, "[170,160]"},
        {"a drawing area twice the box: half the spacing round the box's centre", "[0,0,200,200]", 40, 60,
         "[120,130]", 160, 100, "[180,150]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework sets up once per test, not per row, so each row rebuilds the model
        // itself. Otherwise the parts and the changed extent left by the row before would still be
        // there.
        TearDown();
        SetUp();
        shape(s, "internal_extent", c.extent);
        name_node(s, A("s"));
        const Term a = named_in(s, "a", "variable", c.ax, c.ay, "a");
        const Term b = named_in(s, "b", "compartment", c.bx, c.by, "b");
        ASSERT_TRUE(dissolve_component(s));
        EXPECT_TRUE(is_part_of(a, top));
        EXPECT_TRUE(is_part_of(b, top));
        EXPECT_EQ(graphic(a, "centre"), c.a_after);
        EXPECT_EQ(graphic(b, "centre"), c.b_after);
        EXPECT_EQ(graphic(s, "internal_extent"), "[100,100,200,200]");  // the frame now the parent's
        EXPECT_TRUE(is_part_of(s, top));                                  // left for the caller to delete
    }
}

// The box of a submodel inside the dissolved one, and its drawing area,
// keep a width and a height whatever the outward scale, the store's
// rounding and the grid do to them: a box whose sides snap onto one grid
// line keeps one grid step, one that rounding closes keeps one unit.  Each
// case is dissolved, and deleted with the outer submodel selected.
TEST_F(Dissolving, AnInnerSubmodelKeepsAWidthAndAHeightWhenTheOuterOneDissolvesOrIsDeleted) {
    // First row worked through: the area is 900 wide, so the scale is 1/9 about centre 100, which
    // lands on 150. Across, 10 and 190 become 140 and 160. Down, 64 and 94 become 146 and about
    // 149.3, which both snap to 150 at pitch 10, so the lower side moves one step on, to 160.
    const struct {
        const char* what;
        int h, v;  // the grid pitch; 0 for no pitch
        const char* extent;
        const char* inner_box;
        const char* inner_extent;
        const char* box_after;
    } cases[] = {
        {"a scale of 1/9: 180 by 30 comes out 20 by 3, both sides snap to y 150", 5, 10, "[-350,-350,550,550]",
         "[10,64,190,94]", "[0,0,180,30]", "[140,150,160,160]"},
        {"the same across: both sides snap to x 150", 10, 5, "[-350,-350,550,550]", "[64,10,94,190]",
         "[0,0,30,180]", "[150,140,160,160]"},
        {"a scale of 1/1000 without snapping: both sides round onto one unit", 0, 0, "[0,0,100000,100000]",
         "[40000,40000,40180,40030]", "[0,0,180,30]", "[140,140,141,141]"},
        {"the same with snapping off (pitch 1)", 1, 1, "[0,0,100000,100000]", "[40030,40000,40060,40180]",
         "[0,0,30,180]", "[140,140,141,141]"},
        {"the same on a grid of 10", 10, 10, "[0,0,100000,100000]", "[40030,40000,40060,40180]", "[0,0,30,180]",
         "[140,140,150,150]"},
        {"a box and a drawing area smaller than a grid step, scale 1", 10, 10, "[100,100,200,200]",
         "[121,121,124,124]", "[0,0,3,3]", "[120,120,130,130]"},
        {"a box of one unit, a drawing area of one unit, scale 1", 10, 10, "[100,100,200,200]", "[141,166,142,167]",
         "[0,0,1,1]", "[140,170,150,180]"},
    };
    for (const auto& c : cases) {
        // Both ways must give the same box, since deleting the outer submodel also brings the
        // inner one out into the parent.
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (deleting ? ", deleted" : ", dissolved"));
            TearDown();
            SetUp();
            // A pitch of 0 stores no fact at all, which is a different case from a stored pitch of
            // 1.
            if (c.h > 0) facts().assertz(F("grid_pitch_is", {I(c.h), I(c.v)}));
            shape(s, "internal_extent", c.extent);
            const Term inner = node("S2", "submodel", s);
            shape(inner, "bounding_box", c.inner_box);
            shape(inner, "internal_extent", c.inner_extent);
            if (deleting) {
                {
                    // The selection has its own scripted front end in its own block, so it is gone
                    // before the one for the deletion is made.
                    ScriptedFrontEnd fe({"result:0"});  // the deletion mode
                    ASSERT_TRUE(do_colours(s, A("seln")));
                }
                // The deletion mode, then the window titles and menu entries.
                std::vector<std::string> replies = ScriptedFrontEnd::results(60);
                // Replies are used in order, so the deletion mode has to be the first; the rest
                // answer the later requests.
                replies.front() = "result:0";
                ScriptedFrontEnd fe(replies);
                ASSERT_TRUE(delete_net(top));
                // Only the deletion takes the outer submodel out of the parent. After a plain
                // dissolve it would still be a part of top.
                EXPECT_FALSE(is_part_of(s, top));
            } else {
                ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));  // the window titles asked for
                ASSERT_TRUE(dissolve_component(s));
            }
            // The pitch has to stay until the move out is done, and goes before the next round
            // adds its own.
            facts().retractall(term("grid_pitch_is(_, _)"));
            EXPECT_TRUE(is_part_of(inner, top));
            EXPECT_EQ(graphic(inner, "bounding_box"), c.box_after);
            // The drawing area has no expected value in the table; it only has to keep its left
            // side below its right and its top below its bottom.
            for (const char* key : {"bounding_box", "internal_extent"}) {
                // Fresh variables for each key: ones already bound by the box would match only a
                // drawing area with the same four numbers.
                const Term x1 = V(), y1 = V(), x2 = V(), y2 = V();
                ASSERT_TRUE(has_graphical_attribute(inner, of(key, Term::list({x1, y1, x2, y2})))) << key;
                EXPECT_LT(x1.deref().as_int(), x2.deref().as_int()) << key << " " << graphic(inner, key);
                EXPECT_LT(y1.deref().as_int(), y2.deref().as_int()) << key << " " << graphic(inner, key);
            }
        }
    }
}

TEST_F(Dissolving, CaptionsTakenInTheParentGetTheFirstFreeVariant) {
    // The area is as large as the box, so the scale is 1 and the parts only shift by 100 each way.
    shape(s, "internal_extent", "[0,0,100,100]");
    // S carries the same caption as a part inside it. As S stays in the parent after dissolving,
    // its own caption counts as taken.
    name_node(s, A("pool"));
    named_in(top, "dup", "variable", 20, 20, "dup");
    const Term pool = named_in(s, "pool", "variable", 10, 10, "pool");
    const Term dup = named_in(s, "dup", "variable", 30, 10, "dup");
    const Term fresh = named_in(s, "fresh", "variable", 50, 10, "fresh");
    const Term ca = named_in(s, "ca", "compartment", 10, 50, "ca");
    // The cloud and the influence below get captions that clash on purpose, to show that these two
    // kinds are left out of the renaming.
    const Term cloud = named_in(s, "k", "cloud", 50, 50, "dup");
    const Term flow = transfer("F", ca, cloud);
    // Three elements compete for "dup": the parent's variable holds it, the inner variable takes
    // dup_0, and this flow, coming after the parts, finds both taken and gets dup_1.
    name_arc(flow, A("dup"));
    const Term ca_fn = node("ca.fn", "function", s);
    arc("ca.fn>", ca_fn, ca, "influence");
    const Term i = arc("i", fresh, ca_fn, "influence");
    shape(i, "curve", "[0,0]");
    name_arc(i, A("pool"));
    {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));  // the window titles asked for
        ASSERT_TRUE(dissolve_component(s));
    }
    const struct {
        const char* what;
        Term element;
        const char* caption;
    } cases[] = {
        {"the submodel's own caption is taken", pool, "pool_0"},
        {"a part comes before a link", dup, "dup_0"},
        {"the link takes the next variant", flow, "dup_1"},
        {"a free caption stays", fresh, "fresh"},
        {"a cloud keeps its caption", cloud, "dup"},
        {"an influence keeps its caption", i, "pool"},
    };
    for (const auto& c : cases) EXPECT_EQ(caption(c.element), c.caption) << c.what;
}

TEST_F(Dissolving, AVariantTakenInTheParentIsPassedOver) {
    shape(s, "internal_extent", "[0,0,100,100]");
    name_node(s, A("pool"));
    // With "pool" held by S and "pool_0" by this variable, the search has to go on to pool_1.
    named_in(top, "pool_0", "variable", 20, 20, "pool_0");
    const Term pool = named_in(s, "pool", "variable", 10, 10, "pool");
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    ASSERT_TRUE(dissolve_component(s));
    EXPECT_EQ(caption(pool), "pool_1");
}

TEST_F(Dissolving, AnArraySubmodelIsMarkedSimpleFirst) {
    const struct {
        const char* what;
        bool conditional;
        bool marked;
    } cases[] = {
        {"a conditional submodel has dimensions", true, true},
        {"a single submodel is left unmarked", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        shape(s, "internal_extent", "[0,0,100,100]");
        name_node(s, A("s"));
        // The condition inside is what gives the submodel dimensions; the other row differs only
        // in lacking it.
        if (c.conditional) named_in(s, "when", "condition", 50, 50, "when");
        named_in(s, "v", "variable", 20, 20, "v");
        ASSERT_TRUE(dissolve_component(s));
        // S is still there after dissolving, so its refinement can be read. The comparison checks
        // both that the mark is set and that it is absent.
        EXPECT_EQ(has_class_refinement(s, of("assume_simple", I(1))), c.marked);
    }
}

TEST_F(Dissolving, ATopLevelModelDoesNotDissolve) {
    // The top model is given a part, so the refusal below cannot come from its being empty.
    placed("v", "variable", 20, 20);
    EXPECT_FALSE(dissolve_component(top));
    EXPECT_FALSE(dissolve_component(A("nowhere")));
}

TEST_F(Dissolving, TheUsedCaptionsAreTheShownOnesSortedWithAnOpenEnd) {
    EXPECT_FALSE(list_captions(node("U", "submodel", A("root"))).has_value()) << "an empty model";
    // Named before the others but last in the alphabet, so the expected order shows sorting rather
    // than order of creation.
    name_node(s, A("zeta"));
    named_in(top, "b", "variable", 20, 20, "beta");
    // A second element with the caption "beta", which must appear only once in the list.
    named_in(top, "b2", "variable", 40, 20, "beta");
    node("hidden", "variable", top);  // no position: not shown
    const std::optional<Term> used = list_captions(top);
    ASSERT_TRUE(used.has_value());
    // The printed "|_" is an unbound tail: the list is left open, so a caller can add further
    // captions by binding it.
    EXPECT_EQ(show(*used), "[beta,zeta|_]");
}

}  // namespace
}  // namespace eng::testing
