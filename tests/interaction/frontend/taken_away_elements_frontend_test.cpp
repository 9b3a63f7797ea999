// What the session remembers of an element outlives the command that made
// it remember (the element last pressed, the selection, the start of a
// link, a caption in editing), and a later command may take the element
// away.  Played by the modeller at the screen on a real canvas: whatever
// took the element away, each gesture that follows answers, draws and
// selects as it does when nothing was taken away.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"
#include "modeller_checks.h"

namespace eng::testing {
namespace {

// `gesture NAME` plays one gesture of ::gestures in a fresh engine where
// the compartment K (150, 200) and the variable V (500, 100) are placed
// and V is pressed in select mode; `::take_away` runs in between and takes
// V, or an element pressed after it, away.  It
// prints the classes of what the gesture added to the model, of what is
// selected after it, where K's box stands, whether K's caption became
// Store, the dialogs
// opened, the answers and the canvas read back against the model.
const std::string gesture_table = R"TCL(
    proc classes_of {elements} {
        return [lsort [lmap e $elements { string trim [binding "find_type($e, C)"] ' }]]
    }
    proc parts {} { return [person::list_of [binding "findall(E, find_all_comps($::m, E), L)"]] }
    proc selected {} { return [classes_of [person::list_of [binding "findall(E, get_highlit_obj(0, E), L)"]]] }
    proc element_at {x y} { return [lindex [$::c gettags [fe::item_at $::c $x $y]] 0] }
    proc box_of {e} { return [lmap v [$::c bbox [lindex [$::c find withtag $e] 0]] { expr {round($v)} }] }
    # The caption of E pressed where it is drawn, all of its text then
    # selected, as a person does before typing a new one.
    proc caption_pressed {e} {
        foreach item [$::c find withtag $e] {
            if {[$::c type $item] ne "text"} continue
            lassign [$::c bbox $item] x1 y1 x2 y2
            person::click $::c [expr {($x1 + $x2) / 2}] [expr {($y1 + $y2) / 2}]
            $::c select from [$::c focus] 0
            $::c select to [$::c focus] end
            return
        }
    }
    # A second compartment placed where K was, after the model was emptied.
    proc keeper {} {
        person::tool compartment
        person::click $::c 150 200
    }
    # A submodel drawn clear of K and V, then pressed in select mode.
    proc submodel {} {
        person::tool submodel
        person::drag_from $::c 400 300 600 420
        person::mode select
        person::click $::c 405 305
    }
    # The window ::w of the submodel at (400, 300), opened by a double
    # click inside it.
    proc submodels_own_window {} {
        set s [element_at 405 305]
        person::double_click $::c 500 360
        set ::w [string trim [binding "shows_model(W, $s)"] ']
    }
    array set gestures {
        rubber_band { person::mode select; person::drag_from $c 100 150 200 250 }
        submodel_tool { person::tool submodel; person::drag_from $c 40 300 250 450 }
        component_placed { person::tool variable; person::click $c 300 100 }
        link_from_canvas { person::tool flow; person::drag_from $c 20 200 150 200 }
        link_from_element { person::tool flow; person::drag_from $c 150 200 350 250 }
        drag_of_another { person::mode select; person::click $c 150 200; person::drag_from $c 150 200 200 260 }
        caption_edited {
            person::mode select
            person::click $c 150 200
            caption_pressed $k
            person::type $c Store
            person::mode select
        }
        double_click { person::mode select; person::double_click $c 150 200 }
    }
    person::quit
    proc gesture {name} {
        fe::start $::ENGINE
        lassign $person::desktop ::m ::c
        set person::dialogs {}
        person::tool compartment
        person::click $::c 150 200
        person::tool variable
        person::click $::c 500 100
        person::mode select
        person::click $::c 500 100
        uplevel #0 $::take_away
        set taking [answers]
        set before [parts]
        set ::k [element_at 150 200]
        uplevel #0 $::gestures($name)
        set added [classes_of [lmap e [parts] { if {$e in $before} continue; set e }]]
        set caption [string trim [binding "caption_for($::k, C)"] ']
        set caption [expr {$caption eq "Store" ? "Store" : "as placed"}]
        puts "$name: added {$added}, selected {[selected]}, K at {[box_of $::k]} named $caption,\
              dialogs [llength $person::dialogs], taking away [string map [list $::c W] $taking],\
              [string map [list $::c W] [answers]], [checked $name]"
        person::quit
    }
    foreach name {rubber_band submodel_tool component_placed link_from_canvas link_from_element drag_of_another
                  caption_edited double_click} {
        gesture $name
    }
)TCL";

// What each gesture gives when nothing was taken away: the same whatever
// took V (or a submodel pressed last) away.
const std::string gestures_seen =
    "rubber_band: added {}, selected {compartment}, K at {129 184 171 216} named as placed, dialogs 0, "
    "taking away exit, exit, as drawn\n"
    "submodel_tool: added {submodel}, selected {submodel}, K at {129 184 171 216} named as placed, "
    "dialogs 0, taking away exit, exit, as drawn\n"
    "component_placed: added {function influence variable}, selected {variable}, K at {129 184 171 216} named "
    "as placed, dialogs 0, taking away exit, exit, as drawn\n"
    "link_from_canvas: added {cloud flow function}, selected {}, K at {129 184 171 216} named as placed, "
    "dialogs 0, taking away exit, exit, as drawn\n"
    "link_from_element: added {cloud flow function}, selected {}, K at {129 184 171 216} named as placed, "
    "dialogs 0, taking away exit, exit, as drawn\n"
    "drag_of_another: added {}, selected {compartment}, K at {179 244 221 276} named as placed, "
    "dialogs 0, taking away exit, exit, as drawn\n"
    "caption_edited: added {}, selected {}, K at {129 184 171 216} named Store, dialogs 0, taking away exit, "
    "exit, as drawn\n"
    "double_click: added {}, selected {compartment}, K at {129 184 171 216} named as placed, dialogs 1, "
    "taking away exit, exit, as drawn\n";

struct TakingAway {
    const char* name;
    const char* script;  // takes V, or the submodel pressed last, away
};

void PrintTo(const TakingAway& k, std::ostream* out) { *out << k.name; }

class AfterAnElementIsTakenAway : public ::testing::TestWithParam<TakingAway> {};

TEST_P(AfterAnElementIsTakenAway, EveryGestureAnswersDrawsAndSelectsAsWithNothingTakenAway) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(
        modeller_checks + "set take_away {" + GetParam().script + "}\n" + gesture_table, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, gestures_seen);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AfterAnElementIsTakenAway,
    ::testing::Values(
        TakingAway{"NothingTakenAway", "person::menu $c edit unselall"},
        TakingAway{"Deleted", "person::menu $c edit delete"}, TakingAway{"Cut", "person::menu $c edit cut"},
        TakingAway{"CutThenPasted", "person::menu $c edit cut; person::menu $c edit paste"},
        TakingAway{"AllSelectedThenDeleted", "person::menu $c edit selall; person::menu $c edit delete; keeper"},
        TakingAway{"ItsPlacementUndone", "person::undo $c"},
        TakingAway{"ItsDeletionRedone",
                   "person::menu $c edit delete; person::undo $c; person::click $c 500 100; person::redo $c"},
        TakingAway{"ASubmodelDissolved", "submodel; person::menu $c edit delete"},
        TakingAway{"FileOpenedIntoASubmodel",
                   "set person::files [list [file join $models k.vrl] [file join $models k.vrl]];"
                   "person::menu $c file save_as; submodel; submodels_own_window;"
                   "person::tool variable; person::click $w 100 60; person::mode select; person::click $w 100 60;"
                   "person::menu $w file open"},
        TakingAway{"FileNew", "person::menu $c file new; lassign $person::desktop m c; keeper"},
        TakingAway{"ItsWindowClosed", "person::menu $c file new_toplevel; lassign $person::desktop m2 c2;"
                                      "person::tool variable; person::click $c2 200 100;"
                                      "person::mode select; person::click $c2 200 100;"
                                      "person::send \"tk_off_window('$c2', 0)\""}),
    [](const ::testing::TestParamInfo<TakingAway>& info) { return std::string(info.param.name); });

// The shortest way in: the variable pressed last goes with File > new, a
// variable is placed in the emptied model, and a rubber band is dragged
// over it from empty canvas.  Every goal answers exit and the band selects
// the new variable, as it does when Edit > unselall comes in place of
// File > new.
TEST(TakenAwayElements, ARubberBandAfterFileNewSelectsWhatItEncloses) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_checks + R"TCL(
        proc say {goal} { puts -nonewline " [fe::call $goal]" }
        foreach between {{file new} {edit unselall}} {
            puts -nonewline "[lindex $between 1]:"
            say "tk_menu_select(variable, from_box)"
            say "tk_click('$c', 500, 100, 0)"
            say "tk_unclick(0, 0)"
            say "tk_mode_select(select)"
            say "tk_click_obj('$c', click, 500, 100, [lindex [$c gettags [fe::item_at $c 500 100]] 0], 0)"
            say "tk_unclick(500, 100)"
            say "tk_menu('$c', [join $between ", "])"
            person::tool variable
            person::click $c 100 100
            say "tk_mode_select(select)"
            say "tk_click('$c', 40, 40, 0)"
            say "tk_drag(100, 100)"
            say "tk_drag(160, 160)"
            say "tk_unclick(160, 160)"
            set lit [person::list_of [binding "findall(E, get_highlit_obj(0, E), L)"]]
            puts "; selected [lmap e $lit { string trim [binding "find_type($e, C)"] ' }] at\
                  [lmap e $lit { lindex [person::shown $c $m] [lsearch -index 0 [person::shown $c $m] $e] 2 }],\
                  [checked band] [answers]"
        }
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "new: exit exit exit exit exit exit exit exit exit exit exit exit; selected variable at "
              "{ 92.5  92.5  107.5  107.5}, as drawn exit\n"
              "unselall: exit exit exit exit exit exit exit exit exit exit exit exit; selected variable at "
              "{ 92.5  92.5  107.5  107.5}, as drawn exit\n");
}

// What else the session names of an element, taken away by Edit > delete
// or Undo while it names it: the start of a flow waiting for its second
// click, the selection, the caption being typed, the component a ghost is
// being made of.  Read back after the taking away (the phase, the link
// start, the object pressed, the caption in editing, the selection, by
// identifier), then a rubber band over the compartment K and a flow drawn
// from it.
TEST(TakenAwayElements, WhatTheSessionNamesOfAnElementTakenAwayReadsAsNothing) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_checks + R"TCL(
        proc sel {} { return [binding "findall(E, get_highlit_obj(0, E), L)"] }
        proc state {} {
            return "phase [binding {get_phase(P)}], start {[binding {get_line_start_obj(S)}]},\
                    pressed {[binding {get_moving_obj(S)}]}, caption of {[binding {has_focus(F)}]},\
                    selected [sel]"
        }
        person::quit
        foreach {name script} {
            {a flow's start deleted} {
                person::mode select
                person::click $c 400 400
                person::tool flow
                person::click $c 400 400
                person::menu $c edit delete
            }
            {a flow's start undone} { person::tool flow; person::click $c 400 400; person::undo $c }
            {a selection undone} {
                person::tool variable
                person::click $c 300 300
                person::mode select
                person::click $c 300 300
                person::undo $c
                person::menu $c edit delete
            }
            {a caption typed undone} { person::tool variable; person::click $c 300 300; person::type $c abc; person::undo $c }
            {a ghost's component undone} { person::mode ghost; person::click $c 400 400; person::undo $c }
        } {
            fe::start $ENGINE
            lassign $person::desktop m c
            person::tool compartment
            person::click $c 150 200
            person::tool compartment
            person::click $c 400 400
            eval $script
            puts "$name: [state] [answers] [checked after]"
            person::mode select
            person::drag_from $c 100 150 200 250
            puts "  band: selected [sel] [answers] [checked band]"
            person::tool flow
            person::drag_from $c 150 200 350 250
            puts "  flow: [answers] [checked flow]"
            person::quit
        }
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    const std::string unchanged = "  band: selected [node00001] exit as drawn\n"
                                  "  flow: exit as drawn\n";
    EXPECT_EQ(run.output,
              "a flow's start deleted: phase peruse, start {}, pressed {}, caption of {{}}, selected [] exit as drawn\n" +
                  unchanged +
                  "a flow's start undone: phase peruse, start {}, pressed {}, caption of {{}}, selected [] exit as "
                  "drawn\n" +
                  unchanged +
                  "a selection undone: phase peruse, start {}, pressed {}, caption of {{}}, selected [] exit as drawn\n" +
                  unchanged +
                  "a caption typed undone: phase peruse, start {}, pressed {}, caption of {}, selected [] exit as "
                  "drawn\n" +
                  unchanged +
                  "a ghost's component undone: phase peruse, start {}, pressed {}, caption of {{}}, selected [] exit "
                  "as drawn\n" +
                  unchanged);
}

}  // namespace
}  // namespace eng::testing
