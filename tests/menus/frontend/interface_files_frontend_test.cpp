// The interface, session and export files of the menus end to end: the
// probe driven by the test front end.  T (node00000, shown in w1) holds
// the submodels P and S (node00002, shown in w2) and the cloud CL; S holds
// the submodel S3, the compartment Q and two border nodes.  The relation
// link1 runs P, S, S3; the flow F runs CL, S, Q; the relation rel2 from P
// ends at S, whose references name it and one entry that stands for
// nothing.  ChooseFile answers from ::choices, Query from ::answers (else
// its first button); the date is fixed, and the test front end's
// ExpandMessage gives a key's text as the key in capitals.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Plays menu commands against the engine from a Tcl script and compares everything the script
// prints with one expected text. Each test's script runs after this prelude, whose procs append
// what the engine sends to fe::calls and take their replies off the front of ::choices and
// ::answers. The show proc empties that record, calls one goal, then prints the answer and the
// calls it lists, with folders shortened and variable numbers cut so that runs compare equal. The
// pending proc counts updates by fetching them until none is left, so a second count starts
// afresh.
const std::string prelude = R"TCL(
proc probe_bindings {args} { set ::fe::bindings $args; return "" }
proc unknown {args} { lappend fe::calls $args; return "" }
proc GetSystemName {path} { return "\"$path\"." }
proc ExpandMessage {key} { return [string toupper $key] }
set ::choices {}
proc ChooseFile {default title flag model} {
    lappend fe::calls [list ChooseFile $default $title $flag $model]
    set choice [lindex $::choices 0]
    set ::choices [lrange $::choices 1 end]
    return $choice
}
set ::answers {}
proc Query {message icon parent extra buttons} {
    lappend fe::calls [list Query $message $icon $buttons]
    if {![llength $::answers]} { return [lindex $buttons 0] }
    set answer [lindex $::answers 0]
    set ::answers [lrange $::answers 1 end]
    return $answer
}
# The session file's model file, as seen from the session file's folder.
proc Relativize {session model} {
    lappend fe::calls [list Relativize $session $model]
    set from [file split [file dirname $session]]
    set to [file split $model]
    set common 0
    while {$common < [llength $from] && [lindex $from $common] eq [lindex $to $common]} { incr common }
    set up [lrepeat [expr {[llength $from] - $common}] ..]
    return [file join {*}$up {*}[lrange $to $common end]]
}
rename clock fe::real_clock
proc clock {args} {
    if {[lindex $args 0] eq "format"} { lappend fe::calls {clock format}; return "Mon Dec 14 12:00:00 GMT 2026" }
    fe::real_clock {*}$args
}
rename file fe::real_file
proc file {args} {
    if {[lindex $args 0] eq "copy"} { lappend fe::calls [list file {*}$args] }
    fe::real_file {*}$args
}
# Paths as D (the test's folder) and PREFS, also where an answer line
# shows them in the engine's internal text.
proc names {text} {
    fe::name_paths $text $::dir D $fe::prefsdir PREFS
}
# Prints the answer of a goal and its bindings, then the commands it sent
# (a progress line without the share of the atom table in use).
proc show {goal} {
    set fe::bindings {}
    set fe::calls {}
    set line [fe::call $goal]
    regsub -all {([\[|, (])_[0-9]+} "$line [join $fe::bindings]" {\1_} out
    puts [names [string trimright $out]]
    foreach call $fe::calls {
        set word [lindex $call 0]
        if {$word eq "FillProgressBox"} { set call [lrange $call 0 end-1] }
        if {$word in {OpenProgressBox CloseProgressBox FillProgressBox ChooseFile Query Relativize clock file AlterModel}} {
            puts "  [names $call]"
        }
    }
}
proc bytes {path} { set f [open $path rb]; set b [read $f]; close $f; return $b }
proc write_file {path text} { set f [open $path wb]; puts -nonewline $f $text; close $f }
proc pending {} {
    set n 0
    while {[fe::call {fetch_update(_)}] eq "exit"} { incr n }
    return $n
}
proc start_models {} {
    fe::start $::ENGINE
    set ::dir [file join $fe::made_base files]
    file mkdir $::dir
    fe::build {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement name of 'T')}
        {node00000 has_new_graphical_attribute internal_extent of [0, 0, 800, 600]}
        {(node00001 is_new_part_of node00000, node00001 has_new_class submodel, node00001 has_new_class_refinement name of 'P')}
        {node00001 has_new_graphical_attribute bounding_box of [10, 10, 110, 110]}
        {node00001 has_new_graphical_attribute internal_extent of [0, 0, 400, 300]}
        {(node00002 is_new_part_of node00000, node00002 has_new_class submodel, node00002 has_new_class_refinement name of 'S')}
        {node00002 has_new_graphical_attribute bounding_box of [300, 10, 400, 110]}
        {node00002 has_new_graphical_attribute internal_extent of [0, 0, 400, 300]}
        {(node00003 is_new_part_of node00000, node00003 has_new_class cloud, node00003 has_new_class_refinement name of 'CL')}
        {node00003 has_new_graphical_attribute centre of [200, 300]}
        {(node00004 is_new_part_of node00002, node00004 has_new_class submodel, node00004 has_new_class_refinement name of 'S3')}
        {node00004 has_new_graphical_attribute bounding_box of [10, 10, 110, 110]}
        {node00004 has_new_graphical_attribute internal_extent of [0, 0, 400, 300]}
        {(node00005 is_new_part_of node00002, node00005 has_new_class compartment, node00005 has_new_class_refinement name of 'Q')}
        {node00005 has_new_graphical_attribute centre of [200, 200]}
        {(node00006 is_new_part_of node00002, node00006 has_new_class border, node00007 is_new_part_of node00002, node00007 has_new_class border)}
        {(arc00000 is_new_connector from node00001 to node00002, arc00000 has_new_type relation, arc00000 has_new_attribute name of link1)}
        {(arc00001 is_new_connector from node00006 to node00004, arc00001 has_new_type relation, arc00001 now_follows arc00000)}
        {(arc00002 is_new_connector from node00003 to node00002, arc00002 has_new_type flow, arc00002 has_new_attribute name of 'F')}
        {(arc00003 is_new_connector from node00007 to node00005, arc00003 has_new_type flow, arc00003 now_follows arc00002)}
        {(arc00004 is_new_connector from node00001 to node00002, arc00004 has_new_type relation, arc00004 has_new_attribute name of rel2)}
        {node00002 has_new_model_refinement references of [local(arc00004), obsolete]}
        {create_window(w1, node00000)} {create_window(w2, node00002)} {make_current(w1)}
        {initialize_ring(node00000)} {set_save_status(node00000, safe)}
    } drained
}
# What the interface file of S holds while nothing has changed.
set s_interface "interface_spec_for('S',\[\]).\nreferences(\[rel2,'/disused/'\]).\n\nsection(relation,in).\nlink('P','S3',link1).\n\nsection(relation,out).\n\nsection(flow,in).\nlink('F','Q',control(any,in)).\n\nsection(flow,out).\n\nsection(influence,in).\n\nsection(influence,out).\n"
)TCL";

