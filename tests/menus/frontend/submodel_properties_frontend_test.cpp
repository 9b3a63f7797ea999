// The submodel dialog and enumerated types end to end: the probe, driven by
// the test front end, whose Disaggregate answers as each case scripts it.
// The top-level model m (node00000) holds the submodels s (node00001),
// drawn at half scale, and f (node00002), drawn at 1.2; window w1 shows m.
// Every other command the engine sends is answered empty and recorded.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Every command without a definition falls to unknown, which records it and returns an empty
// string. A fatness is box width over extent width: s has 200 / 400 = 0.5 and f has 120 / 100 =
// 1.2, while f's heights alone would give 1. A reply is changed by index and value pairs, so "6 1"
// puts 1 at index 6, the dimensions; the tests also set 0 colour, 3 type, 5 fatness, 8
// description, 11 hidden and 12 separate. dialog empties the recorded calls just before the goal,
// so what it prints belongs to that one run.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 1 gridH 10 gridV 10 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend ::fe::calls $args; return "" }
    fe::stub Query ok
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, name of s)}
        {has_new_graphical_attribute(node00001, bounding_box of [0, 0, 200, 100])}
        {has_new_graphical_attribute(node00001, internal_extent of [0, 0, 400, 200])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of f)}
        {has_new_graphical_attribute(node00002, bounding_box of [0, 0, 120, 100])}
        {has_new_graphical_attribute(node00002, internal_extent of [0, 0, 100, 100])}
        {create_window(w1, node00000)}
        {make_current(w1)}
    } drained
    # Accepting the dialog: the reply's seventeen values, from the defaults
    # of a fresh generated submodel at the given fatness.
    proc reply {fatness args} {
        set r [list white none none generated none $fatness {} Default {} {} Default 0 0 none none {} {}]
        foreach {at value} $args { lset r $at $value }
        return $r
    }
    # Runs the dialog for a submodel with a scripted reply and prints the
    # answer, then the dialog, box, query and move commands sent.
    proc dialog {node answer} {
        fe::stub Disaggregate $answer
        set fe::calls {}
        puts [fe::call "set_properties(w1, $node)"]
        foreach call $fe::calls {
            if {[lindex $call 0] in {Disaggregate Query OpenProgressBox FillProgressBox CloseProgressBox AlterModel}} {
                puts "  [lrange $call 0 [expr {[lindex $call 0] eq "FillProgressBox" ? 2 : 3}]]"
            }
        }
    }
    # A goal's answer and the bindings of its variables that are bound.
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        foreach {name value} $fe::bindings {
            if {![regexp {^_[0-9]+$} $value]} { append line " $name $value" }
        }
        puts $line
    }
    proc props {node} { show "findall(K=V, get_av_pair($node, 0, K, V), L)" }
)TCL";

