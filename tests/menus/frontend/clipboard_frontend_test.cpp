// Cut, copy and paste end to end: the probe, driven by the test front end,
// on the top-level model m (node00000) shown in w1, which holds the
// variables v (node00001), its ghost (node00002, uncaptioned) and x
// (node00003), and the empty top-level model m2 (node00050) shown in w2.
// The clipboard is clipboard.pl in the front end's preferences folder.
// Dates are fixed; every other front-end command is answered empty.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Tcl text placed ahead of each test script. The named procs answer commands whose value matters
// to the engine, and unknown logs any other command in ::fe::calls and returns an empty string.
// row empties the bindings and the calls before its goal, so what it prints belongs to that goal,
// and it leaves out values such as _123, which are unbound variables. Commands missing from its
// list are logged but not printed. start_models may be called again in one script after the engine
// is killed. The TCL delimiter is needed because the text contains a parenthesis followed by a
// quote, which would end an undelimited raw string.
const std::string prelude = R"TCL(
proc probe_bindings {args} { set ::fe::bindings $args; return "" }
array set pref {gridSnap 1 gridH 10 gridV 10 deleteEndToEnd 0 infRouting 0 flowRouting 1}
proc PrefValue {name key} { return $::pref($key) }
proc unknown {args} { lappend ::fe::calls $args; return "" }
proc ExpandMessage {key} { return "text of $key" }
proc Query {message icon parent extra buttons} { lappend ::fe::calls [list Query $message]; return [lindex $buttons 0] }
proc GetSystemName {path} { return "\"$path\"." }
proc LoadFile {model folder file} { return none }
rename clock fe::real_clock
proc clock {args} {
    if {[lindex $args 0] eq "format"} { return "Mon Dec 14 12:00:00 GMT 2026" }
    fe::real_clock {*}$args
}
proc clipboard {} { file join $fe::prefsdir clipboard.pl }
proc bytes {file} { set f [open $file rb]; set b [read $f]; close $f; return $b }
# The records of the clipboard after its header.
proc clipped {} {
    set records {}
    foreach line [lrange [split [bytes [clipboard]] \n] 1 end] {
        if {$line ne ""} { lappend records $line }
    }
    puts "  clipboard: [join $records { }]"
}
# Runs a goal, prints its answer and the commands of interest it sent.
proc row {goal} {
    set fe::bindings {}
    set fe::calls {}
    set line [fe::call $goal]
    foreach {name value} $fe::bindings {
        if {![regexp {^_[0-9]+$} $value]} { append line " $name $value" }
    }
    puts $line
    foreach call $fe::calls {
        set command [lindex $call 0]
        if {$command eq "FillProgressBox"} {
            puts "  [lrange $call 0 2]"
        } elseif {$command in {OpenProgressBox CloseProgressBox Query AlterModel ChangeObjectTitle}} {
            puts "  [fe::name_paths $call $fe::prefsdir PREFS]"
        }
    }
}
# Each element with its base and caption.
proc elements {ids} {
    set out {}
    foreach id $ids {
        fe::call "find_base($id, B), caption_for($id, C)"
        lappend out "$id<[dict get $fe::bindings B]:[dict get $fe::bindings C]"
    }
    puts "  [join $out { }]"
}
proc facts {} { fe::call "findall(E-B, lost_ghost_in_seln(E, B), L)"; puts "  lost: [dict get $fe::bindings L]" }
proc start_models {} {
    fe::start $::ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_graphical_attribute(node00002, centre of [200, 100])}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, name of x)}
        {has_new_graphical_attribute(node00003, centre of [300, 100])}
        {create_window(w1, node00000)} {make_current(w1)} {initialize_ring(node00000)}
        {is_new_part_of(node00050, root)} {has_new_class(node00050, submodel)}
        {has_new_class_refinement(node00050, name of m2)}
        {has_new_graphical_attribute(node00050, internal_extent of [0, 0, 400, 300])}
        {create_window(w2, node00050)} {initialize_ring(node00050)}
    } drained
    fe::call "make_ghost(node00002, node00001, _)"
    # The ghost link is drawn, as a ghost made with the pointer is.
    fe::build {{has_new_graphical_attribute(arc00001, curve of [0, 0])}} drained
    fe::call "set_initial_box_sizes(node00000)"
    fe::call "set_initial_box_sizes(node00050)"
    fe::call "finish_move(node00000, 0)"
}
proc select {args} { foreach e $args { fe::call "do_colours($e, seln)" } }
)TCL";