// Joins the prelude and a test's script into one front end run and hands back all it printed. The
// prelude has to come first, since the scripts call its procs and read ::s_interface.
std::string run(const std::string& script) {
    // The added last line prints what fe::finish returns, which is why the expected texts end in
    // "status 0". That is a different value from result.status, which is checked below.
    const FrontEndRun result = run_front_end(prelude + script + "\nputs \"status [fe::finish]\"\n", true);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in
    // a function that returns a string. The caller therefore still compares the output after a bad
    // status, and the difference in the text helps to find the cause.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The expected file follows from the model of start_models. link1 crosses the border of S and goes
// on to S3, so it gives link('P','S3',link1); the flow is named by F and ends at Q, giving
// link('F','Q',control(any,in)). rel2 stops at S itself and so fills no section: it appears among
// the references, where the entry that stands for nothing is written as '/disused/'.
TEST(InterfaceFilesFrontEnd, SaveInterfaceWritesTheShownSubmodelsBorderWithOneProgressLinePerSection) {
    // The six progress lines are three kinds of link times two directions, in the order of the
    // file's sections. The window decides which submodel is written (w2, so S), while ChooseFile
    // is given the top-level model node00000. Listing the folder afterwards shows that nothing but
    // the chosen file is left there.
    EXPECT_EQ(run(R"TCL(
start_models
set ::choices [list [file join $::dir s.isf]]
show {menu_handle(w2, file, save_interface)}
puts "file as expected: [expr {[bytes [file join $::dir s.isf]] eq $::s_interface}]"
puts "left in the folder: [glob -tails -directory $::dir *]"
)TCL"),
              "exit\n"
              "  ChooseFile untitled.isf {Export to:} 1 node00000\n"
              "  OpenProgressBox w2\n"
              "  FillProgressBox write_interface {RELATION IN}\n"
              "  FillProgressBox write_interface {RELATION OUT}\n"
              "  FillProgressBox write_interface {FLOW IN}\n"
              "  FillProgressBox write_interface {FLOW OUT}\n"
              "  FillProgressBox write_interface {INFLUENCE IN}\n"
              "  FillProgressBox write_interface {INFLUENCE OUT}\n"
              "  CloseProgressBox\n"
              "file as expected: 1\n"
              "left in the folder: s.isf\n"
              "status 0\n");
}

// The first record names the submodel's size; a top-level model has no
// crossings, so its six sections stay empty.
TEST(InterfaceFilesFrontEnd, TheSizeIsPopulationTheCountsDimensionsOrEmpty) {
    // A spec of type=population is written as population, count=[5, boolean] as the list
    // [5,boolean], and a submodel without a spec as the empty list. Only the first record is
    // compared for w3, w4 and w2. For w1 the whole file is printed, without an added newline
    // because the file ends in its own; T has no references, so its second record is no_references
    // instead of a references list.
    EXPECT_EQ(run(R"TCL(
start_models
fe::build {
    {(node00010 is_new_part_of node00000, node00010 has_new_class submodel, node00010 has_new_class_refinement name of pop)}
    {node00010 has_new_class_refinement multiplication_spec of [type=population]}
    {(node00011 is_new_part_of node00000, node00011 has_new_class submodel, node00011 has_new_class_refinement name of grid)}
    {node00011 has_new_class_refinement multiplication_spec of [count=[5, boolean]]}
    {create_window(w3, node00010)} {create_window(w4, node00011)}
} drained
foreach w {w3 w4 w2} {
    set ::choices [list [file join $::dir $w.isf]]
    fe::call "menu_handle($w, file, save_interface)"
    puts "$w: [lindex [split [bytes [file join $::dir $w.isf]] \n] 0]"
}
set ::choices [list [file join $::dir w1.isf]]
fe::call {menu_handle(w1, file, save_interface)}
puts -nonewline [bytes [file join $::dir w1.isf]]
)TCL"),
              "w3: interface_spec_for(pop,population).\n"
              "w4: interface_spec_for(grid,[5,boolean]).\n"
              "w2: interface_spec_for('S',[]).\n"
              "interface_spec_for('T',[]).\n"
              "no_references.\n"
              "\n"
              "section(relation,in).\n"
              "\n"
              "section(relation,out).\n"
              "\n"
              "section(flow,in).\n"
              "\n"
              "section(flow,out).\n"
              "\n"
              "section(influence,in).\n"
              "\n"
              "section(influence,out).\n"
              "status 0\n");
}

// A regular file stands where the folder should be: no file can be made
// there, whoever runs the engine.
// /dev/full takes the file but refuses its bytes.
TEST(InterfaceFilesFrontEnd, AnInterfaceFileThatCannotBeWrittenWarnsOnceAndClosesTheProgressBox) {
    // Each show takes one entry of ::choices, so the order of the list is the order of the three
    // cases. Under blocker the open fails, so no section is reported and the warning comes while
    // the progress box is still up. On /dev/full the open succeeds and all six sections are
    // reported; the warning follows once the box is closed. The empty last choice is a cancel: no
    // box and no warning. Both warnings carry the system's own error wording, which the expected
    // text repeats.
    EXPECT_EQ(run(R"TCL(
start_models
write_file [file join $::dir blocker] "kept"
set ::choices [list [file join $::dir blocker s.isf] /dev/full {}]
show {menu_handle(w2, file, save_interface)}
puts "-- a device that takes no bytes"
show {menu_handle(w2, file, save_interface)}
puts "-- a cancelled choice"
show {menu_handle(w2, file, save_interface)}
puts "folder: [glob -tails -directory $::dir *], blocker: [bytes [file join $::dir blocker]]"
)TCL"),
              "fail\n"
              "  ChooseFile untitled.isf {Export to:} 1 node00000\n"
              "  OpenProgressBox w2\n"
              "  Query {bad_access error(existence_error(source_sink,D/blocker/s.isf),context(open/3,Not\\ a\\ directory))} warning ok\n"
              "  CloseProgressBox\n"
              "-- a device that takes no bytes\n"
              "fail\n"
              "  ChooseFile untitled.isf {Export to:} 1 node00000\n"
              "  OpenProgressBox w2\n"
              "  FillProgressBox write_interface {RELATION IN}\n"
              "  FillProgressBox write_interface {RELATION OUT}\n"
              "  FillProgressBox write_interface {FLOW IN}\n"
              "  FillProgressBox write_interface {FLOW OUT}\n"
              "  FillProgressBox write_interface {INFLUENCE IN}\n"
              "  FillProgressBox write_interface {INFLUENCE OUT}\n"
              "  CloseProgressBox\n"
              "  Query {bad_access error(io_error(write,/dev/full),context(write/2,No\\ space\\ left\\ on\\ device))} warning ok\n"
              "-- a cancelled choice\n"
              "fail\n"
              "  ChooseFile untitled.isf {Export to:} 1 node00000\n"
              "folder: blocker, blocker: kept\n"
              "status 0\n");
}

// The command asks only because the file's caption Pond differs from the submodel's caption S. A
// cancel makes the command fail, keep_name lets it succeed with the caption untouched, and rename
// changes the caption. AlterModel is sent in the last case alone, since with no crossings in the
// file the rename is the one change there is to record.
TEST(InterfaceFilesFrontEnd, SetInterfaceAsksAboutAnotherCaptionAndRenamesOnlyWhenToldTo) {
    // The answers share one engine, so rename has to be the last: once S is called Pond, the
    // file's caption would match it. The final count of 0 shows that the command closed its own
    // move and left no update for a later one to pick up. The brackets in the file's text are
    // escaped because Tcl would run them as commands inside double quotes.
    EXPECT_EQ(run(R"TCL(
start_models
# A file of another caption and no crossings: nothing to reconnect.
write_file [file join $::dir pond.isf] "interface_spec_for('Pond',\[\]).\nno_references.\n"
foreach answer {cancel keep_name rename} {
    puts "-- $answer"
    set ::choices [list [file join $::dir pond.isf]]
    set ::answers [list $answer]
    show {menu_handle(w2, edit, set_interface)}
    show {caption_for(node00002, C)}
}
puts "pending after the rename: [pending]"
)TCL"),
              "-- cancel\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "exit C 'S'\n"
              "-- keep_name\n"
              "exit\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "exit C 'S'\n"
              "-- rename\n"
              "exit\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "  AlterModel node00000\n"
              "exit C 'Pond'\n"
              "pending after the rename: 0\n"
              "status 0\n");
}

// Each file ends the command before the load: the border links and the
// change log stay as they were.
TEST(InterfaceFilesFrontEnd, AFileThatIsNoInterfaceChangesNothing) {
    // The first two files fail at their first record, before any caption is compared. The third
    // has the right caption, so no question is asked, and it fails because its second record is a
    // section where references or no_references belongs. The brackets stay plain here: the list is
    // braced, and subst runs with -nocommands. Change log and border are checked separately, by
    // pending after each file and by saving the interface of S again at the end and comparing it
    // with ::s_interface.
    EXPECT_EQ(run(R"TCL(
start_models
foreach {name text} {
    "an empty file" ""
    "a first record of another kind" "section(flow,in).\n"
    "a section where the references go" "interface_spec_for('S',[]).\nsection(flow,in).\nlink('F','Q',control(any,in)).\n"
} {
    puts "-- $name"
    write_file [file join $::dir x.isf] [subst -nocommands -novariables $text]
    set ::choices [list [file join $::dir x.isf]]
    show {menu_handle(w2, edit, set_interface)}
    puts "  pending: [pending]"
}
set ::choices [list [file join $::dir s.isf]]
fe::call {menu_handle(w2, file, save_interface)}
puts "interface unchanged: [expr {[bytes [file join $::dir s.isf]] eq $::s_interface}]"
)TCL"),
              "-- an empty file\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  pending: 0\n"
              "-- a first record of another kind\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  pending: 0\n"
              "-- a section where the references go\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  pending: 0\n"
              "interface unchanged: 1\n"
              "status 0\n");
}

// The rename made at the caption question is the command's own change: a
// command that then ends before the load, at a second record where the
// references go or at references that the user stops pairing, takes it
// back and leaves nothing pending.
TEST(InterfaceFilesFrontEnd, ACommandEndedAfterARenameTakesTheRenameBack) {
    // Each case needs rename as its first answer, because with ::answers empty Query gives the
    // first button, cancel, and the command would end before there was a rename to take back. The
    // first file then fails at its second record without another question; the second file asks
    // about nothing_here, which no relation matches. The caption and the pending count are both
    // read, as a caption put back could still leave updates waiting. No AlterModel is expected in
    // either case.
    EXPECT_EQ(run(R"TCL(
start_models
foreach {name text answers} {
    "a section where the references go" "interface_spec_for('Pond',[]).\nsection(flow,in).\n" {rename}
    "references that match nothing" "interface_spec_for('Pond',[]).\nreferences([nothing_here]).\n" {rename cancel}
} {
    puts "-- $name"
    write_file [file join $::dir x.isf] [subst -nocommands -novariables $text]
    set ::choices [list [file join $::dir x.isf]]
    set ::answers $answers
    show {menu_handle(w2, edit, set_interface)}
    show {caption_for(node00002, C)}
    puts "  pending: [pending]"
}
)TCL"),
              "-- a section where the references go\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "exit C 'S'\n"
              "  pending: 0\n"
              "-- references that match nothing\n"
              "fail\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "  Query {missing_relation nothing_here} warning abort\n"
              "exit C 'S'\n"
              "  pending: 0\n"
              "status 0\n");
}

// Unlike a record of the wrong kind, which makes the command fail, a record that cannot be parsed
// raises its error through menu_handle to the caller. The records are read one at a time: the
// caption question is asked and answered before the second record is reached, so there is already
// a rename to undo when the error comes.
TEST(InterfaceFilesFrontEnd, ARecordThatIsNoTermUndoesTheRenameAndPassesItsSyntaxErrorOn) {
    EXPECT_EQ(run(R"TCL(
start_models
write_file [file join $::dir bad.isf] "interface_spec_for('Pond',\[\]).\nreferences(\[rel2).\n"
set ::choices [list [file join $::dir bad.isf]]
set ::answers {rename}
show {menu_handle(w2, edit, set_interface)}
show {caption_for(node00002, C)}
puts "pending: [pending]"
)TCL"),
              "{error(syntax_error(D/bad.isf:2 (char:17) unexpected \")\"),position(2,17))} calling menu_handle(w2, edit, set_interface).\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
              "exit C 'S'\n"
              "pending: 0\n"
              "status 0\n");
}

// The user stops at a record that matches nothing: the load fails and the
// command's rename is taken back with it; a resize of the window that
// waited for the next move end before the command stays pending.
TEST(InterfaceFilesFrontEnd, AStoppedLoadUndoesTheWholeCommandButNotAResizeThatWaited) {
    // The pass without a resize is the baseline: nothing is pending and the box is still
    // [0,0,800,600]. In the other pass the box stays at [0,0,1000,700] and 2 updates wait, so
    // taking back the rename must not reach further than the command's own changes.
    for (const bool resized : {false, true}) {
        // Both passes fail at the same EXPECT_EQ, so the trace tells which of them it was.
        SCOPED_TRACE(resized);
        // The resize is put between the drained build and the command, so that it is the only
        // thing waiting when the command starts. The first answer renames S to Pond; the second,
        // abort, replies to the question about the influence from Z, which has no counterpart in
        // S. The std::string around the first piece is needed because the optional resize line is
        // a plain character pointer, and two of those cannot be added.
        EXPECT_EQ(run(std::string(R"TCL(
start_models
fe::build {{node00000 has_new_graphical_attribute bounding_box of [0, 0, 800, 600]}} drained
)TCL") + (resized ? "fe::call {tk_resize_top_win(w1, 1000, 700)}\n" : "") +
                      R"TCL(
write_file [file join $::dir z.isf] "interface_spec_for('Pond',\[\]).\nno_references.\n\nsection(influence,in).\nlink('Z','Z',\[entry(any,' ',in_hierarchy)\]).\n"
set ::choices [list [file join $::dir z.isf]]
set ::answers {rename abort}
show {menu_handle(w2, edit, set_interface)}
show {caption_for(node00002, C)}
show {get_shape(node00000, bounding_box, B)}
puts "pending: [pending]"
)TCL"),
                  std::string("fail\n"
                              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
                              "  Query {no_caption_match Pond S} warning {cancel rename keep_name}\n"
                              "  Query {spare_interface_spec influence in source Z} warning abort\n"
                              "exit C 'S'\n") +
                      (resized ? "exit B [0,0,1000,700]\npending: 2\n" : "exit B [0,0,800,600]\npending: 0\n") +
                      "status 0\n");
    }
}

// The flow F ends at the cloud CL; inside S the flow from a border node
// to Q is loose.  The file's record joins them into one chain across S's
// border, and one Undo takes the whole join back.
TEST(InterfaceFilesFrontEnd, SetInterfaceReconnectsTheBorderLinksAsOneUndoStep) {
    // The join shows in three places: arc00002 now ends at S (node00002) instead of the cloud,
    // arc00003 follows arc00002, and node00003 has no class left, as the cloud is gone. One
    // AlterModel is sent and nothing stays pending, so the changes form a single step. One go_back
    // on the top-level model must then restore all three: the end at node00003, no follows, and
    // the class cloud. findall is used for the last two because it answers an empty list where a
    // plain query would fail.
    EXPECT_EQ(run(R"TCL(
fe::start $::ENGINE
set ::dir [file join $fe::made_base files]
file mkdir $::dir
fe::build {
    {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement name of 'T')}
    {node00000 has_new_graphical_attribute internal_extent of [0, 0, 800, 600]}
    {(node00001 is_new_part_of node00000, node00001 has_new_class compartment, node00001 has_new_class_refinement name of 'C')}
    {node00001 has_new_graphical_attribute centre of [50, 300]}
    {(node00003 is_new_part_of node00000, node00003 has_new_class cloud, node00003 has_new_class_refinement name of 'CL')}
    {node00003 has_new_graphical_attribute centre of [200, 300]}
    {(node00002 is_new_part_of node00000, node00002 has_new_class submodel, node00002 has_new_class_refinement name of 'S')}
    {node00002 has_new_graphical_attribute bounding_box of [300, 250, 400, 350]}
    {node00002 has_new_graphical_attribute internal_extent of [0, 0, 400, 300]}
    {(node00005 is_new_part_of node00002, node00005 has_new_class compartment, node00005 has_new_class_refinement name of 'Q')}
    {node00005 has_new_graphical_attribute centre of [200, 150]}
    {(node00007 is_new_part_of node00002, node00007 has_new_class border)}
    {(arc00002 is_new_connector from node00001 to node00003, arc00002 has_new_type flow, arc00002 has_new_attribute name of 'F')}
    {(arc00003 is_new_connector from node00007 to node00005, arc00003 has_new_type flow)}
    {create_window(w1, node00000)} {create_window(w2, node00002)} {make_current(w1)}
    {initialize_ring(node00000)} {set_save_status(node00000, safe)}
} drained
write_file [file join $::dir join.isf] "interface_spec_for('S',\[\]).\nno_references.\n\nsection(flow,in).\nlink('F','Q',control(any,in)).\n"
set ::choices [list [file join $::dir join.isf]]
show {menu_handle(w2, edit, set_interface)}
show {arc00002 is_connector from(A) to B}
show {findall(X, follows(arc00003, X), L)}
show {findall(K, node00003 has_class K, L)}
puts "pending: [pending]"
puts "-- undo"
show {go_back(node00000)}
show {arc00002 is_connector from(A) to B}
show {findall(X, follows(arc00003, X), L)}
show {findall(K, node00003 has_class K, L)}
)TCL"),
              "exit\n"
              "  ChooseFile plugplay.isf {Import from:} 0 node00000\n"
              "  AlterModel node00000\n"
              "exit A node00001 B node00002\n"
              "exit X _ L [arc00002]\n"
              "exit K _ L []\n"
              "pending: 0\n"
              "-- undo\n"
              "exit\n"
              "exit A node00001 B node00003\n"
              "exit X _ L []\n"
              "exit K _ L [cloud]\n"
              "status 0\n");
}

