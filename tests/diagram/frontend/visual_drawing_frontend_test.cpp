// The diagram on real canvases: the visual test front end (wish on a
// display of its own) draws what the engine sends, and the test script
// reads the canvases back: items, coordinates, colours and tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Reads items back with fe::describe, one line each, the engine's
// identifiers written as the names the script gave them in the array id.
const std::string reading = R"TCL(
    proc named {text} {
        set map {}
        foreach {name value} [array get ::id] { lappend map $value $name }
        return [string map $map $text]
    }
    proc show {tag} {
        foreach item [$::c find withtag $tag] line [fe::describe $::c $tag] {
            puts [named "  $line tags [list [$::c gettags $item]]"]
        }
    }
)TCL";

// The flow model, built with identifiers the engine chooses: T, a
// top-level model shown in the window .flows, with the compartments s (S)
// at (100, 100) and f (F) at (300, 100), each with its implicit function
// node, and the flow A from S to F with its valve V.
const std::string flow_model = reading + R"TCL(
    fe::start $ENGINE
    fe::record_bindings
    set depths {[0, 32, 32, 32, 32, 32, 32, 32, showAll]}
    set goals {{is_new_part_of(T, root)} {has_new_class(T, submodel)} {set_initial_box_sizes(T)}
        {set_shape(T, internal_extent, [0, 0, 400, 200])}}
    lappend goals "tk_add_window('.flows', T, 'T', \[0, 0, 400, 200\], W, \[white\], 1, $depths, 1)" \
        {create_window(W, T)}
    foreach kind {ghost_link influence variable flow compartment submodel caption text} {
        lappend goals "set_display_depth(W, $kind, 32)"
    }
    lappend goals {set_display_depth(W, sections, showAll)}
    foreach {node name x} {S s 100 F f 300} {
        lappend goals "is_new_part_of($node, T)" "has_new_class($node, compartment)" \
            "has_new_class_refinement($node, of(name, $name))" "set_shape($node, centre, \[$x, 100\])" \
            "is_new_part_of(${node}fn, T)" "has_new_class(${node}fn, function)" \
            "is_new_connector(${node}in, from(${node}fn) to $node)" "has_new_type(${node}in, influence)"
    }
    lappend goals {is_new_connector(A, from(S) to F)} {has_new_type(A, flow)} {set_shape(A, curve, [550, 1000])} \
        {is_new_part_of(V, A)} {has_new_class(V, function)} {set_shape(V, along, 550)}
    if {[fe::call "([join $goals {, }])"] ne "exit"} { puts "building failed" }
    array set id $fe::last_bindings
    while {[fe::call "fetch_update(_)"] eq "exit"} {}
    set c .flows.c
    set window $id(W)
    unset id(W)
)TCL";