// Runs the prelude and the script as one Tcl program and returns what it printed. The prelude
// comes first because the scripts call its procs at once, and it ends in a newline, so the
// script's first command starts on a line of its own even when it is built by concatenation.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script, true);
    // EXPECT rather than ASSERT: a fatal assertion cannot be used in a function that returns a
    // value, and going on lets the caller compare the output too, so a failed run shows both its
    // status and where its text departs from the expected one.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The base v is left out of the selection, so the clipboard holds neither v nor the link arc00001,
// and nothing in its records says that node00002 was a ghost. That knowledge is the pair
// node00002-node00001 held in the engine as lost_ghost_in_seln. Pasting twice into m shows that
// the pair is not used up by the first paste, and pasting into m2 shows that it is not applied
// under another top-level model.
TEST(ClipboardFrontEnd, AGhostCopiedWithoutItsBaseBecomesItsGhostAgainOnEveryPasteIntoItsOwnTopModelOnly) {
    // In the elements lines an identifier follows its base and caption, so node00102<node00102 is
    // an element that is its own base. The first paste gives node00101 the base node00001 and its
    // caption v, while the copy of x becomes x_0 because x is taken; the second gives x_1. In the
    // empty m2 the name x is free and stays, no title changes, and node00105 is its own base with
    // a blank caption.
    EXPECT_EQ(run(R"TCL(
start_models
select node00002 node00003
row {menu_handle(w1, edit, copy)}
clipped
facts
row {menu_handle(w1, edit, paste)}
elements {node00101 node00102}
row {menu_handle(w1, edit, paste)}
elements {node00103 node00104}
row {menu_handle(w2, edit, paste)}
elements {node00105 node00106}
puts [fe::finish]
)TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ copy}\n"
              "  FillProgressBox writing_root {}\n"
              "  FillProgressBox writing_node {}\n"
              "  FillProgressBox writing_arc {}\n"
              "  CloseProgressBox\n"
              "  clipboard: roots([node00002,node00003]). properties([]). "
              "node(node00002,variable,[],[],[centre=[200,100]]). "
              "node(node00003,variable,[],[name=x],[centre=[300,100]]).\n"
              "  lost: [node00002-node00001]\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox decode_mime {}\n"
              "  FillProgressBox reading_file {}\n"
              "  FillProgressBox pl_coord {}\n"
              "  CloseProgressBox\n"
              "  ChangeObjectTitle w1 node00101 v\n"
              "  ChangeObjectTitle w1 node00102 x_0\n"
              "  AlterModel node00000\n"
              "  node00101<node00001:v node00102<node00102:x_0\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox decode_mime {}\n"
              "  FillProgressBox reading_file {}\n"
              "  FillProgressBox pl_coord {}\n"
              "  CloseProgressBox\n"
              "  ChangeObjectTitle w1 node00103 v\n"
              "  ChangeObjectTitle w1 node00104 x_1\n"
              "  AlterModel node00000\n"
              "  node00103<node00001:v node00104<node00104:x_1\n"
              "exit\n"
              "  OpenProgressBox w2\n"
              "  FillProgressBox decode_mime {}\n"
              "  FillProgressBox reading_file {}\n"
              "  FillProgressBox pl_coord {}\n"
              "  CloseProgressBox\n"
              "  AlterModel node00050\n"
              "  node00105<node00105:' ' node00106<node00106:x\n"
              "0\n");
}