// The date is asked for before the file, so the clock call is recorded even when the choice is
// cancelled. Without a model file the default name is untitled.pl; with /models/pond.vrl it is
// pond.pl, which is the base name with the extension changed and the folder dropped. A cancel
// opens no progress box. export_xml succeeds after asking for the date, with no file chosen and
// none added to the folder.
TEST(InterfaceFilesFrontEnd, ExportPrologWritesTheShownModelsTextAndExportXmlOnlyAsksTheDate) {
    // The comparison with ryn_save works only because the clock proc returns a fixed date and the
    // same text is passed to ryn_save by hand. Change one and the other has to follow, or the two
    // files differ in their date.
    EXPECT_EQ(run(R"TCL(
start_models
set ::choices [list [file join $::dir t.pl]]
show {menu_handle(w1, file, export_prolog)}
fe::call "ryn_save('[file join $::dir saved.pl]', node00000, 'Mon Dec 14 12:00:00 GMT 2026', no, yes)"
puts "the same text as ryn_save/5: [expr {[bytes [file join $::dir t.pl]] eq [bytes [file join $::dir saved.pl]]}]"
puts "-- the model's file names the default; a cancel writes nothing"
fe::call "set_model_file(node00000, '/models/pond.vrl')"
set ::choices {{}}
show {menu_handle(w1, file, export_prolog)}
puts "-- xml"
show {menu_handle(w2, file, export_xml)}
puts "folder: [lsort [glob -tails -directory $::dir *]]"
)TCL"),
              "exit\n"
              "  clock format\n"
              "  ChooseFile untitled.pl {Export to:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  FillProgressBox writing_root {}\n"
              "  FillProgressBox writing_node {}\n"
              "  FillProgressBox writing_arc {}\n"
              "  CloseProgressBox\n"
              "the same text as ryn_save/5: 1\n"
              "-- the model's file names the default; a cancel writes nothing\n"
              "fail\n"
              "  clock format\n"
              "  ChooseFile pond.pl {Export to:} 1 node00000\n"
              "-- xml\n"
              "exit\n"
              "  clock format\n"
              "folder: saved.pl t.pl\n"
              "status 0\n");
}

