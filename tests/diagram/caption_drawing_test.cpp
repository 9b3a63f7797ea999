// Captions: placed at the anchor of their kind on the caption box, moved by
// the component's own offset, mapped into the window; a flow's box wider
// than tall turns the caption; the default offset stored on first draw as
// a logged change; ghosts' captions cannot be edited; the text always one
// word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/caption_drawing.h"
#include "helpers/scripted_front_end.h"
#include "route_model_fixture.h"
#include "session/box_sizes.h"
#include "session/session_state.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The translation holds an offset and a divisor for each axis. Zero offsets and divisors of one
// leave model coordinates as they are, so the expected points can be read straight off the caption
// box.
const char* const identity = "[0, 0, 1, 1]";

class Captions : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        // The mode decides whether a caption is tagged currently_editable, so it is fixed before
        // any test sends one.
        set_mode(A("select"));
        c = placed("c", "compartment", 100, 100);
        name_node(c, A("Stock {A}"));
        // Building the compartment logs changes too. Emptying the log here leaves a test only what
        // it causes itself.
        drain_log();
    }
    void TearDown() override {
        // Dropped before the base class tears down, so the mode set here does not reach the next
        // test.
        facts().clear(Atom("mode_is"), 1);
        RouteModelTest::TearDown();
    }
    // The command add_caption sends, or "fails".
    std::string sent(const Term& component, const char* kind, const char* box, const char* translation = identity,
                     const char* key = "normal") {
        // A new front end for each call, so its command list holds just what this caption sent.
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
        // A refusal counts as "fails" only if no command had gone out; a failure after sending
        // gets its own text and cannot pass for a clean refusal.
        if (!add_caption(A("w1"), component, A(kind), T(box), T(translation), Term::flt(100.0), T("[0]"), A(key)))
            return fe.commands().empty() ? fails : "failed after sending";
        const Commands commands = fe.commands();
        return commands.size() == 1 ? commands[0] : "not one command";
    }
    std::string offset(const Term& element) {
        return result([&](const Term& o) { return get_shape(element, A("caption_offset"), o); });
    }
    Term c;
};

// The middle of the bottom edge is (70 + 130) / 2 = 100 across and 115 down. The component has no
// caption_offset yet, so drawing it stores [0,0], and the log must show exactly that one change.
TEST_F(Captions, ACompartmentsCaptionStandsAtTheMiddleOfTheBottomEdgeAndGetsTheDefaultOffset) {
    const std::string id = show(c);
    EXPECT_EQ(sent(c, "compartment", "[70, 85, 130, 115]"),
              "PutText w1 { 100.0  115.0} {compartment} {" + id +
                  " fillable editable currently_editable}  100.0 {{0}} normal {Stock {A}}");
    EXPECT_EQ(offset(c), "[0,0]");
    EXPECT_EQ(label(Term::list(drain_log())), "[add(graphical_info(c,caption_offset,[0,0]))]");
}

TEST_F(Captions, TheOffsetMovesTheCaptionInModelUnits) {
    shape(c, "caption_offset", "[5, -3]");
    const std::string id = show(c);
    const std::string tags = " {compartment} {" + id + " fillable editable currently_editable}  100.0 {{0}} ";
    EXPECT_EQ(sent(c, "compartment", "[70, 85, 130, 115]"), "PutText w1 { 105.0  112.0}" + tags + "normal {Stock {A}}");
    // The offset is added before the mapping, so it shrinks with the model. Added afterwards, x
    // would come out as 100 / 2 + 10 + 5 = 65 instead of 62.5.
    EXPECT_EQ(sent(c, "compartment", "[70, 85, 130, 115]", "[10, 20, 2, 4]", "target"),
              "PutText w1 { 62.5  48.0}" + tags + "target {Stock {A}}")
        << "(100 + 5) / 2 + 10, (115 - 3) / 4 + 20";
}

// The box has its centre at 100, 100, so each expected point shows which edge or corner was used.
// The anchor comes from the size entry of the kind, which is replaced before each draw; the offset
// stored by the first draw is zero and shifts nothing.
TEST_F(Captions, EachAnchorPicksItsPointOfTheBox) {
    const struct {
        const char* anchor;
        const char* point;
    } cases[] = {{"nw", "{ 70.0  85.0}"}, {"n", "{ 100.0  85.0}"}, {"e", "{ 130.0  100.0}"},
                 {"c", "{ 100.0  100.0}"}, {"se", "{ 130.0  115.0}"}, {"w", "{ 70.0  100.0}"}};
    for (const auto& k : cases) {
        set_box_size(top, A("compartment"), I(50), A(k.anchor), I(0));
        EXPECT_NE(sent(c, "compartment", "[70, 85, 130, 115]").find(k.point), std::string::npos) << k.anchor;
    }
}