std::string run(const std::string& script, const std::string& pictures = {}) {
    const FrontEndRun result = run_visual_front_end(script + "fe::finish\n", true, pictures);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

class VisualDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

// The picture is PostScript of some size; it is left for people to look at
// as build/test-pictures/visual-drawing/flow-model.ps.
TEST_F(VisualDrawing, ARedrawnWindowShowsTheIncompleteModelUntilItsItemsAreTakenOff) {
    EXPECT_EQ(run(flow_model + R"TCL(
        puts "window $window: [wm title .flows], [$c cget -background], [$c cget -scrollregion]"
        fe::call "redraw_window('$c')"
        puts "groups left open: $fe::group_depth($c)"
        foreach tag {S F A} { puts $tag; show $id($tag) }
        set picture [file join $::pictures flow-model.ps]
        puts "picture: [expr {[lindex [fe::picture $c $picture] 0] eq $picture}]"
        set f [open $picture rb]
        puts "  begins [read $f 10], over 1000 bytes: [expr {[file size $picture] > 1000}]"
        close $f
        puts [fe::call "off($id(S))"]
        puts "S: [llength [$c find withtag $id(S)]] items, F: [llength [$c find withtag $id(F)]] items"
    )TCL", "visual-drawing"),
              "window '.flows.c': T, white, 0 0 400 200\n"
              "groups left open: 0\n"
              "S\n"
              "  rectangle {80.0 85.0 120.0 115.0} red tags S\n"
              "  text {100.0 115.0} red -text s tags {S fillable editable}\n"
              "F\n"
              "  rectangle {280.0 85.0 320.0 115.0} red tags F\n"
              "  text {300.0 115.0} red -text f tags {F fillable editable}\n"
              "A\n"
              "  line {120.0 104.61538461538 280.0 104.61538461538} red -arrow last tags A\n"
              "  polygon {201.75 92.115384615385 201.75 117.11538461538 208.0 104.6153846153825} red tags A\n"
              "  polygon {214.25 92.115384615385 214.25 117.11538461538 208.0 104.6153846153825} red tags A\n"
              "  text {208.0 117.11538461538} red -text { } tags {A fillable editable}\n"
              "picture: 1\n"
              "  begins %!PS-Adobe, over 1000 bytes: 1\n"
              "exit\n"
              "S: 0 items, F: 2 items\n");
}

// A window of its own, .shapes, opened by the engine.
const std::string shapes_window = reading + R"TCL(
    fe::start $ENGINE
    fe::record_bindings
    array set id {}
    set c .shapes.c
    puts [fe::call {tk_add_window('.shapes', m, 'Shapes', [0, 0, 400, 400], _, [white], 1, [0], 1)}]
)TCL";

struct Case {
    std::string goal;      // sent as it stands
    std::string tag;       // whose items are shown after it
    std::string expected;  // the goal's answer, then the items
};

std::string script_of(const std::vector<Case>& cases) {
    std::string script;
    for (const Case& c : cases) script += "puts [fe::call {" + c.goal + "}]\nshow {" + c.tag + "}\n";
    return script;
}

std::string expected_of(const std::vector<Case>& cases) {
    std::string expected = "exit\n";
    for (const Case& c : cases) expected += c.expected;
    return expected;
}