// The open fails before the root, nodes or arcs are written, so no progress line stands between
// the opening of the box and the warning, and the box is still closed afterwards. The pending
// count shows that a failed export puts nothing in the model's change log, and the listing shows
// that blocker is still the only entry.
TEST(InterfaceFilesFrontEnd, AnExportToAFolderThatCannotBeWrittenWarnsOnceAndChangesNothing) {
    EXPECT_EQ(run(R"TCL(
start_models
write_file [file join $::dir blocker] "kept"
set ::choices [list [file join $::dir blocker t.pl]]
show {menu_handle(w1, file, export_prolog)}
puts "pending: [pending], folder: [glob -tails -directory $::dir *]"
)TCL"),
              "fail\n"
              "  clock format\n"
              "  ChooseFile untitled.pl {Export to:} 1 node00000\n"
              "  OpenProgressBox w1\n"
              "  Query {bad_access error(existence_error(source_sink,D/blocker/t.pl),context(open/3,Not\\ a\\ directory))} warning ok\n"
              "  CloseProgressBox\n"
              "pending: 0, folder: blocker\n"
              "status 0\n");
}

// The session tests' model: T (node00000) holding the variable v, shown in
// w1 (without v for a model to load into), its moves logged from now on.  `move ID CLASS NAME` adds a component
// to T as one finished move.
const std::string session_prelude = R"TCL(
proc start_session_model {{with_v 1}} {
    set fe::tmpdir ""
    set fe::prefsdir ""
    fe::start $::ENGINE
    set ::dir [file join $fe::made_base files]
    file mkdir $::dir
    fe::build {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement name of 'T')}
        {node00000 has_new_graphical_attribute internal_extent of [0, 0, 800, 600]}
        {create_window(w1, node00000)} {make_current(w1)} {initialize_ring(node00000)}
    } drained
    if {$with_v} {
        fe::build {
            {(node00001 is_new_part_of node00000, node00001 has_new_class variable, node00001 has_new_class_refinement name of v)}
            {node00001 has_new_graphical_attribute centre of [100, 100]}
        } drained
    }
}
proc move {id class name} {
    fe::build [list "($id is_new_part_of node00000, $id has_new_class $class, $id has_new_class_refinement name of $name)" \
        "$id has_new_graphical_attribute centre of \[300, 300\]" "finish_move(node00000, 1)"]
}
proc log_of {model} {
    fe::call "autosave_file_is($model, L)"
    return [string trim [lindex $fe::bindings 1] ']
}
)TCL";

