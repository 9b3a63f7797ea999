// Saving through the model folder, closing and quitting end to end: the
// probe driven by the test front end, on the top-level model m
// (node00000, holding the variable v) shown in window w1 and not saved.
// SaveFile packs the folder by copying its model.pl to the chosen file and
// notes what the folder held; ChooseFile answers from ::choices, SaveFile
// from ::savefile_replies (empty: packed).  Dates are fixed.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Tcl text put in front of the test scripts below. Each show call clears fe::bindings and
// fe::calls before its goal, so a printed block holds what that goal caused. Variable names such
// as _123 print as _, and the run's folders print under short names, which keeps the expected text
// the same from run to run. UpdateAbility calls whose second argument is none are folded: seven
// states make one "selection entries" line, and a group of fewer than seven prints nothing. A
// command with no definition lands in unknown, which logs it and answers with an empty string.
const std::string prelude = R"TCL(
proc probe_bindings {args} { set ::fe::bindings $args; return "" }
proc unknown {args} { lappend fe::calls $args; return "" }
proc GetSystemName {path} { return "\"$path\"." }
set ::savefile_replies {}
# SaveFile packs the folder: the packed file is model.pl; the folder's files are kept in fe::packed.
proc SaveFile {model dir file flag} {
    lappend fe::calls [list SaveFile $model $dir $file $flag]
    set fe::packed [lsort [concat [glob -nocomplain -tails -directory $dir -types {f hidden} *] [glob -nocomplain -tails -directory $dir -types f *]]]
    set reply [lindex $::savefile_replies 0]
    set ::savefile_replies [lrange $::savefile_replies 1 end]
    if {$reply eq ""} { file copy -force [file join $dir model.pl] $file }
    return $reply
}
set ::choices {}
proc ChooseFile {default title flag model} {
    lappend fe::calls [list ChooseFile $default $title $flag $model]
    set choice [lindex $::choices 0]
    set ::choices [lrange $::choices 1 end]
    return $choice
}
proc shown {text} { fe::name_paths $text $fe::tmpdir <temp> $fe::made_base <base> }
proc show {goal} {
    set fe::bindings {}
    set fe::calls {}
    set line [fe::call $goal]
    regsub -all {([\[|, (])_[0-9]+} "$line [join $fe::bindings]" {\1_} out
    puts [shown [string trimright $out]]
    set entries {}
    foreach call $fe::calls {
        if {[lindex $call 0] eq "UpdateAbility" && [lindex $call 2] eq "none"} {
            lappend entries [lindex $call 5]
            if {[llength $entries] == 7} { puts "  selection entries $entries"; set entries {} }
        } elseif {[lindex $call 0] ni {ExpandMessage PrefValue GetSystemName FillProgressBox}} {
            puts "  [shown $call]"
        }
    }
}
rename clock fe::real_clock
proc clock {args} {
    if {[lindex $args 0] eq "format"} { return "Mon Dec 14 12:00:00 GMT 2026" }
    fe::real_clock {*}$args
}
# Starts the probe (or $::ENGINE) and builds m shown in w1.
proc start_model {} {
    fe::start $::ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {create_window(w1, node00000)}
        {make_current(w1)}
        {initialize_ring(node00000)}
        {set_save_status(node00000, risky)}
    } drained
}
)TCL";

// Runs one script after the prelude and returns what it printed, for the caller to compare. The
// raw strings passed in start with a line break, so text put before them, as the killed-save test
// does, still ends as a command of its own.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script, true);
    // This check does not stop the test: after a bad exit status the output is still returned and
    // compared, so the caller's mismatch shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The libraries go out and the first progress box closes before the file question; a second box
