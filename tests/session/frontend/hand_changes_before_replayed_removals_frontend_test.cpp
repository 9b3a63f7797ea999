// A session replayed a step at a time, with a change made by hand before
// a later step that removes what the change hangs on: the replayed
// removal meets the person's change as Edit > delete would.  Each case is
// played three ways in fresh engines: the session written; the same
// gestures all made by hand, the change at its place among them; and the
// session replayed into the first window, a new top-level window and
// from a submodel's window (which replays into a new top-level window),
// the change made by hand at its place.  Each replay must give the model
// made by hand (up to identifiers and the numbered names of hidden
// elements) drawn as it is drawn by hand, nothing selected, in either
// deletion mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend_fixture.h"
#include "session/frontend/modeller_engines.h"

namespace eng::testing {
namespace {

const std::string replay_checks = R"TCL(
    # Each identifier named by the order in which the text first names it;
    # the names the engine numbers for hidden elements left out.
    proc canonical {text} {
        regsub -all {[a-z]+_abbrev[0-9]+} $text <abbrev> text
        set names {}
        foreach id [regexp -all -inline {(?:node|arc)[0-9]+} $text] {
            if {![dict exists $names $id]} { dict set names $id <[dict size $names]> }
        }
        return [string map $names $text]
    }
    # The items on canvas W, each by its kind, place and text.
    proc drawing {w} {
        set items {}
        foreach item [$w find all] {
            set coords [lmap v [$w coords $item] { expr {round($v)} }]
            set text [expr {[$w type $item] eq "text" ? [$w itemcget $item -text] : ""}]
            set look {}
            foreach option {-state -fill -outline -dash -width} {
                if {![catch {$w itemcget $item $option} value]} { lappend look $value }
            }
            lappend items [list [$w type $item] $coords $text $look]
        }
        return [join [lsort $items] \n]
    }
    # Whether TEXT is MADE, and if not the lines of each that the other
    # lacks.
    proc compared {what text made} {
        if {$text eq $made} { return "the $what made by hand" }
        set replayed [split $text \n]
        set by_hand [split $made \n]
        return "not the $what made by hand: replayed {[lmap l $replayed { if {$l in $by_hand} continue; set l }]},\
                by hand {[lmap l $by_hand { if {$l in $replayed} continue; set l }]}"
    }
    # Nothing selected, so that each element shows its own colour.
    proc deselected {w} {
        person::mode select
        person::click $w 790 470
    }
    # Window W shows the variables and influences inside submodels.
    proc shown_inside {w} {
        foreach class {variable influence} { person::menu $w window "'detail($class, 32, 1)'" }
    }
    proc in_window {w script} {
        set ::w $w
        uplevel #0 $script
    }
    # The window of the submodel drawn at (X, Y) of W, opened by a double
    # click.
    proc submodel_window {w x y} {
        set s [lindex [$w gettags [fe::item_at $w $x $y]] 0]
        person::mode select
        person::double_click $w $x $y
        return [string trim [binding "shows_model(W, $s)"] ']
    }
    # Window W's session exported to FILE with a pause after each record:
    # how many steps it has.
    proc steps_exported {w file} {
        return [llength [lsearch -all -exact [exported_with_pauses $w $file] pause.]]
    }
    # A model file to insert: one variable captioned ins.
    engine
    person::tool variable
    person::click $c 100 100
    person::type $c ins
    person::mode select
    set person::files [list [file join $models ins.vrl]]
    person::menu $c file save_as
)TCL";

struct HandChange {
    const char* name;
    const char* before;   // Tcl in window $w: the session's steps before the change
    const char* hand;     // Tcl in window $w: the change made by hand
    const char* after;    // Tcl in window $w: the session's steps after it
    const char* by_hand;  // Tcl in window $w: those steps as the person can make them after the change
};

void PrintTo(const HandChange& h, std::ostream* out) { *out << h.name; }

class AReplayedRemovalAfterAHandChange : public ::testing::TestWithParam<HandChange> {
protected:
    void SetUp() override {
        if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    }
};

TEST_P(AReplayedRemovalAfterAHandChange, GivesTheModelAndDrawingThatEditDeleteGives) {
    const HandChange& h = GetParam();
    const FrontEndRun run = run_visual_front_end(
        modeller_engines + replay_checks + "set before {" + h.before + "}\nset hand {" + h.hand + "}\nset after {" +
        h.after + "}\nset by_hand {" + h.by_hand + R"TCL(}
        engine
        in_window $c $before
        set before_hand [steps_exported $c [file join $models b.ssn]]
        in_window $c $after
        steps_exported $c [file join $models s.ssn]
        puts "written: [answers]"

        engine
        in_window $c $before
        in_window $c $hand
        in_window $c $by_hand
        deselected $c
        set made [canonical [text_of $m]]
        set drawn [drawing $c]
        puts "by hand: [person::check $c $m "by hand"; answers]"

        foreach kind {first new_toplevel submodel} {
            engine
            switch $kind {
                first { set w $c }
                new_toplevel {
                    person::menu $c file new_toplevel
                    set w [lindex $person::desktop 1]
                }
                submodel {
                    person::tool variable
                    person::click $c 600 400
                    person::tool submodel
                    person::drag_from $c 550 350 650 450
                    set w [submodel_window $c 560 360]
                }
            }
            set person::warnings {}
            set person::files [list [file join $models s.ssn]]
            person::menu $w file run_session
            lassign $person::desktop m2 c2
            for {set n 1} {$n < $before_hand} {incr n} { person::redo $c2 }
            in_window $c2 $hand
            set refused 0
            while {[fe::call "running_session($m2, _, _)"] eq "exit"} {
                if {[fe::call "tk_redo(0, \['$c2'\])"] ne "exit"} { incr refused }
            }
            deselected $c2
            puts "$kind: told {$person::warnings}, $refused Redo refused,\
                  [compared model [canonical [text_of $m2]] $made],\
                  [compared drawing [drawing $c2] $drawn], [person::check $c2 $m2 $kind; answers]"
        }
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "written: exit\nby hand: exit\n"
                          "first: told {}, 0 Redo refused, the model made by hand, the drawing made by hand, exit\n"
                          "new_toplevel: told {}, 0 Redo refused, the model made by hand, the drawing made by hand, exit\n"
                          "submodel: told {}, 0 Redo refused, the model made by hand, the drawing made by hand, exit\n");
}

// var1 at (100,100) and var2 at (300,100), a submodel drawn round var1;
// later the submodel selected and deleted.
const char* const var1_wrapped = R"TCL(
    foreach {x name} {100 var1 300 var2} {
        person::tool variable
        person::click $w $x 100
        person::type $w $name
    }
    person::tool submodel
    person::drag_from $w 50 50 150 150
)TCL";
const char* const submodel_deleted = R"TCL(
    person::mode select
    person::click $w 145 55
    person::menu $w edit delete
)TCL";
// var1 in a submodel drawn round it, in a submodel drawn round that, the
// window showing what the submodels hold.
const char* const var1_wrapped_twice = R"TCL(
    shown_inside $w
    foreach {x name} {100 var1 300 var2} {
        person::tool variable
        person::click $w $x 100
        person::type $w $name
    }
    person::tool submodel
    person::drag_from $w 70 70 130 130
    person::tool submodel
    person::drag_from $w 40 40 160 160
)TCL";
// The inner submodel selected and deleted in the outer one's window.
const char* const inner_submodel_deleted = R"TCL(
    set sw [submodel_window $w 155 45]
    person::mode select
    person::click $sw 85 35
    person::menu $sw edit delete
)TCL";
const char* const outer_submodel_deleted = R"TCL(
    person::mode select
    person::click $w 155 45
    person::menu $w edit delete
)TCL";
// An influence from var1, inside, to var2, outside, drawn with the window
// showing what the submodels hold.
const char* const influence_out_of_the_submodels = R"TCL(
    shown_inside $w
    person::tool influence
    person::press $w 96 96
    person::send {tk_drag(200, 100)}
    person::send {tk_drag(300, 100)}
    person::release 300 100
    person::mode select
)TCL";
// The same scenes with Edit > delete in the end-to-end mode, which keeps
// a link across a deleted submodel's border and joins its sections.
const std::string end_to_end = "set fe::pref(deleteEndToEnd) 1\n";
const std::string var1_wrapped_end_to_end = end_to_end + var1_wrapped;
const std::string var1_wrapped_twice_end_to_end = end_to_end + var1_wrapped_twice;
// A variable placed in the submodel's window, its caption and equation
// typed.
#define PLACED_IN_THE_SUBMODEL(caption)                      \
    "set sw [submodel_window $w 145 55]\n"                    \
    "person::tool variable\n"                                \
    "person::click $sw 80 80\n"                              \
    "person::type $sw " caption "\n"                         \
    "person::mode select\n"                                  \
    "person::type_equation [list 3 {} 0 {} {} {} {}]\n"      \
    "person::double_click $sw 80 80\n"