// The session procs follow the shared prelude because run puts that first. Scripts run this way
// start their engine with start_session_model, which also sets the ::dir that names relies on.
std::string run_sessions(const std::string& script) { return run(session_prelude + script); }

// Without a log the command fails after asking for the date and before ChooseFile, so the user is
// not asked to name a file that could not be filled. With a log but no model file, the export is a
// single forced file copy, which appears in the output because the prelude wraps the file command.
TEST(SessionExportFrontEnd, WithoutALogNoFileIsAskedForAndANeverSavedModelsLogIsCopiedByteForByte) {
    // new_autosave comes before the moves so that they are logged. The log then holds 3 records
    // for 2 moves, one more than the moves made. It is named after the second argument, t, and
    // lies in the preferences folder.
    EXPECT_EQ(run_sessions(R"TCL(
start_session_model
show {menu_handle(w1, file, export_session)}
puts "-- a log, no model file"
fe::call {new_autosave(node00000, t)}
move node00002 variable w
move node00003 stock s
set log [log_of node00000]
set ::choices [list [file join $::dir t.ssn]]
show {menu_handle(w1, file, export_session)}
puts "a copy of the log: [expr {[bytes [file join $::dir t.ssn]] eq [bytes $log]}]"
puts "log: [names $log], [llength [split [string trim [bytes $log]] \n]] records"
)TCL"),
              "fail\n"
              "  clock format\n"
              "-- a log, no model file\n"
              "exit\n"
              "  clock format\n"
              "  ChooseFile untitled.ssn {Export to:} 1 node00000\n"
              "  file copy -force {PREFS/t.vrx} {D/t.ssn}\n"
              "a copy of the log: 1\n"
              "log: PREFS/t.vrx, 3 records\n"
              "status 0\n");
}