// Each call starts an engine and builds the scene again through the prelude, so no test sees
// another's changes; dialogs within one script do build on each other.
std::string run(const std::string& script) {
    // The pieces are joined as plain text, so a script has to end at a command boundary, here the
    // newline before its closing delimiter, or fe::finish would run into its last command.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // A bad exit status is recorded without ending the test, so the output is still returned and
    // compared, which shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// AlterModel is the sign that a change was recorded: it follows the first acceptance only. The
// second finds the same values already stored, and the empty answer changes nothing, yet the goal
// succeeds in all three runs.
TEST(SubmodelDialogFrontEnd, AcceptingUnchangedStoresTheAlwaysWrittenValuesOnceAndThenRecordsNothing) {
    // In the stored list, name comes from the scene and the rest from the first acceptance. The
    // reply's white is not among them, and the empty dimensions are stored as count=[].
    EXPECT_EQ(run(R"TCL(
        dialog node00001 [reply 0.5]
        props node00001
        dialog node00001 [reply 0.5]
        dialog node00001 {}
    )TCL"),
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  AlterModel node00000\n"
              "exit L [name=s,image_posn=none,separate=0,external_code=[procedure=none,include=none,libraries=[]],"
              "enum_types=[],multiplication_spec=[count=[]]]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "exit\n"
              "  Disaggregate w1 s white\n");
}

// A refused dimension leaves the stored multiplication_spec alone but does not undo the rest of
// the reply: with size 1 the new description is still stored. Choosing population replaces the
// count altogether, so the 3 sent along with it does not appear.
TEST(SubmodelDialogFrontEnd, DimensionsAreReadBetweenBracketsAndSizesBelowTwoAreRefused) {
    // The text "3, boolean" becomes the list [3,boolean], which the next two replies must leave in
    // place: 1 is a readable size but too small, while "(3" cannot be read at all, and each has
    // its own message.
    EXPECT_EQ(run(R"TCL(
        dialog node00001 [reply 0.5 6 {3, boolean}]
        show "get_av_pair(node00001, 0, multiplication_spec, M)"
        dialog node00001 [reply 0.5 6 1 8 {kept anyway}]
        show "get_av_pair(node00001, 0, multiplication_spec, M)"
        show "get_av_pair(node00001, 0, description, D)"
        dialog node00001 [reply 0.5 6 {(3}]
        show "get_av_pair(node00001, 0, multiplication_spec, M)"
        dialog node00001 [reply 0.5 3 population 6 {3}]
        show "get_av_pair(node00001, 0, multiplication_spec, M)"
    )TCL"),
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  AlterModel node00000\n"
              "exit M [count=[3,boolean]]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  Query {bad_sm_dim 1} error model_dims\n"
              "  AlterModel node00000\n"
              "exit M [count=[3,boolean]]\n"
              "exit D 'kept anyway'\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  Query {bad_syntax dimensions {}} error model_dims\n"
              "  AlterModel node00000\n"
              "exit M [count=[3,boolean]]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  AlterModel node00000\n"
              "exit M [type=population]\n");
}

// A requested fatness of 0, below 0 or no number rescales nothing.
TEST(SubmodelDialogFrontEnd, OnlyAFatnessChangeBeyondTheTolerancesRescalesTheContents) {
    // The box keeps its size and the extent gives way: at 0.25 the extent of s becomes 200 / 0.25
    // = 800 by 100 / 0.25 = 400. The progress box commands appear for that rescale alone. The
    // AlterModel in the first two runs is no sign of one, since a first acceptance stores other
    // values and both extents stay as built.
    EXPECT_EQ(run(R"TCL(
        dialog node00002 [reply 1.2 5 1.0]
        show "get_shape(node00002, internal_extent, E)"
        dialog node00001 [reply 0.5 5 0.503]
        show "get_shape(node00001, internal_extent, E)"
        dialog node00001 [reply 0.5 5 0]
        dialog node00001 [reply 0.5 5 -1.0]
        dialog node00001 [reply 0.5 5 thin]
        show "get_shape(node00001, internal_extent, E)"
        dialog node00001 [reply 0.5 5 0.25]
        show "get_shape(node00001, internal_extent, E)"
    )TCL"),
              "exit\n"
              "  Disaggregate w1 f white\n"
              "  AlterModel node00000\n"
              "exit E [0,0,100,100]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  AlterModel node00000\n"
              "exit E [0,0,400,200]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "exit E [0,0,400,200]\n"
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_refatten {}\n"
              "  CloseProgressBox\n"
              "  AlterModel node00000\n"
              "exit E [0,0,800,400]\n");
}

// The flag is stored on s, but the mark is c_new on its parent m, which drops to 0.
TEST(SubmodelDialogFrontEnd, ChangingTheSeparateFlagMarksTheParentsProgramOutOfDate) {
    // Starting c_new at 7 makes the reset visible; without a value there beforehand, a 0 could not
    // be told from one newly written.
    EXPECT_EQ(run(R"TCL(
        fe::call "add_parameter(node00000, 1, c_new, 7)"
        dialog node00001 [reply 0.5 12 1]
        show "get_av_pair(node00001, 0, separate, S)"
        show "get_av_pair(node00000, 1, c_new, C)"
    )TCL"),
              "exit\n"
              "  Disaggregate w1 s white\n"
              "  AlterModel node00000\n"
              "exit S 1\n"
              "exit C 0\n");
}

// s shown in a window of its own as well as drawn in w1: each window gets
// the new title once.
TEST(SubmodelDialogFrontEnd, AcceptingRetitlesEachWindowOfTheSubmodelOnce) {
    // The goal is run directly because dialog does not print title commands. The calls are emptied
    // after w2 is created, so only those of the acceptance count. w2 shows s itself and gets the
    // parent title, while w1 draws s as an object inside m. Just the command and window are
    // printed, so the wording of the titles is not checked.
    EXPECT_EQ(run(R"TCL(
        fe::call "create_window(w2, node00001)"
        fe::stub Disaggregate [reply 0.5 8 {new words}]
        set fe::calls {}
        puts [fe::call "set_properties(w1, node00001)"]
        foreach call $fe::calls {
            if {[lindex $call 0] in {ChangeParentTitle ChangeObjectTitle}} { puts "  [lrange $call 0 1]" }
        }
    )TCL"),
              "exit\n"
              "  ChangeParentTitle w2\n"
              "  ChangeObjectTitle w1\n");
}

// No fill shows as white: white and clear both leave it without fill.
TEST(SubmodelDialogFrontEnd, WhiteAndClearLeaveNoFillAndTheHiddenFlagIsAGraphicalAttribute) {
    // The order of colours matters, as each reply meets what the last one left. White over no
    // stored colour stores nothing, white over red is stored as white, and clear removes the
    // attribute, so reading it fails. Likewise hide_contents is 1 when set and is removed, not
    // stored as 0, when the flag is cleared.
    EXPECT_EQ(run(R"TCL(
        foreach colour {white clear red white clear} {
            fe::stub Disaggregate [reply 0.5 0 $colour]
            fe::call "set_properties(w1, node00001)"
            show "get_av_pair(node00001, 0, fill_colour, C)"
        }
        fe::stub Disaggregate [reply 0.5 11 1]
        fe::call "set_properties(w1, node00001)"
        show "get_shape(node00001, hide_contents, H)"
        fe::stub Disaggregate [reply 0.5 11 0]
        fe::call "set_properties(w1, node00001)"
        show "get_shape(node00001, hide_contents, H)"
    )TCL"),
              "fail\n"
              "fail\n"
              "exit C red\n"
              "exit C white\n"
              "fail\n"
              "exit H 1\n"
              "fail\n");
}

// The second change comes through the front end's goal.
TEST(SubmodelDialogFrontEnd, ChangeEnumTypeReplacesTheMembersOfTheNamedTypeOnly) {
    // The text is read as a Tcl list, the type first and then its members, so "size 1 {x y}" gives
    // two members, 1 and 'x y'. The type keeps its place in the list. An unknown type, an empty
    // text and a submodel without enum_types each fail. separate_type_from_mems works in both
    // directions. The goals stand in braces because Tcl would run their square brackets as
    // commands inside double quotes.
    EXPECT_EQ(run(R"TCL(
        fe::call {add_parameter(node00001, 0, enum_types, [size-[s,m,l], colour-[red]])}
        show {change_enum_type(node00001, 'colour red green')}
        show {get_av_pair(node00001, 0, enum_types, T)}
        show {tk_change_enum_type(node00001, 'size 1 {x y}')}
        show {get_av_pair(node00001, 0, enum_types, T)}
        show {change_enum_type(node00001, 'shape round')}
        show {change_enum_type(node00001, '')}
        show {change_enum_type(node00002, 'size 1')}
        show {separate_type_from_mems([t, a, b], P)}
        show {separate_type_from_mems(L, t-[a])}
    )TCL"),
              "exit\n"
              "exit T [size-[s,m,l],colour-[red,green]]\n"
              "exit\n"
              "exit T [size-[1,'x y'],colour-[red,green]]\n"
              "fail\n"
              "fail\n"
              "fail\n"
              "exit P t-[a,b]\n"
              "exit L [t,a]\n");
}

}  // namespace
}  // namespace eng::testing