// In a box of 20 by 10 the bottom anchor becomes the right one, so the text moves from 10, 10 to
// 20, 5 and the kind is sent as vflow. The width must exceed the height: a square box keeps the
// plain kind and the bottom edge.
TEST_F(Captions, AFlowWhoseBoxIsWiderThanTallIsSentAsVflowWithItsAnchorTurned) {
    const Term flow = transfer("f", placed("a", "compartment", 0, 0), placed("b", "compartment", 300, 0));
    name_arc(flow, A("f"));
    const std::string tags = " {" + show(flow) + " fillable editable currently_editable}  100.0 {{0}} normal {f}";
    EXPECT_EQ(sent(flow, "flow", "[0, 0, 20, 10]"), "PutText w1 { 20.0  5.0} {vflow}" + tags);
    EXPECT_EQ(sent(flow, "flow", "[0, 0, 10, 10]"), "PutText w1 { 5.0  10.0} {flow}" + tags) << "a square box";
    EXPECT_EQ(sent(flow, "flow", "[0, 0, 10, 20]"), "PutText w1 { 5.0  20.0} {flow}" + tags) << "taller than wide";
    set_box_size(top, A("flow"), I(50), A("c"), I(0));
    EXPECT_EQ(sent(flow, "flow", "[0, 0, 20, 10]"), "PutText w1 { 10.0  5.0} {vflow}" + tags) << "c stays c";
}

// The stored offset of 12, 3 would put the text at 62, 63 if it were used; the expected point is
// still 50, 60.
TEST_F(Captions, ATextBoxsTextStandsAtItsCentreWhateverItsAnchorAndOffset) {
    const Term text_box = placed("t", "text", 50, 60);
    name_node(text_box, A("note"));
    shape(text_box, "caption_offset", "[12, 3]");
    set_box_size(top, A("text"), I(50), A("nw"), I(0));
    EXPECT_EQ(sent(text_box, "text", "[50, 60, 50, 60]"),
              "PutText w1 { 50.0  60.0} {text} {" + show(text_box) +
                  " fillable editable currently_editable}  100.0 {{0}} normal {note}");
    const Term bare = placed("bare", "text", 0, 0);
    EXPECT_NE(sent(bare, "text", "[0, 0, 0, 0]"), fails);
    EXPECT_EQ(offset(bare), fails) << "nothing is stored for a text box";
}

// A ghost here is a variable that another variable feeds through an influence. It is never
// editable, whatever the mode. A plain variable is always editable, but currently_editable only in
// select mode.
TEST_F(Captions, TheTagsFollowGhosthoodAndTheEditingMode) {
    const Term v = placed("v", "variable", 0, 0), ghost = placed("g", "variable", 50, 0);
    arc("gl", v, ghost, "influence");
    const Term plain = placed("plain", "variable", 100, 0);
    const struct {
        const char* mode;
        Term element;
        const char* tags;
    } cases[] = {
        {"select", ghost, " fillable}"},
        {"add", ghost, " fillable}"},
        {"select", plain, " fillable editable currently_editable}"},
        {"add", plain, " fillable editable}"},
    };
    for (const auto& k : cases) {
        set_mode(A(k.mode));
        const std::string command = sent(k.element, "variable", "[0, 0, 10, 10]");
        // The closing brace in the expected tags matters: without it, " fillable" would also match
        // the longer list of an editable caption.
        EXPECT_NE(command.find("{" + show(k.element) + k.tags), std::string::npos) << k.mode << " " << command;
    }
}

// A missing name is sent as one blank between the braces, so the command keeps its last word.
TEST_F(Captions, ACaptionlessComponentIsCaptionedWithABlankAndAKindWithoutAnchorSendsNothing) {
    const Term nameless = placed("nameless", "variable", 0, 0);
    EXPECT_EQ(sent(nameless, "variable", "[0, 0, 10, 10]"),
              "PutText w1 { 5.0  10.0} {variable} {" + show(nameless) +
                  " fillable editable currently_editable}  100.0 {{0}} normal { }");
    // Drawing the nameless variable stored and logged its default offset. Draining that makes the
    // empty log below speak for c alone.
    drain_log();
    EXPECT_EQ(sent(c, "nonesuch", "[0, 0, 10, 10]"), fails);
    EXPECT_EQ(offset(c), fails) << "refused before the offset is stored";
    EXPECT_EQ(label(Term::list(drain_log())), "[]");
}

// Two places of the eight are a quarter turn, running n to w to s to e and back to n, with the
// corners likewise. The centre maps to itself, and an atom that is no anchor is refused rather
// than passed through.
TEST_F(Captions, RotateCompassTurnsEachOuterPointTwoPlacesBack) {
    const struct {
        const char* anchor;
        const char* rotated;
    } cases[] = {{"s", "e"},   {"sw", "se"}, {"w", "s"},  {"nw", "sw"}, {"n", "w"},
                 {"ne", "nw"}, {"e", "n"},   {"se", "ne"}, {"c", "c"}};
    for (const auto& k : cases)
        EXPECT_EQ(result([&](const Term& r) { return rotate_compass(A(k.anchor), r); }), k.rotated) << k.anchor;
    EXPECT_EQ(result([&](const Term& r) { return rotate_compass(A("x"), r); }), fails);
}

}  // namespace
}  // namespace eng::testing