// then covers the packing. After that the model knows its file and is safe, so the second save
// repeats both boxes without ChooseFile, and check_deletable succeeds without asking anything.
TEST(SavingFrontEnd, AnUntitledModelIsSavedUnderTheChosenFileAndASecondSaveAsksNothing) {
    // There is one entry in ::choices and it is used up by the first save. A second question would
    // add a ChooseFile line to the log and get an empty choice. The packed list includes hidden
    // files, so "model.pl" alone also shows that no temporary file was in the folder.
    EXPECT_EQ(run(R"TCL(
start_model
set out [file join $fe::made_base out]
file mkdir $out
set ::choices [list [file join $out pond.vrl]]
show {do_save(w1, node00000, false)}
puts "packed: $fe::packed"
show {get_model_file(node00000, F), get_save_status(node00000, S)}
show {do_save(w1, node00000, false)}
show {check_deletable(w1, node00000)}
puts [fe::finish]
)TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "  CanvasSavesSelected\n"
              "  CloseProgressBox\n"
              "  ChooseFile untitled.vrl {Save as:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  SaveFile node00000 {<temp>/m} {<base>/out/pond.vrl} no\n"
              "  ChangeParentTitle w1 {m (: pond.vrl)} {{white}}\n"
              "  UpdateAbility w1 save file Save 0\n"
              "  CloseProgressBox\n"
              "packed: model.pl\n"
              "exit F '<base>/out/pond.vrl' S safe\n"
              "exit\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "  CanvasSavesSelected\n"
              "  CloseProgressBox\n"
              "  OpenProgressBox w1\n"
              "  SaveFile node00000 {<temp>/m} {<base>/out/pond.vrl} no\n"
              "  ChangeParentTitle w1 {m (: pond.vrl)} {{white}}\n"
              "  UpdateAbility w1 save file Save 0\n"
              "  CloseProgressBox\n"
              "exit\n"
              "0\n");
}