TEST_F(VisualDrawing, EachShapeIsDrawnWithItsTagsInTheColourOfItsKey) {
    const std::vector<Case> cases = {
        {"compartment('.shapes.c', [10, 10, 50, 40], 1, 100.0, '{}', normal, [n1])", "n1",
         "exit\n  rectangle {10.0 10.0 50.0 40.0} black tags n1\n"},
        // Three instances: two copies behind the box.
        {"compartment('.shapes.c', [60, 10, 100, 40], 3, 200.0, gray50, incomplete, [n3])", "n3",
         "exit\n  rectangle {66.0 16.0 106.0 46.0} red -outlinestipple gray50 tags n3\n"
         "  rectangle {63.0 13.0 103.0 43.0} red -outlinestipple gray50 tags n3\n"
         "  rectangle {60.0 10.0 100.0 40.0} red -outlinestipple gray50 tags n3\n"},
        {"function('.shapes.c', [0, 50, 40, 70], 1, 100.0, '{}', select, [f1])", "f1",
         "exit\n  polygon {0.0 60.0 5.0 50.0 35.0 50.0 40.0 60.0 35.0 70.0 5.0 70.0} blue tags f1\n"},
        {"cloud('.shapes.c', [0, 100, 90, 160], 1, 100.0, '{}', target, [c1])", "c1",
         "exit\n  oval {10.0 120.0 50.0 160.0} green tags c1\n  oval {40.0 120.0 80.0 160.0} green tags c1\n"
         "  oval {25.0 100.0 65.0 140.0} green tags c1\n"},
        // An event: the code grows by 100, which gives the inner circle.
        {"event('.shapes.c', [200, 0, 230, 30], 1, 100.0, '{}', affect, [e1])", "e1",
         "exit\n  oval {200.0 0.0 230.0 30.0} purple tags e1\n"
         "  line {204.3933982822018 4.3933982822017885 225.6066017177982 25.606601717798213} purple tags e1\n"
         "  line {204.3933982822018 25.606601717798213 225.6066017177982 4.3933982822017885} purple tags e1\n"
         "  oval {205.0 5.0 225.0 25.0} purple tags e1\n"},
        {"channel('.shapes.c', [300, 0, 340, 40], 1, 100.0, creation, highlight, [ch1])", "ch1",
         "exit\n  rectangle {300.0 0.0 340.0 40.0} orange tags ch1\n  line {310.0 20.0 330.0 20.0} orange tags ch1\n"
         "  line {320.0 10.0 320.0 30.0} orange tags ch1\n"},
        {"bowtie('.shapes.c', [200, 100, 210, 120], 100.0, '{}', incomplete, [b1])", "b1",
         "exit\n  polygon {200.0 100.0 200.0 120.0 205.0 110.0} red tags b1\n"
         "  polygon {210.0 100.0 210.0 120.0 205.0 110.0} red tags b1\n"},
        // A route comes finish end first; the line runs from its start.
        {"flow('.shapes.c', [[280, 50], [120, 50]], 1, 100.0, normal, [a1])", "a1",
         "exit\n  line {120.0 50.0 280.0 50.0} black -arrow last tags a1\n"},
        {"broken_influence('.shapes.c', [[100, 200], [0, 200]], 1, 100.0, normal, [i1])", "i1",
         "exit\n  line {0.0 200.0 100.0 200.0} black -dash {6 3} -arrow last tags i1\n"},
        {"ghost_link('.shapes.c', [[100, 220], [0, 220]], 1, 100.0, normal, [g1])", "g1",
         "exit\n  line {0.0 220.0 100.0 220.0} black -stipple gray50 -arrow last tags g1\n"},
        {"relation('.shapes.c', [[90, 280], [50, 250], [10, 280]], 1, 100.0, normal, [r1])", "r1",
         "exit\n  line {10.0 280.0 50.0 250.0 90.0 280.0} black -stipple gray50 -smooth true tags r1\n"},
        {"text('.shapes.c', [30, 45], compartment, [n1, fillable, editable], 100.0, [0], normal, 'a b [x]$')",
         "n1 && fillable", "exit\n  text {30.0 45.0} black -text {a b [x]$} tags {n1 fillable editable}\n"},
    };
    EXPECT_EQ(run(shapes_window + script_of(cases)), expected_of(cases));
}