// The saved model's session names its model file relative to the session
// file; a fresh engine that loads the session replays the same moves onto
// the model file's contents (the log holds no pause, so all at once).
TEST(SessionExportFrontEnd, ASavedModelsSessionStartsWithItsModelFileAndReplaysTheSameMoves) {
    // From S/runs/s.ssn to S/m.vrl the shared part is S and one folder, runs, is left, so
    // Relativize gives ../m.vrl; Relate joins it back when the session is loaded. LoadFile answers
    // yes for .vrl files alone, after copying them to model.pl. The second engine starts without
    // v, so v can only come from the model file, and w and s from the log. The components proc
    // replaces node numbers with N, so the comparison rests on class and name. fe::calls is
    // emptied by hand because this export is not made through show.
    EXPECT_EQ(run_sessions(R"TCL(
proc LoadFile {model folder file} {
    lappend fe::calls [list LoadFile $model $folder $file]
    if {[file extension $file] ne ".vrl"} { return "" }
    file mkdir $folder
    file copy -force $file [file join $folder model.pl]
    return yes
}
proc Relate {session relative} { return [file join [file dirname $session] $relative] }
set S [fe::run_folder session-X\u00e9]
file mkdir [file join $S runs]
proc components {} {
    fe::call "ryn_save('[file join $::S text.pl]', node00000, d, no, yes)"
    set text [regsub -all {node[0-9]+} [bytes [file join $::S text.pl]] N]
    return [regexp -all -inline {node\(N,[a-z]+,\[[^]]*\],\[name=[a-z]+\]} $text]
}
start_session_model
fe::call "ryn_save('[file join $S m.vrl]', node00000, d, no, yes)"
fe::call "set_model_file(node00000, '[file join $S m.vrl]')"
fe::call "clear_autosave(node00000, '[file join $S m.vrl]')"
move node00002 variable w
move node00003 stock s
set ::choices [list [file join $S runs s.ssn]]
set fe::calls {}
puts [fe::call {menu_handle(w1, file, export_session)}]
puts [string map [list $S S] [lsearch -inline $fe::calls Relativize*]]
set log [log_of node00000]
set session [bytes [file join $S runs s.ssn]]
puts "start_with, then the log: [expr {$session eq "start_with('../m.vrl').\n[bytes $log]"}]"
set before [components]
puts "before: $before"
fe::finish
# The log of the first engine is not left over for the second.
file delete [file join $S m.vrx]
puts "-- a fresh engine"
start_session_model 0
puts "loaded: [fe::call "stick_model_in(w1, node00000, '[file join $S runs s.ssn]', open_toplevel)"] [components]"
puts "the same components: [expr {[components] eq $before}]"
)TCL"),
              "exit\n"
              "Relativize {S/runs/s.ssn} {S/m.vrl}\n"
              "start_with, then the log: 1\n"
              "before: {node(N,variable,[],[name=v]} {node(N,variable,[],[name=w]} {node(N,stock,[],[name=s]}\n"
              "-- a fresh engine\n"
              "loaded: exit {node(N,variable,[],[name=v]} {node(N,variable,[],[name=w]} {node(N,stock,[],[name=s]}\n"
              "the same components: 1\n"
              "status 0\n");
}

