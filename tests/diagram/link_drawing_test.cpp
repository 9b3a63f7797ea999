// Drawing links: the draw code and dash of an influence, a ghost link
// drawn only where ghost links are (never deeper than where influences
// are), and a relation's caption only on the section at which the whole
// relation finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/link_drawing.h"
#include "helpers/scripted_front_end.h"
#include "model/link_vocabulary.h"
#include "route_model_fixture.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The transformation passed to each drawing call; it leaves coordinates as they stand in the
// model.
const char* const identity = "[0, 0, 1, 1]";

// Both windows get their depths at set-up but .c1 alone is opened; .c2 waits for a submodel to
// show. With every listed kind drawn to depth 32, a test turns one kind off by setting its depth
// to 0, which excludes even depth 0.
class LinkDrawing : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        for (const char* window : {".c1", ".c2"}) {
            for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "ghost_link",
                                     "caption", "text"})
                set_display_depth(A(window), A(kind), I(32));
            set_display_depth(A(window), A("sections"), A("showAll"));
        }
        create_window(A(".c1"), top);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    // Killing the windows is not relied on to remove their display depths, so those facts are
    // cleared separately. Otherwise a depth set to 0 in one test could keep links from being drawn
    // in the next.
    static void forget() {
        kill_windows();
        facts().clear(Atom("display_depth"), 3);
    }
    // A drawn link (a curve of no bend).
    Term link(const std::string& label, const Term& from, const Term& to, const char* type) {
        // The curve is what makes the link drawable. An arc made without it, such as the one in
        // function_of, exists in the model but has no course to draw.
        const Term a = arc(label, from, to, type);
        shape(a, "curve", "[0,0]");
        return a;
    }
    // The implicit function node of a host: beside it, with an influence
    // into it, neither drawn.
    Term function_of(const std::string& label, const Term& host) {
        // The arc into the host is what ties the function node to it; a function node alone would
        // be a free one. The host must exist before this is called.
        const Term fn = node(label + ".fn", "function", top);
        arc(label + ">", fn, host, "influence");
        return fn;
    }
    // An influence from a variable at (100, y) into the function node of a
    // variable at (300, y).
    Term influence(const std::string& label, int y) {
        // Ending on the function node keeps this an ordinary influence. The ghost link test draws
        // its link straight from one variable to another instead.
        const Term target = placed(label + ".to", "variable", 300, y);
        return link(label, placed(label + ".from", "variable", 100, y), function_of(label, target), "influence");
    }
    // The value is parsed from text, so "[1, -2]" is stored as a list of numbers and not as a
    // string.
    static void attribute(const Term& element, const char* key, const char* value) {
        EXPECT_TRUE(has_new_attribute(element, of(key, T(value)))) << key;
    }
    // What display_link_in/4 sent in a window at depth 0, every command
    // answered 0.
    static Commands drawn(const char* window, const Term& link, bool expect = true) {
        // A new script for each call means that the commands returned are those of this link
        // alone. Fifty replies are more than the one or two commands a link sends here, so the
        // script does not run out. When nothing is drawn display_link_in fails, which callers
        // announce with expect set to false.
        ScriptedFrontEnd fe(std::vector<std::string>(50, "result:0"));
        EXPECT_EQ(display_link_in(A(window), link, I(0), T(identity)), expect) << show(link);
        return fe.commands();
    }
    // The words of an arrow command after its coordinates.
    static std::string after_route(const std::string& command) { return command.substr(command.find('}') + 1); }
};

TEST_F(LinkDrawing, AnInfluenceIsCodedFourWhereARoleItEnablesIsCollectiveAndDashedWhereDrawnSoFar) {
    // One collective role is enough for code 4, whatever the others are. The cases place the
    // collective numbers at -1, -2 and -3: [-3, 5] gives 4, while [-4, 0] gives 1, so a negative
    // sign alone does not decide it. An influence without the attribute is coded like one with
    // ordinary roles.
    const struct {
        const char *roles, *code;
    } cases[] = {
        {nullptr, "1"}, {"[1, 2]", "1"}, {"[1, -2]", "4"}, {"[-1]", "4"}, {"[-3, 5]", "4"}, {"[-4, 0]", "1"},
    };
    // Each case moves 40 down, from 100 to 300, so that it has its own pair of variables. The
    // labels are built from y, which keeps them distinct too.
    int y = 100;
    for (const auto& c : cases) {
        const std::string what = c.roles ? c.roles : "no roles";
        const Term i = influence("i" + std::to_string(y), y);
        y += 40;
        if (c.roles) attribute(i, "enabled_roles", c.roles);
        const Commands commands = drawn(".c1", i);
        ASSERT_EQ(commands.size(), 1u) << what;
        EXPECT_EQ(commands[0].substr(0, 17), "PutThinArrow .c1 ") << what;
        EXPECT_EQ(after_route(commands[0]), std::string(" ") + c.code + "  100.0 {} incomplete {" + show(i) + "}") << what;
    }

    // The dash is separate from the draw code: the code stays 1, and the word dashed takes the
    // place of the {} seen in the cases above.
    const Term sofar = influence("sofar", 400);
    attribute(sofar, "use_sofar", "1");
    const Commands commands = drawn(".c1", sofar);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(after_route(commands[0]), " 1  100.0 dashed incomplete {" + show(sofar) + "}");
}

