// Selection colours end to end: the probe, driven by the test front end,
// which answers PrefValue deleteEndToEnd and shows each ColorSymbol, selects
// and deselects with do_colours/2 and reads the levels back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00901) in window w: compartments A (node00902) and B
// (node00904) joined by the flow arc00901 from A to B; a cloud
// (node00903) whose only link is the flow arc00902 into A.
const std::string fixture = R"TCL(
    set ::delete_end_to_end 0
    proc PrefValue {name key} { puts "  PrefValue $key"; return $::delete_end_to_end }
    proc ColorSymbol {args} { puts "  ColorSymbol $args"; return "" }
    fe::start $ENGINE
    fe::record_bindings
    fe::build {
        {is_new_part_of(node00901, root)} {has_new_class(node00901, submodel)}
        {is_new_part_of(node00902, node00901)} {has_new_class(node00902, compartment)}
        {set_shape(node00902, centre, [100, 100])}
        {is_new_part_of(node00903, node00901)} {has_new_class(node00903, cloud)}
        {set_shape(node00903, centre, [20, 100])}
        {is_new_part_of(node00904, node00901)} {has_new_class(node00904, compartment)}
        {set_shape(node00904, centre, [200, 100])}
        {is_new_connector(arc00901, from(node00902) to node00904)} {has_new_type(arc00901, flow)}
        {set_shape(arc00901, curve, [550, 1000])}
        {is_new_connector(arc00902, from(node00903) to node00902)} {has_new_type(arc00902, flow)}
        {set_shape(arc00902, curve, [550, 1000])}
        {create_window(w, node00901)}
    } drained
)TCL";

// Each run replays the whole fixture before its goals, so every test starts from the same model
// with nothing selected. An expected string holds one answer line for each goal, exit with its
// bindings or fail, and above it the lines the two Tcl stubs print while that goal runs. Stub
// lines therefore belong to the answer below them.
std::string run(const std::vector<std::string>& goals) { return run_shown_goals(fixture, goals); }

// With the preference answering 0, selecting A highlights both flows and the cloud but stops short
// of B. Selecting B then raises arc00901 to select, as both its ends are now selected. In Lit,
// level 0 is select and 1 is highlight, and an element moves to the end when its level changes:
// arc00901 goes from 1 to 0 last, so it closes the list. Deselecting B puts arc00901 back to
// highlight and draws B incomplete, so Doomed holds the other four without B. The level other is
// not accepted: the goal reads the preference, colours nothing and fails.
TEST(SelectionColoursFrontEnd, SelectingBothEndsOfAFlowSelectsItAndDeselectingOneMarksItAgain) {
    EXPECT_EQ(run({"do_colours(node00902, seln)", "do_colours(node00904, seln)",
                   "findall(E-L, get_highlit_obj(L, E), Lit)", "do_colours(node00904, base)",
                   "findall(E, doomed(E), Doomed)", "do_colours(node00902, other)"}),
              "  PrefValue deleteEndToEnd\n"
              "  ColorSymbol w node00902 compartment unchanged highlight\n"
              "  ColorSymbol w arc00901 flow unchanged highlight\n"
              "  ColorSymbol w arc00902 flow unchanged highlight\n"
              "  ColorSymbol w node00903 cloud unchanged highlight\n"
              "  ColorSymbol w node00902 compartment unchanged select\n"
              "exit\n"
              "  PrefValue deleteEndToEnd\n"
              "  ColorSymbol w node00904 compartment unchanged highlight\n"
              "  ColorSymbol w node00904 compartment unchanged select\n"
              "  ColorSymbol w arc00901 flow unchanged select\n"
              "exit\n"
              "exit E _ L _ Lit {[arc00902-1,node00903-1,node00902-0,node00904-0,arc00901-0]}\n"
              "  PrefValue deleteEndToEnd\n"
              "  ColorSymbol w node00904 compartment unchanged highlight\n"
              "  ColorSymbol w arc00901 flow unchanged highlight\n"
              "  ColorSymbol w node00904 compartment unchanged incomplete\n"
              "exit\n"
              "exit E _ Doomed {[arc00902,node00903,node00902,arc00901]}\n"
              "  PrefValue deleteEndToEnd\n"
              "fail\n");
}

// Called directly, the walk reads no preference and leaves A at highlight, where do_colours goes
// on to select it. It answers fail, yet its marks stay: Doomed lists the same four elements in the
// order they were coloured, so its effect has to be read from the queries and not from its answer.
// The cloud counts as depending on links, its one link being arc00902, and its level reads 1,
// while lit_by fails for A even though A is lit.
TEST(SelectionColoursFrontEnd, TheWalkAndTheQueriesAnswerUnderTheirOwnNames) {
    EXPECT_EQ(run({"recursive_highlight(node00902, from, base, 1)", "findall(E, doomed(E), Doomed)",
                   "local_ends(arc00902, S, F)", "findall(V, get_visible(arc00901, V), Vs)",
                   "depends_on_links(node00903)", "lit_by(node00902, L)", "lit_obj_is(node00903, Level)"}),
              "  ColorSymbol w node00902 compartment unchanged highlight\n"
              "  ColorSymbol w arc00901 flow unchanged highlight\n"
              "  ColorSymbol w arc00902 flow unchanged highlight\n"
              "  ColorSymbol w node00903 cloud unchanged highlight\n"
              "fail\n"
              "exit E _ Doomed {[node00902,arc00901,arc00902,node00903]}\n"
              "exit S node00903 F node00902\n"
              "exit V _ Vs {[arc00901]}\n"
              "exit\n"
              "fail\n"
              "exit Level 1\n");
}

}  // namespace
}  // namespace eng::testing
