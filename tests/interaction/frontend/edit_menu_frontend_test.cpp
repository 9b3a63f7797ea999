// The Edit menu end to end: the probe, driven by the test front end,
// records press contexts (adjust_edit_menu/3) and sends tk_bar_edit_menu's
// relation, bar_edit_menu/1; each case prints the entries' values in the
// table's order, with the selection entries and any entry sent through
// another model or window spelled out.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `menu WINDOW` opens the Edit menu and prints its answer, then for each
// window reached the values of the table's entries it was sent, in order,
// then each selection entry in full.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    proc menu {window} {
        set fe::calls {}
        set answer [fe::call "bar_edit_menu($window)"]
        set values [dict create]
        set selection {}
        foreach call $fe::calls {
            lassign $call name win item menu label value
            if {$label in {Cut Copy Delete {Reroute links} {Align to grid} Properties...} || $menu eq "file"} {
                lappend selection $call
            } else {
                dict append values $win $value
            }
        }
        puts [string trimright "$answer [join [lmap {win v} $values { string cat $win : $v }]]"]
        foreach call $selection { puts "  $call" }
    }
    fe::stub UpdateAbility ""
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, compartment)}
        {has_new_class_refinement(node00001, name of c)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, cloud)}
        {has_new_graphical_attribute(node00002, centre of [300, 100])}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, name of s)}
        {has_new_graphical_attribute(node00003, bounding_box of [10, 200, 150, 300])}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of v)}
        {has_new_graphical_attribute(node00004, centre of [50, 50])}
        {create_window(w1, node00000)}
    } drained
)TCL";

// Runs one case: the prelude starts the engine and builds the models, the script follows, and
// fe::finish ends the run. The three texts are simply joined, so a script has to end with a line
// break, or with blanks after one; otherwise its last command would run into fe::finish.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // A bad status is reported but does not stop the function, so the caller still compares the
    // output and shows how far the script came.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(EditMenuFrontEnd, TheEntriesGoOutInTheTablesOrderWithTheirLabelsWordForWord) {
    // In a recorded call the window is at position 1, and item, menu, label and value follow. The
    // thirteen lines give the key to the digit strings below: the first digit is Flow, the third
    // Role arrow, the fifth Paste, the last Text box. The literal needs its TCL delimiter because
    // the script itself contains a closing parenthesis followed by a quote.
    EXPECT_EQ(run(R"TCL(
        fe::call "bar_edit_menu(w1)"
        foreach call $fe::calls { if {[lindex $call 1] eq "w1"} { puts [lrange $call 2 end] } }
    )TCL"),
              "none edit.add Flow 0\n"
              "none edit.add Influence 0\n"
              "none edit.add {Role arrow} 1\n"
              "none edit {Add/change component} 0\n"
              "none edit Paste 0\n"
              "none edit.add Compartment 0\n"
              "none edit.add Variable 0\n"
              "none edit.add Submodel 0\n"
              "none edit.add State 0\n"
              "none edit.add Event 0\n"
              "none edit.add Squirt 0\n"
              "none edit.add {Membership control} 0\n"
              "none edit.add {Text box} 0\n");
}

// The expected texts follow Tcl's list output: a point stands in braces, as {[40,60]}, because
// brackets are special to Tcl, while node00002 stands bare. The menu text carries no final line
// break; the test adds it.
struct Context {
    const char* what;
    const char* press;  // the recorded context: Model, Target; "" for none
    const char* menu;   // what `menu w1` prints
    const char* after;  // menu_submodel_is/2 afterwards
};

