// What a person sees selected on a real canvas (the visual test front end)
// is what is selected: the colours are read off the canvas's items after
// each gesture, and Edit > delete takes what is shown selected.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `shown` prints each element the canvas draws with the colour keys of
// its items, as the front end's table maps colours to keys.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    foreach {key colour} [array get fe::colour_of_key] { set key_of($colour) $key }
    proc shown {what} {
        array unset keys
        foreach item [$::c find all] {
            set e [lindex [$::c gettags $item] 0]
            set colour [$::c itemcget $item [expr {[$::c type $item] in {line text} ? "-fill" : "-outline"}]]
            dict set keys($e) $::key_of($colour) 1
        }
        set line "$what:"
        foreach e [lsort [array names keys]] { append line " $e [join [dict keys $keys($e)] /]" }
        puts $line
    }
    fe::start $ENGINE
    lassign $person::desktop m c
)TCL";

TEST(ShownSelection, APressOnAnotherElementShowsTheFirstDeselectedAndDeleteTakesWhatIsShownSelected) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(prelude + R"TCL(
        foreach x {500 300} {
            person::tool variable
            person::send "tk_click('$c', $x, 100, 0)"
            person::send "tk_unclick(0, 0)"
        }
        shown "two variables placed"
        person::mode select
        # The presses on the elements themselves, not on their captions.
        foreach {x e what} {500 node00001 first 300 node00003 second} {
            person::send "tk_click_obj('$c', click, $x, 100, $e, 0)"
            person::send "tk_unclick($x, 100)"
            shown "the $what pressed"
        }
        person::menu $c edit delete
        shown "Edit > delete"
        person::tool influence
        person::send "tk_click_obj('$c', click, 500, 100, node00001, 0)"
        person::send "tk_unclick(500, 100)"
        shown "the influence tool pressed on the first"
        puts [expr {$person::faults eq {} ? "every goal answered exit" : $person::faults}]
        fe::finish
    )TCL");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "two variables placed: node00001 incomplete node00003 select\n"
              "the first pressed: node00001 select node00003 incomplete\n"
              "the second pressed: node00001 incomplete node00003 select\n"
              "Edit > delete: node00001 incomplete\n"
              "the influence tool pressed on the first: node00001 highlight\n"
              "every goal answered exit\n");
}

}  // namespace
}  // namespace eng::testing