// The model has a file here, so the default name is m.ssn and Relativize is called before the
// session file is opened, even when that open then fails. A failed write gives one warning and a
// plain fail, whereas a log record that does not parse raises its syntax error to the caller
// without any Query. In that last case s.ssn must still read "old", and no extra file may remain
// beside it.
TEST(SessionExportFrontEnd, ASessionFileThatCannotBeWrittenWarnsOnceAndABadLogRecordKeepsTheOldFile) {
    EXPECT_EQ(run_sessions(R"TCL(
start_session_model
fe::call "set_model_file(node00000, '[file join $::dir m.vrl]')"
fe::call {new_autosave(node00000, t)}
move node00002 variable w
write_file [file join $::dir blocker] "kept"
set ::choices [list [file join $::dir blocker s.ssn]]
show {menu_handle(w1, file, export_session)}
puts "folder: [glob -tails -directory $::dir *]"
puts "-- a device that takes no bytes"
set ::choices /dev/full
show {menu_handle(w1, file, export_session)}
puts "-- a log record that does not read"
set log [log_of node00000]
set f [open $log ab]; puts -nonewline $f "\[add(oops.\n"; close $f
write_file [file join $::dir s.ssn] "old"
set ::choices [list [file join $::dir s.ssn]]
show {menu_handle(w1, file, export_session)}
puts "old file kept: [bytes [file join $::dir s.ssn]], folder: [lsort [glob -tails -directory $::dir *]]"
)TCL"),
              "fail\n"
              "  clock format\n"
              "  ChooseFile m.ssn {Export to:} 1 node00000\n"
              "  Relativize {D/blocker/s.ssn} {D/m.vrl}\n"
              "  Query {bad_access error(existence_error(source_sink,D/blocker/s.ssn),context(open/3,Not\\ a\\ directory))} warning ok\n"
              "folder: blocker\n"
              "-- a device that takes no bytes\n"
              "fail\n"
              "  clock format\n"
              "  ChooseFile m.ssn {Export to:} 1 node00000\n"
              "  Relativize /dev/full {D/m.vrl}\n"
              "  Query {bad_access error(io_error(write,/dev/full),context(write/2,No\\ space\\ left\\ on\\ device))} warning ok\n"
              "-- a log record that does not read\n"
              "{error(syntax_error(PREFS/t.vrx:3 (char:10) unexpected end of clause),position(3,10))} calling menu_handle(w1, file, export_session).\n"
              "  clock format\n"
              "  ChooseFile m.ssn {Export to:} 1 node00000\n"
              "  Relativize {D/s.ssn} {D/m.vrl}\n"
              "old file kept: old, folder: blocker s.ssn\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
