// Presses after an Edit menu add entry that found nothing to add to, on
// real canvases: the visual test front end played as a person at the
// screen (tests/frontend/modeller.tcl) chooses the entry after a context
// press that was released, then presses empty canvas, or presses a caption
// and drags it after pressing other elements, in another top-level model's
// window as well.  Each window is read back against its model; what the
// model shows, the captions' offsets, the change log and the undo rings
// are printed.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `after WHAT` checks each window against its model (each disagreement
// printed), then prints the caption offset of each element named in
// ::watched, whether a change is pending, and the slot of each model's
// undo ring.
const std::string prelude = R"TCL(
    source [file join $fe::home modeller.tcl]
    set fe::keep_start_model 1
    array set fe::pref {gridSnap 0 gridH 10 gridV 10 quickDrag 0 deleteEndToEnd 0}
    array set fe::message {compartment_abbrev C variable_abbrev V submodel_abbrev S}
    set ::shown {}
    set ::watched {}
    proc element_at {c x y} { return [lindex [$c gettags [fe::item_at $c $x $y]] 0] }
    proc after {what} {
        foreach {m c} $::shown { person::check $c $m $what }
        puts "$what: [expr {$person::faults eq {} ? "as drawn" : "\n  [join $person::faults "\n  "]"}]"
        set person::faults {}
        foreach {name e} $::watched {
            set offset [person::ask "get_shape($e, caption_offset, O)"]
            puts "  $name caption offset [expr {$offset eq {} ? "none" : [dict get $offset O]}]"
        }
        puts "  a change pending: [expr {[fe::call move_to_record] eq "exit"}]"
        foreach {m c} $::shown {
            puts "  undo ring at slot [dict get [person::ask "saved_state($m, current, S)"] S]"
        }
    }
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_visual_front_end(prelude + script + "puts \"status [person::quit]\"\n");
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The add entry comes after a context press that was released: it adds
// nothing, and the caption press after it moves the caption pressed, as
// one undo step of its own model, never the caption of the element
// pressed before in the other model.
TEST(PressesAfterAddEntries, ACaptionPressAfterAnAddEntryThatAddedNothingMovesTheCaptionPressed) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        person::menu $c file new_toplevel
        lassign $person::desktop m2 c2
        set ::shown [list $m $c $m2 $c2]
        person::tool submodel
        person::drag_from $c2 136 177 204 320
        person::mode select
        person::click $c2 136 230
        set sub [element_at $c2 136 230]
        person::tool compartment
        person::click $c 400 50
        set stock [element_at $c 400 50]
        set ::watched [list stock $stock submodel $sub]
        person::mode select
        after "a submodel pressed in one window, a compartment added in the other"
        person::click $c 600 300 2
        person::menu $c edit variable
        after "the add entry after the released context press"
        person::drag_from $c 400 65 396 8
        after "the compartment's caption dragged"
        person::undo $c
        after "undone"
    )TCL"),
              "a submodel pressed in one window, a compartment added in the other: as drawn\n"
              "  stock caption offset [0,0]\n"
              "  submodel caption offset [0,0]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "  undo ring at slot 2\n"
              "the add entry after the released context press: as drawn\n"
              "  stock caption offset [0,0]\n"
              "  submodel caption offset [0,0]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "  undo ring at slot 2\n"
              "the compartment's caption dragged: as drawn\n"
              "  stock caption offset [-4,-57]\n"
              "  submodel caption offset [0,0]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 3\n"
              "  undo ring at slot 2\n"
              "undone: as drawn\n"
              "  stock caption offset [0,0]\n"
              "  submodel caption offset [0,0]\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "  undo ring at slot 2\n"
              "status 0\n");
}

// The entry leaves no class to add behind: a press on empty canvas in
// mode select after it adds nothing.
TEST(PressesAfterAddEntries, APressOnEmptyCanvasAfterAnAddEntryThatAddedNothingAddsNothing) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    EXPECT_EQ(run(R"TCL(
        fe::start $ENGINE
        lassign $person::desktop m c
        set ::shown [list $m $c]
        person::tool compartment
        person::click $c 400 50
        person::mode select
        person::click $c 600 300 2
        person::menu $c edit variable
        after "the add entry after the released context press"
        person::click $c 200 300
        after "a press on empty canvas"
        puts "  shown: [lmap e [person::shown $c $m] { lindex $e 3 }]"
    )TCL"),
              "the add entry after the released context press: \n"
              "  tk_unclick(600, 300) answered fail\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "a press on empty canvas: as drawn\n"
              "  a change pending: 0\n"
              "  undo ring at slot 2\n"
              "  shown: C1\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