// What m has pending as it is saved (a completeness mark, a new box, a
// new variable) is not in the file, and stays pending with what another
// model has pending; m's next move records it, so that the log beside the
// file rebuilds m from the file exactly.
TEST(SavingFrontEnd, TheFileHoldsTheModelAsItsLastRecordedMoveLeftItAndItsNextRecordTheRest) {
    // The second build is not drained, so its changes are still pending when do_save runs. The
    // file therefore has node00001 with its name and centre but neither the complete mark nor
    // node00002, and L compares equal before and after. finish_move then writes those changes to
    // pond.vrx: the new extent [0,0,500,400] is an add and the old [0,0,400,300] a remove. The
    // name given to node00005 is listed as pending both before and after that move, so one model's
    // record must not take up another's changes. The file's date comes from the replaced clock,
    // and the regsub hides the run's folder in the log's first term.
    EXPECT_EQ(run(R"TCL(
start_model
fe::build {
    {is_new_part_of(node00005, root)} {has_new_class(node00005, submodel)}
    {initialize_ring(node00005)}
}
fe::build {
    {has_new_class_refinement(node00001, complete of true)}
    {node00000 has_changed_graphical_attribute internal_extent to [0, 0, 500, 400]}
    {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
    {has_new_class_refinement(node00005, name of other)}
}
set out [file join $fe::made_base out]
file mkdir $out
set ::choices [list [file join $out pond.vrl]]
fe::call {pending_changes(node00000, L)}
set before [lindex $fe::bindings 1]
fe::call {do_save(w1, node00000, false)}
set f [open [file join $out pond.vrl] rb]; puts [string trim [read $f]]; close $f
fe::call {pending_changes(node00000, L)}
puts "pending as before: [expr {[lindex $fe::bindings 1] eq $before}]"
show {pending_changes(node00005, L)}
show {finish_move(node00000, 0)}
set f [open [file join $out pond.vrx] rb]; puts [regsub {^continues\(file\('[^']*/} [string trim [read $f]] {continues(file('<out>/}]; close $f
show {pending_changes(node00005, L)}
puts [fe::finish]
)TCL"),
              "source(program='RYN',version= 10.8,date='Mon Dec 14 12:00:00 GMT 2026').\n\n"
              "roots([node00001]).\n\n"
              "properties([name-m]).\n\n"
              "node(node00001,variable,[],[name=v],[centre=[100,100]]).\n"
              "pending as before: 1\n"
              "exit L [add(node_refinement(node00005,name,other))]\n"
              "exit\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "continues(file('<out>/pond.vrl',176,'431f13ba729b938a')).\n"
              "[top_level_is(node00000),add(is_node(node00002)),add(node_class(node00002,variable)),"
              "add(subsystem(node00000,node00002)),add(graphical_info(node00000,internal_extent,[0,0,500,400])),"
              "add(node_refinement(node00001,complete,true)),"
              "remove(graphical_info(node00000,internal_extent,[0,0,400,300]))].\n"
              "exit L [add(node_refinement(node00005,name,other))]\n"
              "0\n");
}

// A non-empty reply from SaveFile counts as a failed packing. The engine closes the progress box
// and puts the file question again instead of giving up, and an empty choice then ends the save
// with fail. The refused file must not be remembered: no get_model_file fact exists and the status
// stays risky.
TEST(SavingFrontEnd, AFailedPackingAsksAgainAndACancelLeavesTheModelUnsavedWithoutAFile) {
    // The first "disk full" refuses /x/a.vrl, and as the copy is skipped that folder need not
    // exist. The empty second choice is the cancel, so the second "disk full" is never read. F
    // prints as _ because findall leaves its template variable unbound.
    EXPECT_EQ(run(R"TCL(
start_model
set ::savefile_replies {{disk full} {disk full}}
set ::choices [list /x/a.vrl {}]
show {do_save(w1, node00000, false)}
show {get_save_status(node00000, S), findall(F, get_model_file(node00000, F), L)}
puts [fe::finish]
)TCL"),
              "fail\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "  CanvasSavesSelected\n"
              "  CloseProgressBox\n"
              "  ChooseFile untitled.vrl {Save as:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  SaveFile node00000 {<temp>/m} /x/a.vrl no\n"
              "  CloseProgressBox\n"
              "  ChooseFile untitled.vrl {Save as:} 1 node00000\n"
              "exit S risky F _ L []\n"
              "0\n");
}

// The last field of each ShiftDll line behaves like a product over the levels built together. A
// level without c_new counts as 1, and so does a separate submodel in its parent's product,
// whatever its own value. So b's 0 leaves a at 7, and m gives 5 * 1 * 1 * 1 = 5. Once d, which is
// not separate, has c_new 0, m gives 5 * 1 * 1 * 0 = 0 while the lines for b, a and c stay as they
// were.
TEST(SavingFrontEnd, LibrariesGoDepthFirstWithTheSavedModelLastAndASeparateLevelGivesOneToItsParent) {
    // The submodels of m are made in the order c, a, d and visited newest first, so a comes before
    // c, and b comes before the a that holds it. d gets no ShiftDll line of its own, being part of
    // m's library. The third argument is the path below m, a/b for the nested one and empty for m
    // itself.
    EXPECT_EQ(run(R"TCL(
start_model
# In m: C (separate), A (separate, holding separate B), D (built with m),
# each newer than the one before; the store gives the newest first.
fe::build {
    {is_new_part_of(node00012, node00000)} {has_new_class(node00012, submodel)} {has_new_class_refinement(node00012, name of c)}
    {has_new_class_refinement(node00012, separate of 1)}
    {is_new_part_of(node00010, node00000)} {has_new_class(node00010, submodel)} {has_new_class_refinement(node00010, name of a)}
    {has_new_class_refinement(node00010, separate of 1)} {has_new_model_refinement(node00010, c_new of 7)}
    {is_new_part_of(node00011, node00010)} {has_new_class(node00011, submodel)} {has_new_class_refinement(node00011, name of b)}
    {has_new_class_refinement(node00011, separate of 1)} {has_new_model_refinement(node00011, c_new of 0)}
    {is_new_part_of(node00013, node00000)} {has_new_class(node00013, submodel)} {has_new_class_refinement(node00013, name of d)}
    {has_new_model_refinement(node00000, c_new of 5)}
} drained
show {save_dlls(m, t, node00000, node00000, R)}
fe::call {has_new_model_refinement(node00013, c_new of 0)}
show {save_dlls(m, t, node00000, node00000, R)}
puts [fe::finish]
)TCL"),
              "exit R 1\n"
              "  ShiftDll m t a/b 0\n"
              "  ShiftDll m t a 7\n"
              "  ShiftDll m t c 1\n"
              "  ShiftDll m t {} 5\n"
              "exit R 1\n"
              "  ShiftDll m t a/b 0\n"
              "  ShiftDll m t a 7\n"
              "  ShiftDll m t c 1\n"
              "  ShiftDll m t {} 0\n"
              "0\n");
}

// The first save fits the limit and leaves a good model.pl. The second fails while writing, before
// SaveFile is reached, so the packed file is not touched either. The failure must leave the old
// text in place, no temporary file in the folder, no suspend_display fact and the status risky,
// with the file name from the first save still known. It is reported by one Query.
TEST(SavingFrontEnd, AWriteThatRunsOutOfRoomWarnsOnceAndKeepsTheOldFileAndTheModelUnsaved) {
    // The limit is set in the wrapper and so binds the engine, not the Tcl side that copies the
    // packed file. An ignored signal stays ignored across exec, which is why an oversized write
    // comes back as "File too large" and does not kill the process. Nodes 100 to 159 add 60
    // variables with long names, enough to pass 1 KiB where the one-variable model did not. The
    // folder line has two blanks because its list of hidden files is empty.
    EXPECT_EQ(run(R"TCL(
# The engine may write no file larger than 1 KiB, and a larger write gives
# an error instead of ending it.  The wrapper finds the engine in its
# environment, a path being no word of shell text.
set limitdir [fe::run_folder limit]
file mkdir [file join $limitdir bin]
set wrapper [file join $limitdir bin engine-probe]
set f [open $wrapper w]
puts $f "#!/bin/bash\ntrap '' XFSZ\nulimit -f 1\nexec \"\$LIMITED_ENGINE\" \"\$@\""
close $f
set ::env(LIMITED_ENGINE) $ENGINE
file attributes $wrapper -permissions 0755
set ENGINE $wrapper
start_model
set out [file join $fe::made_base out]
file mkdir $out
set ::choices [list [file join $out pond.vrl]]
set ::savefile_replies {{} {}}
show {do_save(w1, node00000, false)}
set pl [file join $fe::tmpdir m model.pl]
set fh [open $pl rb]; set old [read $fh]; close $fh
set goals {}
for {set i 100} {$i < 160} {incr i} {
    lappend goals "is_new_part_of(node00$i, node00000)" "has_new_class(node00$i, variable)" "has_new_class_refinement(node00$i, name of long_variable_name_$i)"
}
fe::build $goals drained
fe::call {has_new_class_refinement(node00000, note of pending)}
fe::call {set_save_status(node00000, risky)}
show {do_save(w1, node00000, false)}
set fh [open $pl rb]; set now [read $fh]; close $fh
puts "old model.pl kept: [expr {$now eq $old}]"
puts "folder: [lsort [glob -nocomplain -tails -directory [file join $fe::tmpdir m] -types {f hidden} *]] [glob -nocomplain -tails -directory [file join $fe::tmpdir m] -types f *]"
show {get_model_file(node00000, F), get_save_status(node00000, S), findall(x, suspend_display, D)}
show {anything_done}
puts [fe::finish]
)TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "  CanvasSavesSelected\n"
              "  CloseProgressBox\n"
              "  ChooseFile untitled.vrl {Save as:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  SaveFile node00000 {<temp>/m} {<base>/out/pond.vrl} no\n"
              "  ChangeParentTitle w1 {m (: pond.vrl)} {{white}}\n"
              "  UpdateAbility w1 save file Save 0\n"
              "  CloseProgressBox\n"
              "fail\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  CloseProgressBox\n"
              "  Query {bad_access error(io_error(write,<temp>/m/model.pl),context(write/2,File\\ too\\ large))} warning top {} ok\n"
              "old model.pl kept: 1\n"
              "folder:  model.pl\n"
              "exit F '<base>/out/pond.vrl' S risky D []\n"
              "exit\n"
              "0\n");
}

// The engine is killed at a progress line of the writer while a changed
// model is saved again.
TEST(SavingFrontEnd, AKilledSaveLeavesTheFormerFilesWholeAndTheNextSavePacksNoLeftover) {
    // Each case gives the end of the node range and the progress key at which the engine is
    // killed: bulk fills 100 up to SIZE, so 50100 makes 50000 variables and 3100 makes 3000. The
    // same output is expected wherever the kill falls. SIGKILL cannot be caught, so the engine
    // gets no chance to tidy up.
    for (const char* at : {"set ::SIZE 50100; set ::kill_at writing_arc", "set ::SIZE 3100; set ::kill_at writing_node",
                           "set ::SIZE 3100; set ::kill_at writing_root"}) {
        // FillProgressBox is defined after the first save, so that one runs to its end and
        // supplies the text to compare with. One more variable then makes the second save differ.
        // The kill leaves a hidden temporary file beside an unchanged model.pl, which shows that
        // the writer does not write into model.pl directly; the digits in the temporary name
        // become N. FillProgressBox is removed before the new engine starts, or its save would be
        // killed too. The new engine merges the packed file into an empty m and must write the
        // same bytes again, which also needs the constant date.
        EXPECT_EQ(run(std::string(at) + R"TCL(
start_model
proc bulk {from to} {
    set goals {}
    for {set i $from} {$i < $to} {incr i} {
        set n node[format %05d $i]
        lappend goals "is_new_part_of($n, node00000)" "has_new_class($n, variable)" "has_new_class_refinement($n, name of v$i)" "has_new_graphical_attribute($n, centre of \[$i, 10\])"
    }
    fe::build $goals drained
}
proc bytes {file} { set f [open $file rb]; set b [read $f]; close $f; return $b }
proc folder {} { lsort [concat [glob -nocomplain -tails -directory [file join $fe::tmpdir m] -types {f hidden} *] [glob -nocomplain -tails -directory [file join $fe::tmpdir m] -types f *]] }
bulk 100 $::SIZE
set out [file join $fe::made_base out]
file mkdir $out
set packed [file join $out pond.vrl]
set ::choices [list $packed]
puts "first save: [fe::call {do_save(w1, node00000, false)}]"
set pl [file join $fe::tmpdir m model.pl]
set first [bytes $pl]
bulk $::SIZE [expr {$::SIZE + 1}]
proc FillProgressBox {key args} {
    if {$key eq $::kill_at} { exec kill -KILL [pid $fe::chan] }
    return ""
}
# The answer to the progress line may meet the pipe already closed.
catch {fe::call {do_save(w1, node00000, false)}}
puts "second save killed: [fe::kill]"
puts "model.pl kept: [expr {[bytes $pl] eq $first}], packed file kept: [expr {[bytes $packed] eq $first}]"
puts "left in the folder: [regsub -all {[0-9]+-[0-9]+} [folder] N]"
rename FillProgressBox {}
fe::start $ENGINE
fe::build {{is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)} {has_new_class_refinement(node00000, name of m)}} drained
puts "merged: [fe::call "ryn_merge(node00000, '$packed', _, yes, M)"] [lindex $fe::bindings 1]"
fe::build {{create_window(w1, node00000)} {set_save_status(node00000, risky)}} drained
set ::savefile_replies {{}}
set ::choices [list $packed]
puts "save in the new engine: [fe::call {do_save(w1, node00000, false)}], packed: $fe::packed"
puts "the same model text: [expr {[bytes $pl] eq $first}]"
puts [fe::finish]
)TCL"),
                  "first save: exit\n"
              "second save killed: killed SIGKILL\n"
              "model.pl kept: 1, packed file kept: 1\n"
              "left in the folder: .model.pl.N.tmp model.pl\n"
              "merged: exit copy\n"
              "save in the new engine: exit, packed: model.pl\n"
              "the same model text: 1\n"
              "0\n") << at;
    }
}

// A selection save packs with `yes`, removes a stale model.cnv and leaves
// the model's file and status alone; the canvas description is written
// from the window's depths for a top-level model only; images go sorted and
// once each; a submodel's window closes without a question.
TEST(SavingFrontEnd, ASelectionSaveTheCanvasTheImagesAndASubmodelWindowFollowTheirRules) {
    // v, w and m name three images, of which sun.gif occurs twice, so ShiftImages gets leaf.gif
    // and sun.gif. The empty model.cnv made beforehand must be gone after the save.
    // CanvasSavesSelected answers with an empty string at first and no WriteDesc follows;
    // redefined to return 1, it leads to WriteDesc for m but not for the submodel s. The eight
    // depths are set to 1 to 8, so two that changed places would show. The folder 'a b' must
    // arrive as a single argument. Closing w9 asks nothing although m is still risky.
    EXPECT_EQ(run(R"TCL(
start_model
# A second variable w with an image, v with the same image and another
# one, and a submodel s holding x; x feeds w across s's border.
fe::build {
    {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)} {has_new_class_refinement(node00002, name of w)}
    {has_new_graphical_attribute(node00002, centre of [200, 100])}
    {has_new_class_refinement(node00002, fill_image of 'sun.gif')} {has_new_class_refinement(node00001, fill_image of 'sun.gif')}
    {has_new_class_refinement(node00000, fill_image of 'leaf.gif')}
    {is_new_part_of(node00003, node00000)} {has_new_class(node00003, submodel)} {has_new_class_refinement(node00003, name of s)}
    {has_new_graphical_attribute(node00003, bounding_box of [300, 100, 380, 180])}
    {has_new_graphical_attribute(node00003, internal_extent of [0, 0, 200, 200])}
    {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)} {has_new_class_refinement(node00004, name of x)}
    {has_new_graphical_attribute(node00004, centre of [50, 50])}
    {create_window(w9, node00003)}
} drained
set ::choices [list [file join $fe::made_base sel.vrl]]
set ::savefile_replies {{}}
set fe::calls {}
file mkdir [file join $fe::tmpdir m]
close [open [file join $fe::tmpdir m model.cnv] w]
show {set_highlit_obj(0, node00001), do_save(w1, node00000, seln_only)}
puts "model.cnv left: [file exists [file join $fe::tmpdir m model.cnv]]"
show {findall(F, get_model_file(node00000, F), L), get_save_status(node00000, S)}
proc CanvasSavesSelected {} { lappend fe::calls CanvasSavesSelected; return 1 }
fe::build {{set_display_depth(w1, ghost_link, 1)} {set_display_depth(w1, influence, 2)} {set_display_depth(w1, variable, 3)} {set_display_depth(w1, flow, 4)} {set_display_depth(w1, compartment, 5)} {set_display_depth(w1, submodel, 6)} {set_display_depth(w1, caption, 7)} {set_display_depth(w1, sections, 8)}}
show {check_save_canvas(folder, node00000, today)}
show {check_save_canvas(folder, node00003, today)}
show {transfer_images(node00000, 'a b', out)}
show {transfer_images(node00003, f, out)}
show {off_window(w9, 0), findall(W, shows_model(W, node00003), L)}
show {set_save_status(node00000, safe), check_deletable(w1, node00000)}
puts [fe::finish]
)TCL"),
              "exit\n"
              "  OpenProgressBox w1\n"
              "  ShiftDll m {<temp>} {} 1\n"
              "  ShiftImages {<temp>/m} out leaf.gif sun.gif\n"
              "  selection entries 0 0 0 0 0 0 1\n"
              "  CanvasSavesSelected\n"
              "  CloseProgressBox\n"
              "  ChooseFile untitled.vrl {Save as:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  SaveFile node00000 {<temp>/m} {<base>/sel.vrl} yes\n"
              "  CloseProgressBox\n"
              "model.cnv left: 0\n"
              "exit F _ L [] S risky\n"
              "exit\n"
              "  CanvasSavesSelected\n"
              "  WriteDesc w1 folder/model.cnv today 1 2 3 4 5 6 7 8\n"
              "exit\n"
              "  CanvasSavesSelected\n"
              "exit\n"
              "  ShiftImages {a b} out leaf.gif sun.gif\n"
              "exit\n"
              "exit W _ L []\n"
              "  ZapWindow w9\n"
              "exit\n"
              "0\n");
}

// m and n are risky and each brings a question; o in w3 was never marked and brings none. w1 and
// w2 are closed by way of CertainDeathNode, which calls back into the engine while
// tk_kill_everything is still running. The engine closes w3 itself, calls exit_vorela and ends, so
// the goal gets no answer and the first printed line is empty.
TEST(ClosingFrontEnd, QuittingHandsOverAllButTheLastWindowThenEndsWithoutAnAnswer) {
    // ::answer2 is empty, so the script does not define its own Query, and the question is logged
    // with all its arguments, icon and parent included. After the quit fe::ended holds and
    // fe::reap prints the exit status; another show would have no engine to talk to.
    EXPECT_EQ(run(R"TCL(
start_model
set ::answer2 {}
fe::build {
    {is_new_part_of(node00020, root)} {has_new_class(node00020, submodel)} {has_new_class_refinement(node00020, name of n)}
    {is_new_part_of(node00021, node00020)} {has_new_class(node00021, variable)} {has_new_class_refinement(node00021, name of u)}
    {is_new_part_of(node00030, root)} {has_new_class(node00030, submodel)} {has_new_class_refinement(node00030, name of o)}
    {create_window(w2, node00020)} {create_window(w3, node00030)}
    {set_save_status(node00020, risky)}
} drained
proc CertainDeathNode {window} {
    lappend fe::calls [list CertainDeathNode $window]
    fe::call "tk_certain_death_node($window)"
    return ""
}
proc exit_vorela {} { lappend fe::calls exit_vorela; return "" }
if {$::answer2 ne ""} {
    proc Query {message icon parent extra buttons} {
        lappend fe::calls [list Query $message $buttons]
        set a [lindex $::answers 0]; set ::answers [lrange $::answers 1 end]; return $a
    }
}
set ::answers $::answer2
show {tk_kill_everything(_)}
if {[fe::ended]} { puts [fe::reap] } else {
    show {findall(W-M, shows_model(W, M), L), findall(T, is_toplevel(T), Ts)}
    puts [fe::finish]
}
)TCL"),
              "\n"
              "  Query {abandon untitled.vrl m} question top {} {abandon cancel save}\n"
              "  CertainDeathNode w1\n"
              "  OpenProgressBox w1\n"
              "  ScrubRun node00000 1\n"
              "  DestroyHelpers node00000\n"
              "  ClearWindow w1\n"
              "  TrimTree {<temp>} m\n"
              "  ZapWindow w1\n"
              "  CloseProgressBox\n"
              "  Query {abandon untitled.vrl n} question top {} {abandon cancel save}\n"
              "  CertainDeathNode w2\n"
              "  OpenProgressBox w2\n"
              "  ScrubRun node00020 1\n"
              "  DestroyHelpers node00020\n"
              "  ClearWindow w2\n"
              "  TrimTree {<temp>} n\n"
              "  ZapWindow w2\n"
              "  CloseProgressBox\n"
              "  ScrubRun node00030 1\n"
              "  DestroyHelpers node00030\n"
              "  ZapWindow w3\n"
              "  exit_vorela\n"
              "0\n");
}

// Closing goes window by window and is not undone. By the time the question about n is cancelled,
// w1 has been closed and its folder trimmed, and m is no longer a top-level model. The cancel
// stops the quit before CertainDeathNode is called for w2, and w3 and exit_vorela are not reached.
TEST(ClosingFrontEnd, ACancelOnTheSecondWindowFailsTheQuitAndTheFirstStaysClosed) {
    // Here ::answer2 holds two replies, abandon for m and cancel for n, so the script's own Query
    // takes over. It logs just the message and the buttons, which makes its lines shorter than in
    // the test above. The engine is still running after the fail, so the else branch lists the
    // windows and top-level models that remain and then ends it with fe::finish.
    EXPECT_EQ(run(R"TCL(
start_model
set ::answer2 {abandon cancel}
fe::build {
    {is_new_part_of(node00020, root)} {has_new_class(node00020, submodel)} {has_new_class_refinement(node00020, name of n)}
    {is_new_part_of(node00021, node00020)} {has_new_class(node00021, variable)} {has_new_class_refinement(node00021, name of u)}
    {is_new_part_of(node00030, root)} {has_new_class(node00030, submodel)} {has_new_class_refinement(node00030, name of o)}
    {create_window(w2, node00020)} {create_window(w3, node00030)}
    {set_save_status(node00020, risky)}
} drained
proc CertainDeathNode {window} {
    lappend fe::calls [list CertainDeathNode $window]
    fe::call "tk_certain_death_node($window)"
    return ""
}
proc exit_vorela {} { lappend fe::calls exit_vorela; return "" }
if {$::answer2 ne ""} {
    proc Query {message icon parent extra buttons} {
        lappend fe::calls [list Query $message $buttons]
        set a [lindex $::answers 0]; set ::answers [lrange $::answers 1 end]; return $a
    }
}
set ::answers $::answer2
show {tk_kill_everything(_)}
if {[fe::ended]} { puts [fe::reap] } else {
    show {findall(W-M, shows_model(W, M), L), findall(T, is_toplevel(T), Ts)}
    puts [fe::finish]
}
)TCL"),
              "fail\n"
              "  Query {abandon untitled.vrl m} {abandon cancel save}\n"
              "  CertainDeathNode w1\n"
              "  OpenProgressBox w1\n"
              "  ScrubRun node00000 1\n"
              "  DestroyHelpers node00000\n"
              "  ClearWindow w1\n"
              "  TrimTree {<temp>} m\n"
              "  ZapWindow w1\n"
              "  CloseProgressBox\n"
              "  Query {abandon untitled.vrl n} {abandon cancel save}\n"
              "exit W _ M _ L [w2-node00020,w3-node00030] T _ Ts [node00030,node00020]\n"
              "0\n");
}

}  // namespace
}  // namespace eng::testing