// A box n1 with its caption, a flow a1 with its bow tie and a box n2 inside
// the submodel sub, then the commands that change what is drawn.
TEST_F(VisualDrawing, CanvasCommandsMoveRecolourZoomAndClearWhatIsDrawn) {
    const std::vector<Case> cases = {
        {"shift_obj('.shapes.c', n1, [5, -5])", "n1",
         "exit\n  rectangle {15.0 5.0 55.0 35.0} black tags n1\n"
         "  text {35.0 40.0} black -text n tags {n1 fillable editable}\n"},
        {"shift_text('.shapes.c', n1, [0, 10])", "n1",
         "exit\n  rectangle {15.0 5.0 55.0 35.0} black tags n1\n"
         "  text {35.0 50.0} black -text n tags {n1 fillable editable}\n"},
        {"tk_change_color('.shapes.c', n1, compartment, unchanged, select)", "n1",
         "exit\n  rectangle {15.0 5.0 55.0 35.0} blue tags n1\n"
         "  text {35.0 50.0} blue -text n tags {n1 fillable editable}\n"},
        // A new route moves the arrow, not the bow tie.
        {"zap_route('.shapes.c', a1, [[300, 60], [100, 60]])", "a1",
         "exit\n  line {100.0 60.0 300.0 60.0} black -arrow last tags a1\n"
         "  polygon {200.0 40.0 200.0 60.0 205.0 50.0} black tags a1\n"
         "  polygon {210.0 40.0 210.0 60.0 205.0 50.0} black tags a1\n"},
        {"(mark_obj('.shapes.c', a1), shift_obj('.shapes.c', '/moving/', [0, 10]), unmark_objs('.shapes.c'))", "a1",
         "exit\n  line {100.0 70.0 300.0 70.0} black -arrow last tags a1\n"
         "  polygon {200.0 50.0 200.0 70.0 205.0 60.0} black tags a1\n"
         "  polygon {210.0 50.0 210.0 70.0 205.0 60.0} black tags a1\n"},
        // The inner drawing grows by 2 about the origin, then moves by (10, 20).
        {"zoom_bits_in('.shapes.c', sub, 2, [10, 20], [n2])", "n2",
         "exit\n  rectangle {210.0 220.0 230.0 240.0} black tags n2\n"},
        {"kill_featured('.shapes.c', a1)", "a1", "exit\n"},
        {"tk_refatten('.shapes.c', 2)", "n1",
         "exit\n  rectangle {30.0 10.0 110.0 70.0} blue tags n1\n"
         "  text {70.0 100.0} blue -text n tags {n1 fillable editable}\n"},
        {"clear_display('.shapes.c')", "all", "exit\n"},
    };
    EXPECT_EQ(run(shapes_window + R"TCL(
        fe::call {compartment('.shapes.c', [10, 10, 50, 40], 1, 100.0, '{}', normal, [n1])}
        fe::call {text('.shapes.c', [30, 45], compartment, [n1, fillable, editable], 100.0, [0], normal, n)}
        fe::call {flow('.shapes.c', [[280, 50], [120, 50]], 1, 100.0, normal, [a1])}
        fe::call {bowtie('.shapes.c', [200, 40, 210, 60], 100.0, '{}', normal, [a1])}
        fe::call {compartment('.shapes.c', [100, 100, 110, 110], 1, 100.0, '{}', normal, [n2])}
    )TCL" + script_of(cases) + R"TCL(
        fe::call {tk_grow_canvas('.shapes.c', [0, 0, 1000, 600])}
        fe::call {change_title_to('.shapes.c', 'Shapes (Model: s.vrl)', [grey])}
        puts "[wm title .shapes], [$c cget -background], [$c cget -scrollregion]"
        fe::call {(create_window('.shapes.c', m), delete_window('.shapes.c'))}
        puts "window left: [winfo exists .shapes]"
    )TCL"),
              expected_of(cases) +
                  "Shapes (Model: s.vrl), grey, 0 0 1000 600\n"
                  "window left: 0\n");
}

// Preferences, messages and buttons come from the script's tables; the
// items in a region from the canvas unless the table for the window says.
TEST_F(VisualDrawing, AnswersComeFromTheTablesTheScriptSets) {
    EXPECT_EQ(run(shapes_window + R"TCL(
        fe::call {compartment('.shapes.c', [10, 10, 50, 40], 1, 100.0, '{}', normal, [n1])}
        fe::call {compartment('.shapes.c', [100, 10, 150, 40], 1, 100.0, '{}', normal, [n2])}
        fe::run {{tk_get_pref(flowRouting, V)} {get_group_from_gui('.shapes.c', [0, 0, 60, 60], Items)}
                 {get_component_from_gui('.shapes.c', 120, 20, E)}}
        set fe::pref(flowRouting) 1
        set fe::message(model) Modell
        set fe::query_answer(delete) no
        set fe::found(.shapes.c) {n7 n8}
        fe::run {{tk_get_pref(flowRouting, V)} {expand_message(model, T)} {query(delete(x), warning, '.', [yes, no], B)}
                 {get_group_from_gui('.shapes.c', [0, 0, 60, 60], Items)} {tk_get_pref(noSuchPreference, V)}}
    )TCL"),
              "exit\n"
              "bindings: V 0\n"
              "exit\n"
              "bindings: Items {[n1]}\n"
              "exit\n"
              "bindings: E n2\n"
              "exit\n"
              "bindings: V 1\n"
              "exit\n"
              "bindings: T {[77,111,100,101,108,108]}\n"
              "exit\n"
              "bindings: B no\n"
              "exit\n"
              "bindings: Items {[n7,n8]}\n"
              "exit\n"
              "{no preference \"noSuchPreference\"} calling tk_get_pref(noSuchPreference, V).\n");
}

}  // namespace
}  // namespace eng::testing