// With the base selected as well, the link arc00001 has both ends in the selection and is written
// as an arc record, so the paste rebuilds the ghost from the clipboard alone. The pair planted
// before the copy stands for one left by an earlier copy: the empty list afterwards shows both
// that a copy discards old pairs and that it notes none for a ghost whose base goes with it.
TEST(ClipboardFrontEnd, AGhostCopiedWithItsSelectedBaseIsRecordedNowhereAndPastesAsTheGhostOfTheCopy) {
    // The pasted ghost node00102 has the base node00101, the new copy of v, and not the original
    // node00001. Both carry the caption v_0, since a ghost shows the name of its base and v is
    // already taken in m. The arc's name, text of influence_abbrev1, is the prelude's
    // ExpandMessage answer, so a change to that stub changes the expected clipboard.
    EXPECT_EQ(run(R"TCL(
start_models
fe::call "assertz(lost_ghost_in_seln(node00999, node00001))"
facts
select node00001 node00002
row {menu_handle(w1, edit, copy)}
clipped
facts
row {menu_handle(w1, edit, paste)}
elements {node00101 node00102}
puts [fe::finish]
)TCL"),
              "  lost: [node00999-node00001]\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ copy}\n"
              "  FillProgressBox writing_root {}\n"
              "  FillProgressBox writing_node {}\n"
              "  FillProgressBox writing_arc {}\n"
              "  CloseProgressBox\n"
              "  clipboard: roots([node00001,node00002]). properties([]). "
              "node(node00001,variable,[],[name=v],[centre=[100,100]]). "
              "node(node00002,variable,[],[],[centre=[200,100]]). "
              "arc(arc00001,node00001,node00002,influence,[attached=[],name='text of influence_abbrev1'],[curve=[0,0]]).\n"
              "  lost: []\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox decode_mime {}\n"
              "  FillProgressBox reading_file {}\n"
              "  FillProgressBox pl_coord {}\n"
              "  CloseProgressBox\n"
              "  ChangeObjectTitle w1 node00101 v_0\n"
              "  ChangeObjectTitle w1 node00102 v_0\n"
              "  AlterModel node00000\n"
              "  node00101<node00101:v_0 node00102<node00101:v_0\n"
              "0\n");
}

// The Edit-menu target recorded by a context press on empty canvas inside
// the open submodel s (node00060, drawn at (200, 150)-(380, 280) over its
// area 0-360 by 0-260 at half scale): the paste goes into s, centred at the
// press point; from the menu bar it goes into the window's model, placed
// from the written place, which x still holds: the nearest free one.
TEST(ClipboardFrontEnd, APasteFromAContextMenuInsideASubmodelIsCentredThereAndFromTheMenuBarNearItsWrittenPlace) {
    // The press at (290, 215) lies 90 and 65 from the corner (200, 150) of s; at half scale that
    // is 180 and 130 inside it, the target expected. The first bar_edit_menu comes before unclick
    // and leaves that target in place; the second comes after it and sends the paste to node00000.
    // Moving unclick would therefore change which model is pasted into. The second copy lands at
    // (280, 100), 20 left of x, which still occupies (300, 100). x is deselected before the press,
    // so the copy is the only use made of its selection.
    EXPECT_EQ(run(R"TCL(
start_models
fe::build {
    {is_new_part_of(node00060, node00000)} {has_new_class(node00060, submodel)}
    {has_new_class_refinement(node00060, name of s)}
    {has_new_graphical_attribute(node00060, bounding_box of [200, 150, 380, 280])}
    {has_new_graphical_attribute(node00060, internal_extent of [0, 0, 360, 260])}
} drained
fe::call "set_initial_box_sizes(node00000)"
foreach key {variable submodel} { fe::call "set_display_depth(w1, $key, 5)" }
fe::call "initialize_phase"
fe::call "set_mode(select)"
fe::call "finish_move(node00000, 0)"
select node00003
fe::call "menu_handle(w1, edit, copy)"
fe::call "do_colours(node00003, base)"
fe::call "click(290, 215, 2)"
fe::call "bar_edit_menu(w1)"
fe::call "get_edit_model(w1, M, P)"
puts "  target: [dict get $fe::bindings M] [dict get $fe::bindings P]"
puts [fe::call "menu_handle(w1, edit, paste)"]
fe::call "unclick"
fe::call "is_part_of(node00101, M), get_shape(node00101, centre, C)"
puts "  [dict get $fe::bindings M] [dict get $fe::bindings C]"
fe::call "bar_edit_menu(w1)"
puts [fe::call "menu_handle(w1, edit, paste)"]
fe::call "is_part_of(node00102, M), get_shape(node00102, centre, C)"
puts "  [dict get $fe::bindings M] [dict get $fe::bindings C]"
puts [fe::finish]
)TCL"),
              "  target: node00060 [180,130]\n"
              "exit\n"
              "  node00060 [180,130]\n"
              "exit\n"
              "  node00000 [280,100]\n"
              "0\n");
}

