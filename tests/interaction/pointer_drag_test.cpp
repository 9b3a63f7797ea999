// The pointer drag in process: one motion resolved, snapped and handed to
// the case of its mode and phase, and the selection moved inside its model.
// The top-level model T (drawing area [0, 0, 400, 300], default box sizes)
// is shown in window .c1, the current window, at the identity translation;
// every command is answered 0 and the commands sent are compared with
// identifiers shown by their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagram/drawing_forms.h"
#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/grid_snapping.h"
#include "interaction/moving_selection.h"
#include "interaction/pointer_drag.h"
#include "interaction/press_state.h"
#include "model/containment.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/order.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// Runs single pointer motions through drag and drag_to against model T and checks the commands
// sent, the attributes changed and the facts left behind. SetUp builds a clean session; a test
// then places objects, leaves the facts of a press with pressed or moving, and makes its motion
// inside sent, which returns the commands with labels for identifiers. Session facts live in a
// store that outlasts a test, so they are cleared on both sides of it. Calling session again in
// mid-test starts a new gesture but leaves the model as it is, so attributes moved by an earlier
// motion have to be reset separately.
class PointerDrag : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        // Facts left by an earlier test go before the new window is made, since window, depth and
        // translation facts would otherwise mix with those that session sets.
        forget();
        named("T", top);
        shape(top, "internal_extent", "[0, 0, 400, 300]");
        session();
    }
    // The session between gestures: T's window current, mode `select`,
    // nothing pressed, snapping off.
    void session(const char* snap = "0") {
        // This empties the current window, translation, mode, phase, depths and grid pitch among
        // others, so it has to come before the settings below, which put them back.
        clear_press_state();
        // The mark is not in the list that clear_press_state goes through, so it is cleared here;
        // otherwise a second table row would still see the first row's move.
        facts().clear(Atom("moved_something"), 0);
        kill_windows();
        create_window(A(".c1"), top);
        for (const char* kind : {"submodel", "compartment", "flow", "variable", "influence", "caption", "text"})
            set_display_depth(A(".c1"), A(kind), I(32));
        set_display_depth(A(".c1"), A("sections"), A("showAll"));
        make_current(A(".c1"));
        // Origin (0, 0) and scale 1 make window points and model points the same numbers, so a
        // test can give the same coordinates to drag and to drag_to.
        set_translation(Ints({0, 0, 1, 1}));
        set_current_depth(I(0));
        set_current_node(top);
        set_mode(A("select"));
        // Leaves the phase at `peruse`, the state before any press, which the table of refused
        // motions relies on.
        initialize_phase();
        pitch(snap);
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    static void forget() {
        kill_windows();
        clear_press_state();
        facts().clear(Atom("display_depth"), 3);
        facts().clear(Atom("moved_something"), 0);
    }
    // The grid pitch a press reads: gridSnap, then gridH and gridV.
    static void pitch(const char* snap, const char* h = "10", const char* v = "10") {
        // Replies are matched to questions by their order alone. This front end lives only for the
        // call, so the pitch replies cannot mix with the zeros that sent scripts for the motion.
        ScriptedFrontEnd fe({std::string("result:") + snap, std::string("result:") + h, std::string("result:") + v});
        check_snap();
    }
    Term named(const std::string& label, const Term& id) {
        // The identifier is kept in its shown form because labelled searches for it in the text of
        // commands, where it appears that way.
        names_.emplace_back(show(id), label);
        return id.deref();
    }
    Term at(const std::string& label, const char* cls, int x, int y) {
        return named(label, placed_in(top, label, cls, x, y));
    }
    Term influence(const std::string& label, const Term& from, const Term& to) {
        const Term i = named(label, arc(label, from, to, "influence"));
        shape(i, "curve", "[0,0]");
        return i;
    }
    // Everything sent while `act` ran, identifiers shown by their labels.
    template <class Act>
    Commands sent(Act&& act, bool expect = true) {
        // The replies are queued before the act runs. A test that needs another answer than 0,
        // such as an object found under the pointer, scripts its own front end instead.
        ScriptedFrontEnd fe(std::vector<std::string>(200, "result:0"));
        // The result is checked here and the commands are returned either way, so a refused motion
        // passes false and can still be shown to have sent nothing.
        EXPECT_EQ(act(), expect);
        Commands commands = fe.commands();
        for (std::string& command : commands) command = labelled(command);
        return commands;
    }
    std::string labelled(std::string text) const {
        // Longer identifiers are replaced first. With node1 and node12 both known, replacing node1
        // first would turn node12 into the label of node1 followed by a 2.
        auto names = names_;
        std::sort(names.begin(), names.end(),
                  [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        // Each identifier is replaced until no occurrence is left, so a label must not contain its
        // own identifier, or the inner loop would not end.
        for (const auto& [id, label] : names)
            for (std::size_t at; (at = text.find(id)) != std::string::npos;) text.replace(at, id.size(), label);
        return text;
    }
    // A press in mode `select` that began phase Phase on Object at (x, y).
    static void pressed(const char* phase, const Term& object, int x, int y) {
        // Starting from the initial phase makes the press independent of what an earlier one in
        // the same test left; the advance below is then checked from a known state.
        initialize_phase();
        set_moving_obj(object);
        set_start_coords(I(x), I(y));
        // A caption press turns the move it began into a caption move.
        if (std::string(phase) == "moving_text") {
            ASSERT_TRUE(advance_phase_to(A("moving")));
        }
        // A fatal assertion leaves only this helper, not the test that called it, so a refused
        // phase is reported here and the test's later checks still run.
        ASSERT_TRUE(advance_phase_to(A(phase))) << phase;
    }
    // A press that began moving the selected elements, Object under it.
    static void moving(const Term& object, std::vector<Term> set, int x, int y) {
        // Kind 0 holds the selection, while kind 2, used by the ghost tests, holds the target of a
        // drag.
        for (const Term& e : set) set_highlit_obj(I(0), e);
        // The list is stored in the standard order of terms, whatever order the test named the
        // elements in. The vector came by value, so the caller's copy is untouched.
        std::sort(set.begin(), set.end(), [](const Term& a, const Term& b) { return compare(a, b) < 0; });
        // This adds a fact and replaces none, so a test that begins a second move calls session
        // first, which clears the old set.
        facts().assertz(Term::compound("currently_moving_set", {Term::list(set)}));
        pressed("moving", object, x, y);
    }
    // An attribute given its value again, whatever it holds now.
    static void reset(const Term& element, const char* key, const char* value) {
        // The change fails when the element has no such attribute yet, and then it is added. In
        // the caption table the first row adds caption_offset to C and the later rows change it.
        if (!change_shape(element, A(key), term(value))) shape(element, key, value);
    }
    std::string start() const {
        // Fresh variables are bound by the lookup and shown as a list, so a start point reads
        // "[100,100]"; a missing one gives "none" and fails a comparison readably.
        const Term x = V(), y = V();
        return get_start_coords(x, y) ? show(L({x, y})) : "none";
    }
    std::string shape_of(const Term& element, const char* key) const {
        const Term v = V();
        return get_shape(element, A(key), v) ? show(v) : "none";
    }
    static Term box_of(const Term& element) {
        const Term form = V();
        EXPECT_TRUE(get_drawing_form(element, V(), form));
        return form.deref();
    }
    static int64_t side(const Term& box, int n) {
        const Term& v = box.deref();
        // The box is a list of left, top, right and bottom, and n counts from 0. Each step takes
        // the tail, so for [90,80,110,120] n = 2 passes two cells and the head is 110.
        Term rest = v;
        for (int i = 0; i < n; ++i) rest = rest.deref().arg(1);
        const Term& c = rest.deref().arg(0).deref();
        // A real coordinate loses its fraction, cut towards zero, so the sums built on a side stay
        // whole numbers.
        return c.is_int() ? c.as_int() : static_cast<int64_t>(c.as_float());
    }
    static bool marked() { return facts().first(A("moved_something")); }
    Strings drawing_in_progress() const {
        const Term part = V();
        // Collects every solution, so a band added beside the old one instead of replacing it
        // would show up as two strings.
        return labels(part, [&](Cont k) { return get_incomplete(part, k); });
    }

private:
    // Pairs of shown identifier and label. They outlast a call of session, as the elements they
    // name do.
    std::vector<std::pair<std::string, std::string>> names_;
};

TEST_F(PointerDrag, MotionsThatNoCaseAcceptsFailAndChangeNothing) {
    const Term c = at("C", "compartment", 100, 100);
    const struct {
        const char* what;
        const char* mode;
        const char* adding;
        Term object;
        const char* phase;
    } cases[] = {
        {"select mode, nothing pressed", "select", "", A("none"), "peruse"},
        {"select mode, the window's own model", "select", "", top, "moving"},
        {"adding a compartment", "add", "compartment", c, "peruse"},
        {"adding a variable after the press", "add", "variable", c, "barge"},
        {"ghost mode before any press", "ghost", "", c, "peruse"},
    };
    for (const auto& k : cases) {
        session();
        set_mode(A(k.mode));
        if (*k.adding) set_adding_object(A(k.adding));
        initialize_phase();
        // The phase column serves twice: it is the phase to set up and the phase expected
        // afterwards. `peruse` is what initialize_phase leaves, so those rows need no press.
        if (std::string(k.phase) != "peruse") {
            pressed(k.phase, k.object, 100, 100);
        }
        // Set again for all rows, because session cleared the start point and a row without a
        // press would have none to compare.
        set_start_coords(I(100), I(100));
        const std::string before = shape_of(c, "centre");
        EXPECT_EQ(sent([&] { return drag_to(I(130), I(140), k.object); }, false), Commands{}) << k.what;
        EXPECT_EQ(start(), "[100,100]") << k.what;
        EXPECT_EQ(shape_of(c, "centre"), before) << k.what;
        EXPECT_EQ(drawing_in_progress(), Strings{}) << k.what;
        EXPECT_FALSE(marked()) << k.what;
        const Term phase = V();
        ASSERT_TRUE(get_phase(phase));
        EXPECT_EQ(show(phase), k.phase) << k.what;
    }
}

// The point a motion hands on: rounded in the phases that reshape a link
// or move a caption, else on the grid.  A rubber band from (100, 100)
// records the box from the start point to the point it was given; a caption
// drag from (0, 0) adds the point to the caption offset [0, 0].
TEST_F(PointerDrag, APointIsRoundedOrSnappedToTheGridByPhase) {
    const Term c = at("C", "compartment", 100, 100);
    const struct {
        const char* what;
        const char* phase;
        const char* snap;
        double x, y;
        const char* expected;
    } cases[] = {
        {"a caption: halves to even", "moving_text", "1", 12.5, 13.5, "caption_offset [12,14]"},
        {"a caption ignores the grid", "moving_text", "1", 14.9, 25, "caption_offset [15,25]"},
        {"a rubber band on a 10 grid", "rubberband", "1", 14.9, 25, "band [100,100,10,20]"},
        {"snapping off, halves to even", "rubberband", "0", 2.5, 3.5, "band [100,100,2,4]"},
        {"a band up and to the left", "rubberband", "0", 40, 30, "band [100,100,40,30]"},
    };
    for (const auto& k : cases) {
        session(k.snap);
        // C outlives session, so its offset still holds the last caption row's result; without the
        // reset the second row would start from [12,14] instead of [0,0].
        reset(c, "caption_offset", "[0,0]");
        const bool caption = std::string(k.phase) == "moving_text";
        // A caption press at (0, 0) makes the displacement equal to the point itself, so the
        // stored offset shows the rounded point directly: 12.5 and 13.5 give [12,14].
        pressed(k.phase, caption ? c : A("none"), caption ? 0 : 100, caption ? 0 : 100);
        // The test calls drag because that is where the raw point is rounded or snapped. With the
        // grid on, 14.9 and 25 become 10 and 20; a caption takes them as 15 and 25.
        sent([&] { return drag(term(std::to_string(k.x).c_str()), term(std::to_string(k.y).c_str())); });
        const Strings band = drawing_in_progress();
        const std::string got = caption ? "caption_offset " + shape_of(c, "caption_offset")
                                        : "band " + (band.empty() ? std::string("none") : band.front());
        EXPECT_EQ(got, k.expected) << k.what;
    }
}

TEST_F(PointerDrag, ARubberBandIsRedrawnAtEveryMotionAndItsStartStays) {
    pressed("rubberband", A("none"), 100, 100);
    const Commands first = sent([&] { return drag_to(I(150), I(120), A("none")); });
    EXPECT_EQ(drawing_in_progress(), Strings{"[100,100,150,120]"});
    sent([&] { return drag_to(I(60), I(70), A("none")); });
    EXPECT_EQ(drawing_in_progress(), Strings{"[100,100,60,70]"}) << "one box, replaced";
    EXPECT_EQ(start(), "[100,100]");
    EXPECT_FALSE(marked()) << "a selection moves nothing";
    ASSERT_FALSE(first.empty());
    // The delete is sent even on the first motion, when the session holds no band yet.
    EXPECT_EQ(first.front(), ".c1 delete unfinished_component") << "the old outline goes first";
}

// The object pressed last was taken away since: a press on empty canvas
// leaves it recorded, and the band's motions, resolved from the window
// point as the front end sends them, go on as with none.  A motion of a
// move over it refuses and moves nothing.
TEST_F(PointerDrag, AnObjectPressedBeforeAndTakenAwayIsNoneToTheMotions) {
    const Term c = at("C", "compartment", 100, 100);
    const Term d = at("D", "compartment", 300, 100);
    pressed("rubberband", c, 50, 50);
    // C loses its graphical attributes, its class and its place in T, while the press facts still
    // name it.
    EXPECT_TRUE(no_longer_has_graphical_attributes(c));
    EXPECT_TRUE(no_longer_has_class(c, A("compartment")));
    EXPECT_TRUE(is_no_longer_part_of(c, top));
    EXPECT_FALSE(sent([&] { return drag(I(150), I(120)); }).empty());
    EXPECT_EQ(drawing_in_progress(), Strings{"[50,50,150,120]"});
    session();
    // D still exists and is in the set beside the missing C. Its unchanged centre below shows that
    // the refusal comes before any member is shifted.
    moving(c, {c, d}, 100, 100);
    EXPECT_EQ(sent([&] { return drag_to(I(120), I(100), c); }, false), Commands{});
    EXPECT_EQ(shape_of(d, "centre"), "[300,100]");
    EXPECT_FALSE(marked());
}

TEST_F(PointerDrag, ACaptionDraggedThereAndBackKeepsItsOffsetAndMarksTheMove) {
    const Term c = at("C", "compartment", 100, 100);
    shape(c, "caption_offset", "[5,7]");
    pressed("moving_text", c, 100, 100);
    const Commands there = sent([&] { return drag_to(I(103), I(98), c); });
    EXPECT_EQ(shape_of(c, "caption_offset"), "[8,5]");
    // The start point follows each accepted motion, so the next displacement is counted from (103,
    // 98). Back at (100, 100) it is (-3, 2), which takes [8,5] to [5,7]; counted from the press it
    // would be zero.
    EXPECT_EQ(start(), "[103,98]");
    const Commands back = sent([&] { return drag_to(I(100), I(100), c); });
    EXPECT_EQ(shape_of(c, "caption_offset"), "[5,7]");
    // The mark stays although the two motions cancel out: it records that something moved, not
    // that the end differs from the beginning.
    EXPECT_TRUE(marked());
    EXPECT_EQ(there, Commands{"MoveText .c1 C { 3.0  -2.0}"});
    EXPECT_EQ(back, Commands{"MoveText .c1 C { -3.0  2.0}"});
}

TEST_F(PointerDrag, ACaptionlessObjectRefusesACaptionDragAndKeepsTheStartPoint) {
    const Term c = at("C", "compartment", 100, 100);
    // C was given no caption_offset here, unlike in the test before, and that alone makes the
    // motion fail.
    pressed("moving_text", c, 100, 100);
    EXPECT_EQ(sent([&] { return drag_to(I(103), I(98), c); }, false), Commands{});
    EXPECT_EQ(start(), "[100,100]");
    EXPECT_FALSE(marked());
}

// Moving the selection.  C is a compartment at (100, 100); its box is read
// from the drawing so that the cases do not depend on the box size.
TEST_F(PointerDrag, TheSelectionStaysStrictlyInsideTheDrawingArea) {
    const Term c = at("C", "compartment", 100, 100);
    const Term box = box_of(c);
    // These displacements bring one side exactly onto the edge of the area. With a box of
    // [90,90,110,110], to_right would be 290: a motion of 290 is refused and one of 289 accepted.
    const int64_t to_right = 400 - side(box, 2), to_bottom = 300 - side(box, 3), to_left = -side(box, 0);
    const struct {
        const char* what;
        int64_t dx, dy;
        bool accepted;
    } cases[] = {
        {"right side on the area's right side", to_right, 0, false},
        {"one unit in", to_right - 1, 0, true},
        {"bottom side on the area's bottom", 0, to_bottom, false},
        {"one unit up", 0, to_bottom - 1, true},
        {"left side on the area's left side", to_left, 0, false},
        {"one unit right", to_left + 1, 0, true},
    };
    for (const auto& k : cases) {
        session();
        // An accepted row leaves C at its new centre, so it is put back before the next row
        // computes from (100, 100).
        reset(c, "centre", "[100,100]");
        moving(c, {c}, 100, 100);
        sent([&] { return drag_to(I(100 + k.dx), I(100 + k.dy), c); }, k.accepted);
        // The press was at C's centre, so after an accepted motion the centre and the start point
        // are the same pair and one string checks both.
        const std::string moved = "[" + std::to_string(100 + k.dx) + "," + std::to_string(100 + k.dy) + "]";
        EXPECT_EQ(shape_of(c, "centre"), k.accepted ? moved : "[100,100]") << k.what;
        EXPECT_EQ(start(), k.accepted ? moved : "[100,100]") << k.what;
        EXPECT_EQ(marked(), k.accepted) << k.what;
    }
}

// C moves right towards the unselected compartment D at (200, 100); the
// selected variable V sits between them and moves along.
TEST_F(PointerDrag, OnlyPartsOutsideTheMovingSetCanRefuseAMotion) {
    const Term c = at("C", "compartment", 100, 100);
    const Term d = at("D", "compartment", 200, 100);
    const Term v = at("V", "variable", 100, 60);
    // The free distance between C's right side and D's left side. A motion of exactly this length
    // makes the boxes touch, which is allowed between parts, though not at the edge of the drawing
    // area.
    const int64_t gap = side(box_of(d), 0) - side(box_of(c), 2);
    moving(c, {c, v}, 100, 100);
    // The refused motion comes first on purpose: it must leave the start point at (100, 100), so
    // that the next displacement is the whole gap and not -1.
    EXPECT_EQ(sent([&] { return drag_to(I(100 + gap + 1), I(100), c); }, false), Commands{})
        << "overlapping D by one unit";
    EXPECT_EQ(shape_of(c, "centre"), "[100,100]");
    EXPECT_EQ(sent([&] { return drag_to(I(100 + gap), I(100), c); }),
              Commands{"MoveObj .c1 /moving/ { " + std::to_string(gap) + ".0  0.0}"})
        << "touching D: the whole distance from the last accepted point, the canvas shifted once";
    const std::string moved = "[" + std::to_string(100 + gap) + ",100]";
    EXPECT_EQ(shape_of(c, "centre"), moved);
    EXPECT_EQ(shape_of(v, "centre"), "[" + std::to_string(100 + gap) + ",60]");
    EXPECT_EQ(shape_of(d, "centre"), "[200,100]");
    EXPECT_EQ(start(), moved);
}

TEST_F(PointerDrag, AShiftedBoxMayCoverWhereAnotherMemberWas) {
    const Term c = at("C", "compartment", 100, 100);
    const Term d = at("D", "compartment", 200, 100);
    moving(c, {c, d}, 100, 100);
    // C ends at 180, only 20 from D's old centre, while D goes on to 280. Checked against the
    // places the members held before the motion, this shift would be refused.
    sent([&] { return drag_to(I(180), I(100), c); });
    EXPECT_EQ(shape_of(c, "centre"), "[180,100]");
    EXPECT_EQ(shape_of(d, "centre"), "[280,100]");
}

TEST_F(PointerDrag, ASelectionWithoutDrawnBoxesMovesUnchecked) {
    const Term c = at("C", "compartment", 100, 100);
    const Term i = influence("I", c, at("D", "compartment", 200, 100));
    // The fact is stored directly, so the link is in the moving set without being highlighted, as
    // the moving helper would have done.
    facts().assertz(F("currently_moving_set", {L({i})}));
    pressed("moving", i, 100, 100);
    // (900, 900) lies far outside the area [0, 0, 400, 300], yet the motion is accepted because a
    // link brings no box to check. The displacement is 900 - 100 = 800 both ways.
    EXPECT_EQ(sent([&] { return drag_to(I(900), I(900), i); }), Commands{"MoveObj .c1 /moving/ { 800.0  800.0}"});
    EXPECT_EQ(start(), "[900,900]");
}

// A and B are selected variables; `with` (selected) and `across`
// (unselected) run from A to B, `out` from A to the unselected U.
TEST_F(PointerDrag, OnlyTheLinksThatStayBehindAreReRouted) {
    const Term a = at("A", "variable", 100, 100);
    const Term b = at("B", "variable", 200, 100);
    const Term u = at("U", "variable", 150, 250);
    const Term with = influence("with", a, b);
    influence("across", a, b);
    influence("out", a, u);
    set_highlit_obj(I(0), with);
    moving(a, {a, b, with}, 100, 100);
    Strings rerouted;
    for (const std::string& command : sent([&] { return drag_to(I(110), I(90), a); }))
        if (command.rfind("MoveLine", 0) == 0) rerouted.push_back(command.substr(0, command.find(" {")));
    // Sorted because the order in which the links are re-routed is not part of what is checked;
    // the repeated entry for `across` is kept.
    std::sort(rerouted.begin(), rerouted.end());
    EXPECT_EQ(rerouted, (Strings{"MoveLine .c1 across", "MoveLine .c1 across", "MoveLine .c1 out"}))
        << "`across` each time one of its ends moves, `with` never";
}

TEST_F(PointerDrag, AQuickDragShiftsOnlyTheCanvasThroughOccupiedPlaces) {
    const Term c = at("C", "compartment", 100, 100);
    at("D", "compartment", 200, 100);
    moving(c, {c}, 100, 100);
    // This fact makes the drag a quick one. The target is D's own centre, a place where an
    // ordinary move would be refused for the overlap.
    facts().assertz(F("ghostly_move", {I(100), I(100)}));
    EXPECT_EQ(sent([&] { return drag_to(I(200), I(100), c); }), Commands{"MoveObj .c1 /moving/ { 100.0  0.0}"});
    EXPECT_EQ(shape_of(c, "centre"), "[100,100]") << "the model waits for the release";
    EXPECT_EQ(start(), "[200,100]");
    EXPECT_TRUE(marked());
}

TEST_F(PointerDrag, AMoveOfADeletedObjectOrOfAModelWithoutDrawingAreaFails) {
    const Term c = at("C", "compartment", 100, 100);
    const Term s = named("S", node("S", "submodel", top));
    const Term inner = named("E", placed_in(s, "E", "compartment", 50, 50));
    // S gets a bounding box but no internal_extent, the attribute that gives T its drawing area,
    // so there is nothing to check E's new place against.
    shape(s, "bounding_box", "[200, 150, 300, 250]");
    moving(inner, {inner}, 50, 50);
    EXPECT_FALSE(drag_to(I(60), I(60), inner)) << "S has no drawing area";
    EXPECT_EQ(shape_of(inner, "centre"), "[50,50]");
    session();
    moving(c, {c}, 100, 100);
    // Deleted meanwhile, as an Edit-menu command sent while the button was
    // held would leave it.
    EXPECT_TRUE(no_longer_has_graphical_attributes(c));
    EXPECT_TRUE(no_longer_has_class(c, A("compartment")));
    EXPECT_TRUE(is_no_longer_part_of(c, top));
    EXPECT_EQ(sent([&] { return drag_to(I(120), I(100), c); }, false), Commands{});
    EXPECT_EQ(start(), "[100,100]");
    EXPECT_FALSE(marked());
}

TEST_F(PointerDrag, MotionsWithCoordinatesThatAreNoNumbersFail) {
    const Term c = at("C", "compartment", 100, 100);
    moving(c, {c}, 100, 100);
    // An atom, a compound term, an empty list and an unbound variable, tried as x through drag and
    // as y through drag_to, so both entries have to refuse them.
    for (const char* bad : {"a", "f(1)", "[]", "_"}) {
        EXPECT_EQ(sent([&] { return drag(term(bad), I(100)); }, false), Commands{}) << bad;
        EXPECT_EQ(sent([&] { return drag_to(I(120), term(bad), c); }, false), Commands{}) << bad;
    }
    // This one is a number, so it is refused for its size and not for its type.
    EXPECT_EQ(sent([&] { return drag(term("1.0e300"), I(100)); }, false), Commands{}) << "far beyond any drawing";
    EXPECT_EQ(shape_of(c, "centre"), "[100,100]");
    EXPECT_EQ(start(), "[100,100]");
}

TEST_F(PointerDrag, WhatMovesWithTheSelection) {
    const Term a = at("A", "variable", 100, 100);
    const Term b = at("B", "variable", 200, 100);
    const Term u = at("U", "variable", 150, 250);
    const Term s = named("S", node("S", "submodel", top));
    const Term inner = named("E", placed_in(s, "E", "variable", 50, 50));
    const Term both = influence("both", a, b), half = influence("half", a, u), off = influence("off", b, a);
    // `off` is left out although both its ends are selected, and `half` is selected although U is
    // not: each misses just one of the two conditions for a link.
    for (const Term& e : {a, b, both, half, inner}) set_highlit_obj(I(0), e);
    const Term e = V();
    EXPECT_EQ(labels(e, [&](Cont k) { return moves_with_seln(top, e, k); }), (Strings{"A", "B", "both"}))
        << "selected, in T, and a box or a link whose ends both move";
    EXPECT_FALSE(moves_with_seln(top, off)) << "not selected";
    EXPECT_FALSE(moves_with_seln(top, half)) << "U stays";
    EXPECT_FALSE(moves_with_seln(top, inner)) << "drawn in S";
    // The same E that was refused for T is accepted for S, so the model passed in decides.
    EXPECT_TRUE(moves_with_seln(s, inner));
}

TEST_F(PointerDrag, MoveSomethingMarksTheGestureOnce) {
    EXPECT_FALSE(marked());
    EXPECT_TRUE(move_something());
    EXPECT_TRUE(move_something());
    // Counted, because marked only tells whether a fact exists and could not tell one mark from
    // two.
    EXPECT_EQ(facts().count(Atom("moved_something"), 0), 1u);
}

// S [200, 150, 300, 250] in T, its drawing area [0, 0, 100, 100].
TEST_F(PointerDrag, ASubmodelBorderDragMovesTheSideAndARefusalFailsTheMotion) {
    const Term s = named("S", node("S", "submodel", top));
    shape(s, "bounding_box", "[200, 150, 300, 250]");
    shape(s, "internal_extent", "[0, 0, 100, 100]");
    shape(s, "caption_offset", "[0, 0]");
    at("D", "compartment", 350, 200);
    pressed("moving", s, 300, 200);
    ASSERT_TRUE(advance_phase_to(F("moving_border", {A("e")})));
    sent([&] { return drag_to(I(310), I(205), s); });
    // Only the right side follows, from 300 to 310. The 5 units down leave the box alone but are
    // recorded in the start point.
    EXPECT_EQ(shape_of(s, "bounding_box"), "[200,150,310,250]");
    EXPECT_EQ(start(), "[310,205]");
    EXPECT_TRUE(marked());
    // The right side would come to 390, still inside T's area of 400, so it is D at x = 350 that
    // refuses it.
    EXPECT_EQ(sent([&] { return drag_to(I(390), I(205), s); }, false), Commands{}) << "over D";
    EXPECT_EQ(shape_of(s, "bounding_box"), "[200,150,310,250]");
    EXPECT_EQ(start(), "[310,205]");
}

// A ghost drag from the variable G (pressed at (100, 100), its box 10 to
// the left and above, 20 to the right and below) over the submodel S.
class GhostDrag : public PointerDrag {
public:
    void SetUp() override {
        PointerDrag::SetUp();
        g = at("G", "variable", 100, 100);
        other = at("O", "variable", 300, 100);
        s = named("S", node("S", "submodel", top));
        shape(s, "bounding_box", "[200, 150, 300, 250]");
        shape(s, "internal_extent", "[0, 0, 100, 100]");
        set_mode(A("ghost"));
        set_line_start_obj(g);
        // Distances from the pointer to the left, top, right and bottom of the outline: at (250,
        // 200) they give [240,190,270,220].
        set_border_offsets(I(10), I(10), I(20), I(20));
        ASSERT_TRUE(advance_phase_to(A("action_choice")));
        // O plays the target of an earlier motion, so that a test can see whether the highlight is
        // taken away.
        set_highlit_obj(I(2), other);
    }
    Strings targets() const {
        const Term lit = V();
        return labels(lit, [&](Cont k) { return get_highlit_obj(I(2), lit, k); });
    }
    std::string phase() const {
        const Term p = V();
        return get_phase(p) ? show(p) : "none";
    }
    Term g, other, s;
};

TEST_F(GhostDrag, OverASubmodelTheOutlineFollowsWithoutATarget) {
    sent([&] { return drag_to(I(250), I(200), s); });
    EXPECT_EQ(drawing_in_progress(), Strings{"[240,190,270,220]"});
    EXPECT_EQ(targets(), Strings{}) << "the old target lost its highlight";
    EXPECT_EQ(phase(), "dragging");
}

TEST_F(GhostDrag, OverThePressedObjectNoOutlineIsShown) {
    // An outline is put there by hand; without it the check for an empty one would pass even if
    // nothing were removed.
    facts().assertz(F("incomplete", {Ints({0, 0, 30, 30})}));
    // The motion reports failure and still clears the outline and the target, so here false does
    // not mean that nothing changed.
    sent([&] { return drag_to(I(100), I(100), g); }, false);
    EXPECT_EQ(drawing_in_progress(), Strings{}) << "the outline of the motion before is forgotten";
    EXPECT_EQ(targets(), Strings{});
}

TEST_F(GhostDrag, OutsideGhostModeTheCaseLeavesThePhaseAlone) {
    // The motion is the one that succeeds over S in ghost mode, so the mode alone accounts for the
    // refusal.
    set_mode(A("select"));
    sent([&] { return drag_to(I(250), I(200), s); }, false);
    EXPECT_EQ(phase(), "action_choice");
    EXPECT_EQ(targets(), Strings{"O"});
}

// In ghost mode the front end names the object under the pointer, and
// that object's frame becomes the view worked in: S's inside, whose origin
// lies at S's corner (200, 150).
TEST_F(GhostDrag, TheObjectUnderThePointerFixesTheFrame) {
    std::vector<std::string> replies(200, "result:0");
    replies[2] = "result:" + show(s);  // FindObj, after the old link and outline are taken away
    bool ok;
    Commands commands;
    {
        ScriptedFrontEnd fe(replies);
        ok = drag(I(250), I(200));
        // The commands are read while the front end still exists; it ends with this block.
        commands = fe.commands();
    }
    EXPECT_TRUE(ok);
    ASSERT_GE(commands.size(), 3u);
    // Replies go by position, so this also confirms that S was the answer to the search and not to
    // another command.
    EXPECT_EQ(labelled(commands[2]), "FindObj .c1 250 200");
    const Term t = V(), n = V();
    ASSERT_TRUE(get_translation(t) && get_current_node(n));
    EXPECT_EQ(label(n), "S");
    EXPECT_EQ(show(t), "[200.000000,150.000000,1.000000,1.000000]");
    // The window point less S's corner is (250 - 200, 200 - 150) = (50, 50); the offsets 10, 10,
    // 20, 20 then give [40,40,70,70].
    EXPECT_EQ(drawing_in_progress(), Strings{"[40,40,70,70]"}) << "(50, 50) in S's frame";
}

TEST_F(GhostDrag, AnObjectTheWindowDoesNotShowFailsTheMotion) {
    std::vector<std::string> replies(200, "result:0");
    replies[2] = "result:node99999";
    ScriptedFrontEnd fe(replies);
    EXPECT_FALSE(drag(I(250), I(200)));
    const Term n = V();
    ASSERT_TRUE(get_current_node(n));
    EXPECT_EQ(label(n), "T") << "the view stays";
}

}  // namespace
}  // namespace eng::testing