// A cloud at (450,300); later the compartment tool pressed on it and a
// variable placed and captioned.
const char* const a_cloud = R"TCL(
    person::tool cloud
    person::click $w 450 300
)TCL";
const char* const cloud_made_a_stock = R"TCL(
    person::tool compartment
    person::click $w 450 300
    person::tool variable
    person::click $w 200 200
    person::type $w late
)TCL";
const char* const a_variable_placed = R"TCL(
    person::tool variable
    person::click $w 200 200
    person::type $w late
)TCL";

INSTANTIATE_TEST_SUITE_P(
    RunSession, AReplayedRemovalAfterAHandChange,
    ::testing::Values(
        HandChange{"AVariablePlacedInTheSubmodel", var1_wrapped, PLACED_IN_THE_SUBMODEL("v9"), submodel_deleted,
                   submodel_deleted},
        HandChange{"AVariablePlacedInTheSubmodelWithACaptionTakenAbove", var1_wrapped,
                   PLACED_IN_THE_SUBMODEL("var2"), submodel_deleted, submodel_deleted},
        HandChange{"AVariablePastedIntoTheSubmodel", var1_wrapped, R"TCL(
            person::mode select
            person::click $w 300 100
            person::menu $w edit copy
            set sw [submodel_window $w 145 55]
            person::menu $sw edit paste
        )TCL",
                   submodel_deleted, submodel_deleted},
        HandChange{"AModelInsertedIntoTheSubmodel", var1_wrapped, R"TCL(
            set sw [submodel_window $w 145 55]
            set person::files [list [file join $models ins.vrl]]
            person::menu $sw model insert
        )TCL",
                   submodel_deleted, submodel_deleted},
        HandChange{"AnInfluenceAcrossTheSubmodelsBorder", var1_wrapped, influence_out_of_the_submodels,
                   submodel_deleted, submodel_deleted},
        HandChange{"AnInfluenceAcrossTwoBordersThenTheInnerSubmodelDeleted", var1_wrapped_twice,
                   influence_out_of_the_submodels, inner_submodel_deleted, inner_submodel_deleted},
        HandChange{"AnInfluenceAcrossTwoBordersThenTheOuterSubmodelDeleted", var1_wrapped_twice,
                   influence_out_of_the_submodels, outer_submodel_deleted, outer_submodel_deleted},
        HandChange{"AnInfluenceAcrossTheSubmodelsBorderDeletedEndToEnd", var1_wrapped_end_to_end.c_str(),
                   influence_out_of_the_submodels, submodel_deleted, submodel_deleted},
        HandChange{"AnInfluenceAcrossTwoBordersThenTheInnerSubmodelDeletedEndToEnd",
                   var1_wrapped_twice_end_to_end.c_str(), influence_out_of_the_submodels, inner_submodel_deleted,
                   inner_submodel_deleted},
        HandChange{"AnInfluenceAcrossTwoBordersThenTheOuterSubmodelDeletedEndToEnd",
                   var1_wrapped_twice_end_to_end.c_str(), influence_out_of_the_submodels, outer_submodel_deleted,
                   outer_submodel_deleted},
        HandChange{"TheCloudDeletedBeforeItIsMadeAStock", a_cloud, R"TCL(
            person::mode select
            person::click $w 450 300
            person::menu $w edit delete
        )TCL",
                   cloud_made_a_stock, a_variable_placed},
        HandChange{"TheCloudsStepUndoneAndAVariablePlacedBeforeItIsMadeAStock", a_cloud, R"TCL(
            person::undo $w
            person::tool variable
            person::click $w 300 300
            person::type $w mine
        )TCL",
                   cloud_made_a_stock, a_variable_placed}),
    [](const ::testing::TestParamInfo<HandChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