// The undo takes back the deletion only; the next run of the engine finds
// the clipboard but none of the ghosts noted by the last one.
TEST(ClipboardFrontEnd, ACutIsOneUndoableDeletionWhoseClipboardOutlivesTheUndoAndTheEngine) {
    // The clipboard bytes are saved right after the cut and compared after the undo, so a rewrite
    // with different content would show as 0. A single undo_edit brings x back into node00000. The
    // second start_models builds the same identifiers in a new engine, so node00001 exists again,
    // yet the pasted ghost is its own base with a blank caption: the pair lived in the killed
    // engine and not in the file. x still becomes x_0, as the rebuilt m has an x.
    EXPECT_EQ(run(R"TCL(
start_models
select node00002 node00003
row {menu_handle(w1, edit, cut)}
set cut [bytes [clipboard]]
clipped
facts
row {is_part_of(node00003, M)}
row {undo_edit(w1, [w1])}
row {is_part_of(node00003, M)}
puts "  clipboard as cut: [expr {[bytes [clipboard]] eq $cut}]"
fe::kill
start_models
facts
row {menu_handle(w1, edit, paste)}
elements {node00101 node00102}
puts [fe::finish]
)TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ cut}\n"
              "  FillProgressBox writing_root {}\n"
              "  FillProgressBox writing_node {}\n"
              "  FillProgressBox writing_arc {}\n"
              "  FillProgressBox pl_action {text\\ of\\ cut}\n"
              "  AlterModel node00000\n"
              "  CloseProgressBox\n"
              "  clipboard: roots([node00002,node00003]). properties([]). "
              "node(node00002,variable,[],[],[centre=[200,100]]). "
              "node(node00003,variable,[],[name=x],[centre=[300,100]]).\n"
              "  lost: [node00002-node00001]\n"
              "fail\n"
              "exit\n"
              "exit M node00000\n"
              "  clipboard as cut: 1\n"
              "  lost: []\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox decode_mime {}\n"
              "  FillProgressBox reading_file {}\n"
              "  FillProgressBox pl_coord {}\n"
              "  CloseProgressBox\n"
              "  ChangeObjectTitle w1 node00102 x_0\n"
              "  AlterModel node00000\n"
              "  node00101<node00101:' ' node00102<node00102:x_0\n"
              "0\n");
}

// A clipboard that cannot be written: the cut deletes nothing, the box is
// closed and the ghosts noted stay noted.  With nothing doomed the
// clipboard is written and no move is made.  Without a clipboard, paste
// does nothing.
TEST(ClipboardFrontEnd, ACutDeletesNothingUnlessItsClipboardIsWrittenAndPasteWithoutOneDoesNothing) {
    // A directory made at the clipboard's path makes the open fail, and the Query stub answers
    // with the first button, so the run does not wait for a user. The pair is listed although the
    // write failed, so it is noted before the file is opened. The directory must be deleted before
    // the second cut, or that would fail in the same way. With both elements back to base colour,
    // the second cut writes empty roots, sends no AlterModel and answers fail, and move_to_record
    // then finds nothing to record.
    EXPECT_EQ(run(R"TCL(
start_models
row {menu_handle(w1, edit, paste)}
file mkdir [clipboard]
select node00002 node00003
row {menu_handle(w1, edit, cut)}
facts
row {is_part_of(node00003, M)}
file delete [clipboard]
foreach e {node00002 node00003} { fe::call "do_colours($e, base)" }
fe::call "finish_move(node00000, 0)"
row {menu_handle(w1, edit, cut)}
clipped
row {is_part_of(node00003, M)}
row {move_to_record}
puts [fe::finish]
)TCL"),
              "fail\n"
              "fail\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ cut}\n"
              "  Query {bad_access error(io_error(open,PREFS/clipboard.pl),context(open/3,Is\\ a\\ directory))}\n"
              "  CloseProgressBox\n"
              "  lost: [node00002-node00001]\n"
              "exit M node00000\n"
              "fail\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox pl_action {text\\ of\\ cut}\n"
              "  FillProgressBox writing_root {}\n"
              "  FillProgressBox writing_node {}\n"
              "  FillProgressBox writing_arc {}\n"
              "  FillProgressBox pl_action {text\\ of\\ cut}\n"
              "  CloseProgressBox\n"
              "  clipboard: roots([]). properties([]).\n"
              "exit M node00000\n"
              "fail\n"
              "0\n");
}