TEST(EditMenuFrontEnd, EachContextEnablesTheEntriesThatApplyThere) {
    // By the table's order, 1001010000000 for the cloud enables Flow, Add/change component and
    // Compartment, and 1101000000000 for the compartment enables Flow, Influence and Add/change
    // component. Only the last case has a press in a model other than the one w1 shows, and only
    // there do the selection entries go out, to w3 and w1. node00004 is marked but not selected,
    // which leaves Save selection as..., Cut and Copy at 0.
    const Context cases[] = {
        {"no press: the window's model", "", "exit w1:0010000000000", "M node00000 T node00000"},
        {"empty canvas", "node00000, [40, 60]", "exit w1:1001011111111", "M node00000 T {[40,60]}"},
        {"a cloud", "node00000, node00002", "exit w1:1001010000000", "M node00000 T node00002"},
        {"a compartment", "node00000, node00001", "exit w1:1101000000000", "M node00000 T node00001"},
        {"a point inside a submodel, shown itself in w3", "node00003, [20, 20]",
         "exit w1:1001011111111 w3:0\n"
         "  UpdateAbility w3 none file {Save selection as...} 0\n"
         "  UpdateAbility w1 none file {Save selection as...} 0\n"
         "  UpdateAbility w3 none edit Cut 0\n"
         "  UpdateAbility w1 none edit Cut 0\n"
         "  UpdateAbility w3 none edit Copy 0\n"
         "  UpdateAbility w1 none edit Copy 0\n"
         "  UpdateAbility w3 none edit Delete 1\n"
         "  UpdateAbility w1 none edit Delete 1\n"
         "  UpdateAbility w3 none edit {Reroute links} 1\n"
         "  UpdateAbility w1 none edit {Reroute links} 1\n"
         "  UpdateAbility w3 none edit {Align to grid} 1\n"
         "  UpdateAbility w1 none edit {Align to grid} 1\n"
         "  UpdateAbility w3 none edit Properties... 1\n"
         "  UpdateAbility w1 none edit Properties... 1",
         "M node00003 T {[20,20]}"},
    };
    for (const Context& c : cases) {
        // An empty press adds no adjust_edit_menu call; the window's own model then serves as both
        // model and target.
        const std::string press = *c.press ? std::string("fe::call {adjust_edit_menu(w1, ") + c.press + ")}\n" : "";
        // The window w3 and the mark on node00004 are present in all cases, so the first four also
        // show that neither matters while the press lies in node00000. The show line must follow
        // menu, because menu_submodel_is gives the context of the menu opened last.
        EXPECT_EQ(run("fe::call {(create_window(w3, node00003), set_highlit_obj(1, node00004))}\n" + press +
                      "menu w1\nshow {menu_submodel_is(M, T)}\n"),
                  std::string(c.menu) + "\nexit " + c.after + "\n")
            << c.what;
    }
}

TEST(EditMenuFrontEnd, PasteFollowsTheClipboardFileAndAPressRecordedInOneWindowLeavesTheOther) {
    // Both w1 and w2 show node00000, so the values reach both whichever is opened, but the context
    // is that of the opened window. Opening w1 uses its recorded press and keeps it, as the
    // findall shows. An empty clipboard.pl is enough to turn Paste, the fifth digit, to 1. For w9
    // the answer is fail, yet the context has changed and the selection entries have reached w1
    // and w2, which show the model around node00003: a failed goal may still have had effects.
    EXPECT_EQ(run(R"TCL(
        fe::call {(create_window(w2, node00000), adjust_edit_menu(w1, node00000, [40, 60]))}
        menu w2
        show {menu_submodel_is(M, T)}
        close [open [file join $fe::prefsdir clipboard.pl] w]
        menu w1
        show {menu_submodel_is(M, T)}
        show {findall(W-M-T, menu_submodel_will_be(W, M, T), L)}
        puts "-- a window that shows no model: the context is kept, the selection entries set for it"
        fe::call {adjust_edit_menu(w9, node00003, node00004)}
        menu w9
        show {menu_submodel_is(M, T)}
    )TCL"),
              "exit w1:0010000000000 w2:0010000000000\n"
              "exit M node00000 T node00000\n"
              "exit w1:1001111111111 w2:1001111111111\n"
              "exit M node00000 T {[40,60]}\n"
              "exit W _ M _ T _ L {[w1-node00000-[40,60]]}\n"
              "-- a window that shows no model: the context is kept, the selection entries set for it\n"
              "fail\n"
              "  UpdateAbility w1 none file {Save selection as...} 0\n"
              "  UpdateAbility w2 none file {Save selection as...} 0\n"
              "  UpdateAbility w1 none edit Cut 0\n"
              "  UpdateAbility w2 none edit Cut 0\n"
              "  UpdateAbility w1 none edit Copy 0\n"
              "  UpdateAbility w2 none edit Copy 0\n"
              "  UpdateAbility w1 none edit Delete 0\n"
              "  UpdateAbility w2 none edit Delete 0\n"
              "  UpdateAbility w1 none edit {Reroute links} 0\n"
              "  UpdateAbility w2 none edit {Reroute links} 0\n"
              "  UpdateAbility w1 none edit {Align to grid} 0\n"
              "  UpdateAbility w2 none edit {Align to grid} 0\n"
              "  UpdateAbility w1 none edit Properties... 1\n"
              "  UpdateAbility w2 none edit Properties... 1\n"
              "exit M node00003 T node00004\n");
}

}  // namespace
}  // namespace eng::testing