TEST_F(LinkDrawing, AGhostLinkIsAHalfTonedThinArrowDrawnOnlyWhereGhostLinksAre) {
    const Term v = placed("v", "variable", 100, 100);
    // Stored as an influence, it becomes a ghost link by running directly into another variable,
    // with no function node between.
    const Term gl = link("gl", v, placed("g", "variable", 300, 100), "influence");
    const Commands commands = drawn(".c1", gl);
    ASSERT_EQ(commands.size(), 1u) << "no bow tie and no caption";
    EXPECT_EQ(commands[0].substr(0, 17), "PutThinArrow .c1 ");
    EXPECT_EQ(after_route(commands[0]), " 1  100.0 gray50 incomplete {" + show(gl) + "}");

    const Term plain = influence("plain", 300);
    // Depth 0 turns ghost links off for this window while influences keep 32. The ghost link then
    // fails to draw although its type in the model is influence, and the ordinary influence is
    // unaffected.
    set_display_depth(A(".c1"), A("ghost_link"), I(0));
    EXPECT_EQ(drawn(".c1", gl, false), Commands{}) << "influences drawn here, ghost links not";
    EXPECT_EQ(drawn(".c1", plain).size(), 1u) << "an influence is drawn where ghost links are not";

    // The ghost link depth is still 0 from the step above, so both kinds are now off and the
    // ordinary influence fails too.
    set_display_depth(A(".c1"), A("influence"), I(0));
    EXPECT_EQ(drawn(".c1", plain, false), Commands{}) << "neither influences nor ghost links drawn here";
}

// The relation runs from A to B in two sections: outer from A to the edge of S, and inner from the
// border node to B inside S. Each window draws the section that lies in the model it shows.
TEST_F(LinkDrawing, ARelationIsCaptionedOnlyOnTheSectionWhereTheWholeRelationFinishes) {
    const Term a = placed("A", "submodel", 100, 100);
    shape(a, "bounding_box", "[50, 50, 150, 150]");
    const Term sub = placed("S", "submodel", 350, 300);
    shape(sub, "bounding_box", "[300, 250, 400, 350]");
    shape(sub, "internal_extent", "[0, 0, 400, 200]");
    const Term border = node("b", "border", sub);
    shape(border, "along", "0");
    const Term b = placed_in(sub, "B", "submodel", 200, 100);
    shape(b, "bounding_box", "[150, 50, 250, 150]");
    const Term outer = link("outer", a, sub, "relation");
    const Term inner = link("inner", border, b, "relation");
    // Joins the two links into one relation. Without it outer would have no continuation inside S,
    // and inner would have no way to the name given to outer.
    tie(outer, inner);
    name_arc(outer, A("owns"));
    // The window can be opened only now that its submodel exists; its depths were set beforehand
    // under its name.
    create_window(A(".c2"), sub);

    const Commands outside = drawn(".c1", outer);
    ASSERT_EQ(outside.size(), 1u) << "the arrow only";
    EXPECT_EQ(outside[0].substr(0, 16), "PutRelation .c1 ");
    // The two spaces before 100.0 enclose an empty word where an influence has its 1 or 4.
    EXPECT_EQ(after_route(outside[0]), "  100.0 normal {" + show(outer) + "}") << "no draw code";

    const Commands inside = drawn(".c2", inner);
    ASSERT_EQ(inside.size(), 2u) << "the arrow and the caption";
    EXPECT_EQ(inside[0].substr(0, 16), "PutRelation .c2 ");
    EXPECT_EQ(inside[1].substr(0, 12), "PutText .c2 ");
    // The name was given to outer, but the caption carries inner's identifier: it belongs to the
    // section on which it is drawn.
    EXPECT_NE(inside[1].find("} {relation} {" + show(inner) + " "), std::string::npos) << inside[1];
    EXPECT_EQ(inside[1].substr(inside[1].size() - 14), " normal {owns}") << inside[1];

    // Turning captions off takes away the text alone. The arrow is still sent, so the call still
    // succeeds, with one command in place of two.
    set_display_depth(A(".c2"), A("caption"), I(0));
    EXPECT_EQ(drawn(".c2", inner).size(), 1u) << "captions not drawn at this depth";
}

}  // namespace
}  // namespace eng::testing