// The engine is killed at a progress line of the writer while a large
// selection is copied over an earlier copy; the next run's copy removes the
// killed engine's temporary, and not that of an engine still running.
TEST(ClipboardFrontEnd, ACopyKilledWhileItWritesLeavesThePreviousClipboardAndTheNextCopyClearsItsTemporary) {
    // One full run for each of the three progress lines the writer sends, so the engine dies at
    // different stages of the write; the stage is streamed into the assertion to tell the rounds
    // apart on failure. The clipboard must be unchanged in each of them, with the unfinished text
    // left in a hidden temporary file beside it.
    for (const char* at : {"writing_root", "writing_node", "writing_arc"}) {
        // The newline that opens the raw string ends the set command begun here. The killing
        // FillProgressBox is defined after the first copy, which must finish, and is removed
        // before the next run, whose copy passes the same progress line. The glob lists hidden
        // files, so clipboard.pl itself does not appear. The pasted x_0 shows that the kept
        // clipboard can still be read and is the first copy. The planted temporary carries the
        // process number of this running script, while the killed engine's number belongs to no
        // live process; that difference decides which file the last copy removes.
        EXPECT_EQ(run(std::string("set ::kill_at ") + at + R"TCL(
start_models
set goals {}
for {set i 100} {$i < 3100} {incr i} {
    set n node[format %05d $i]
    lappend goals "is_new_part_of($n, node00000)" "has_new_class($n, variable)" "has_new_class_refinement($n, name of v$i)" "has_new_graphical_attribute($n, centre of \[$i, 10\])"
}
fe::build $goals drained
select node00003
puts "first copy: [fe::call {menu_handle(w1, edit, copy)}]"
set first [bytes [clipboard]]
fe::call "menu_handle(w1, edit, selall)"
proc FillProgressBox {key args} {
    if {$key eq $::kill_at} { exec kill -KILL [pid $fe::chan] }
    return ""
}
# The answer to the progress line may meet the pipe already closed.
catch {fe::call {menu_handle(w1, edit, copy)}}
puts "second copy killed: [fe::kill]"
puts "clipboard kept: [expr {[bytes [clipboard]] eq $first}]"
puts "left in the folder: [regsub -all {[0-9]+-[0-9]+} [lsort [glob -tails -directory $fe::prefsdir -types {f hidden} *]] N]"
rename FillProgressBox {}
start_models
puts "paste in the next run: [fe::call {menu_handle(w1, edit, paste)}]"
elements node00101
# Another engine sharing the folder, this front end's own process standing
# for it, is writing its copy: that temporary stays.
close [open [file join $fe::prefsdir .clipboard.pl.[pid]-1.tmp] w]
puts "copy in the next run: [fe::call {menu_handle(w1, edit, copy)}]"
puts "left after it: [string map [list [pid] RUNNING] [lsort [glob -tails -directory $fe::prefsdir -types {f hidden} *]]]"
puts [fe::finish]
)TCL"),
                  "first copy: exit\n"
                  "second copy killed: killed SIGKILL\n"
                  "clipboard kept: 1\n"
                  "left in the folder: .clipboard.pl.N.tmp\n"
                  "paste in the next run: exit\n"
                  "  node00101<node00101:x_0\n"
                  "copy in the next run: exit\n"
                  "left after it: .clipboard.pl.RUNNING-1.tmp\n"
                  "0\n")
            << at;
    }
}

}  // namespace
}  // namespace eng::testing
