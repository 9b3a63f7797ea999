// Every change one undo step, end to end: the probe, driven by the test
// front end as the graphical front end drives the engine, plays the
// gestures that once left a change outside any step, undid a step too
// many or lost Redo, and shows after each what the front end heard and
// what the undo ring and the change log hold.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `gesture goal` prints the answer, then the AlterModel and Query commands,
// the Undo and Redo entries and the drawings taken off (window W, model
// M); `step` the ring's current slot and, when the change log holds a
// change that a move end would record, "pending"; `nodes` the model's
// node records without the drawing's caches (completeness marks, the
// caption offset [0, 0]).  The front end is editing no caption.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0 quickDrag 0 flowRouting 0 infRouting 0 roleRouting 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    fe::stub Query ok
    fe::stub GetText /no_caption/
    fe::start $ENGINE
    set dir [file join $fe::tmpdir models]
    file mkdir $dir
    proc GetSystemName {path} { return "\"[file join $::dir [file tail $path]]\"." }
    proc gesture {goal} {
        set fe::calls {}
        puts "$goal: [fe::call $goal]"
        foreach call $fe::calls {
            set name [lindex $call 0]
            if {$name in {AlterModel Query} || ($name eq "UpdateAbility" && [lindex $call 2] in {undo redo})
                    || [lindex $call 1] eq "delete"} {
                puts "  [string map [list $::win W $::top M] $call]"
            }
        }
    }
    proc step {} {
        set fe::bindings {}
        fe::call "saved_state($::top, current, C)"
        set line "step [lindex $fe::bindings 1]"
        if {[fe::call move_to_record] eq "exit"} { append line " pending" }
        puts $line
    }
    proc nodes {} {
        fe::call "ryn_save('models/m.pl', $::top, d, no, yes)"
        set f [open [file join $::dir m.pl] rb]
        foreach line [split [read $f] \n] {
            if {![string match node(* $line]} continue
            regsub -all {complete=(true|false),?} $line {} line
            regsub -all {caption_offset=\[0,0\],?} $line {} line
            puts "  [string map {,\] \]} $line]"
        }
        close $f
    }
    fe::call initialize_phase
    fe::call {tk_make_desktop_node(0)}
    lassign $::fromProlog top win
    proc add {class x y} {
        fe::call "tk_menu_select($class, from_box)"
        fe::call "tk_click('$::win', $x, $y, 0)"
        fe::call {tk_unclick(0, 0)}
    }
)TCL";

// Every call runs the prelude afresh and so starts an engine of its own: node numbers begin again,
// with the top model as node00000 and the first addition as node00001, and the undo ring stands at
// slot 1. Expected texts can therefore name nodes and slots outright. The script runs at Tcl's
// global level, which is why it can use win, top, dir and pref as the prelude left them.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // An expectation and not an assertion, so the output is still returned after a bad exit and
    // the caller's comparison shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The ring goes 1, 2 with the variable, 3 with the compartment, and back to 2 with the Undo. The
// flow tool's press and release on the variable must then leave it at 2 with nothing pending and
// print no UpdateAbility line, since a step recorded there would take the place of the undone one.
// Redo proves it by reaching slot 3 with the compartment and its function node back.
TEST(MoveStepsFrontEnd, AReleaseThatChangedNothingButTheDrawingsCachesKeepsRedo) {
    // A delete line tells of the drawing and not of the model: node00001 is taken off the canvas
    // while it is being placed, yet the node list at the end still holds it. Additions use two
    // node numbers, one for the symbol and one for its function node, so the compartment is
    // node00003.
    EXPECT_EQ(run(R"TCL(
        gesture {tk_menu_select(variable, from_box)}
        gesture "tk_click('$win', 200, 200, 0)"
        gesture {tk_unclick(0, 0)}
        gesture {tk_menu_select(compartment, from_box)}
        gesture "tk_click('$win', 400, 200, 0)"
        gesture {tk_unclick(0, 0)}
        gesture "tk_undo(0, \['$win'\])"
        gesture {tk_menu_select(flow, from_box)}
        gesture "tk_click_obj('$win', click, 200, 200, node00001, 0)"
        gesture {tk_unclick(0, 0)}
        step
        gesture "tk_redo(0, \['$win'\])"
        step
        nodes
    )TCL"),
              "tk_menu_select(variable, from_box): exit\n"
              "tk_click('.mswindow00001', 200, 200, 0): exit\n"
              "  W delete node00001\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "tk_menu_select(compartment, from_box): exit\n"
              "tk_click('.mswindow00001', 400, 200, 0): exit\n"
              "  W delete node00003\n"
              "tk_unclick(0, 0): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  W delete node00003\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "tk_menu_select(flow, from_box): exit\n"
              "tk_click_obj('.mswindow00001', click, 200, 200, node00001, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "step 2\n"
              "tk_redo(0, ['.mswindow00001']): exit\n"
              "  W delete node00003\n"
              "  W delete node00004\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "  node(node00001,variable,[],[name=variable1],[centre=[200,200]]).\n"
              "  node(node00002,function,[],[name=function1],[]).\n"
              "  "
              "node(node00003,compartment,[],[name=compartment1],[centre=[400,200]]).\n"
              "  node(node00004,function,[],[name=function2,units=1],[]).\n");
}

// The variable is placed with snapping off, so it stands at (203, 207) between grid points. With a
// grid of 10 the later press moves it to (200, 210), and the release makes that slot 3. The second
// press finds it on the grid already, so nothing changes and the ring stays at 3. One Undo must
// give back (203, 207), which shows that the snap was not split over two steps.
TEST(MoveStepsFrontEnd, AGridSnapAtAPressIsOneStepWithItsReleaseAndAPlainPressRecordsNothing) {
    // Setting pref(gridSnap) in the middle of the script is enough to turn snapping on, because
    // PrefValue reads the array at each call.
    EXPECT_EQ(run(R"TCL(
        add variable 203 207
        step
        set pref(gridSnap) 1
        gesture {tk_mode_select(select)}
        gesture "tk_click_obj('$win', click, 203, 207, node00001, 0)"
        gesture {tk_unclick(0, 0)}
        step
        nodes
        gesture "tk_click_obj('$win', click, 200, 210, node00001, 0)"
        gesture {tk_unclick(0, 0)}
        step
        gesture "tk_undo(0, \['$win'\])"
        step
        nodes
    )TCL"),
              "step 2\n"
              "tk_mode_select(select): exit\n"
              "tk_click_obj('.mswindow00001', click, 203, 207, node00001, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "  node(node00001,variable,[],[name=variable1],[centre=[200,210]]).\n"
              "  node(node00002,function,[],[name=function1],[]).\n"
              "tk_click_obj('.mswindow00001', click, 200, 210, node00001, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "step 3\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  W delete node00001\n"
              "  W delete node00001\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "step 2\n"
              "  node(node00001,variable,[],[name=variable1],[centre=[203,207]]).\n"
              "  node(node00002,function,[],[name=function1],[]).\n");
}

// The compartment and its function take node00001 and node00002, so the start cloud is node00003.
// After the first click's release it is in the model but in no step, which shows as "step 2
// pending". Giving up the link must take the cloud off and clear the pending mark while the ring
// stays at 2, so that the single Undo that follows removes the compartment and arrives at slot 1.
TEST(MoveStepsFrontEnd, ATwoClickLinkAbandonedByAToolOrModeChoiceWithdrawsItsStartCloud) {
    // Both ways of giving up the link must read the same apart from the goal's own line, so the
    // goal is pasted into the script and into the expected text. The message streamed at the end
    // tells which of the two failed.
    for (const std::string abandon : {"tk_menu_select(variable, from_box)", "tk_mode_select(select)"}) {
        EXPECT_EQ(run(R"TCL(
            add compartment 100 100
            gesture {tk_menu_select(flow, from_box)}
            gesture "tk_click('$win', 500, 300, 0)"
            gesture {tk_unclick(0, 0)}
            step
            gesture {)TCL" +
                      abandon + R"TCL(}
            step
            nodes
            gesture "tk_undo(0, \['$win'\])"
            step
            nodes
        )TCL"),
                  "tk_menu_select(flow, from_box): exit\n"
                  "tk_click('.mswindow00001', 500, 300, 0): exit\n"
                  "  W delete node00003\n"
                  "tk_unclick(0, 0): exit\n"
                  "  UpdateAbility W undo edit Undo 1\n"
                  "  UpdateAbility W redo edit Redo 0\n"
                  "step 2 pending\n" +
                      abandon +
                      ": exit\n"
                      "  W delete node00003\n"
                      "  UpdateAbility W undo edit Undo 1\n"
                      "  UpdateAbility W redo edit Redo 0\n"
                      "step 2\n"
                      "  "
                      "node(node00001,compartment,[],[name=compartment1],[centre=["
                      "100,100]]).\n"
                      "  node(node00002,function,[],[name=function1,units=1],[]).\n"
                      "tk_undo(0, ['.mswindow00001']): exit\n"
                      "  W delete node00001\n"
                      "  UpdateAbility W undo edit Undo 0\n"
                      "  UpdateAbility W redo edit Redo 1\n"
                      "step 1\n")
            << abandon;
    }
}

// All three replies carry "big" at position 8, which is stored as the description, so its absence
// after the first two shows that a refused reply stores no part of itself. Those two fail and
// leave the ring at slot 1. The third has a faulty dimension at position 6: the person is told by
// a Query, the other values are kept, and the whole reply becomes slot 2.
TEST(MoveStepsFrontEnd, ARefusedSubmodelDialogReplyStoresNothingWhileADimensionErrorStoresTheRest) {
    // `reply` takes pairs of position and value, counted from 0, and puts them over a list of
    // defaults. The engine's bindings arrive as names and values in turn, so with K, V and L in
    // the goal the list bound to L is at index 5.
    EXPECT_EQ(run(R"TCL(
        proc reply {args} {
            set r [list white none none generated none 1.0 {} Default {} {} Default 0 0 none none {} {}]
            foreach {at value} $args { lset r $at $value }
            return $r
        }
        gesture {tk_mode_select(select)}
        foreach answer [list [reply 4 ( 8 big] [reply 3 lattice 8 big] [reply 6 1 8 big]] {
            fe::stub Disaggregate $answer
            gesture "tk_doubleclick('$win', 300, 300, 0)"
            step
            fe::call "findall(K=V, get_av_pair($top, 0, K, V), L)"
            puts "  [lindex $fe::bindings 5]"
        }
    )TCL"),
              "tk_mode_select(select): exit\n"
              "tk_doubleclick('.mswindow00001', 300, 300, 0): fail\n"
              "step 1\n"
              "  [name=desktop1,fill_colour='']\n"
              "tk_doubleclick('.mswindow00001', 300, 300, 0): fail\n"
              "step 1\n"
              "  [name=desktop1,fill_colour='']\n"
              "tk_doubleclick('.mswindow00001', 300, 300, 0): exit\n"
              "  Query {bad_sm_dim 1} error model_dims {} ok\n"
              "  AlterModel M\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 2\n"
              "  "
              "[name=desktop1,fill_colour=white,image_posn=none,description=big,"
              "separate=0,external_code=[procedure=none,include=none,libraries=[]"
              "],enum_types=[]]\n");
}

// The double click leaves the ring at slot 2 with nothing pending. The exchange begun afterwards
// on the variable's function node, node00002, stores the value 7 and has to close its own step,
// slot 3, since no release follows that could do it. The Undo returns to slot 2 and the value list
// is empty again.
TEST(MoveStepsFrontEnd, AnEquationExchangeStartedAfterTheDialogClosedIsOneStep) {
    // The stubbed interact_equation hands out the replies from the front of the list. Once the
    // list is used up, lindex gives an empty string, so a further call gets an empty reply and not
    // an error. In findall(V, ..., L) the bindings are V and L, which puts the result at index 3.
    EXPECT_EQ(run(R"TCL(
        foreach command {create_equation fill_equation fill_table destroy_equation fill_inputs} { fe::stub $command "" }
        set replies [list [list 7 1 0 {} {} {} {}] {}]
        proc interact_equation {} {
            set reply [lindex $::replies 0]
            set ::replies [lrange $::replies 1 end]
            return $reply
        }
        add variable 200 200
        step
        gesture {tk_mode_select(select)}
        gesture "tk_click_obj('$win', doubleclick, 200, 200, node00001, 0)"
        step
        gesture {tk_interactively_parse(node00002)}
        step
        fe::call "findall(V, get_av_pair(node00002, 0, value, V), L)"
        puts "  value [lindex $fe::bindings 3]"
        gesture "tk_undo(0, \['$win'\])"
        step
        fe::call "findall(V, get_av_pair(node00002, 0, value, V), L)"
        puts "  value [lindex $fe::bindings 3]"
    )TCL"),
              "step 2\n"
              "tk_mode_select(select): exit\n"
              "tk_click_obj('.mswindow00001', doubleclick, 200, 200, node00001, "
              "0): exit\n"
              "  W delete node00001\n"
              "step 2\n"
              "tk_interactively_parse(node00002): exit\n"
              "  AlterModel M\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 3\n"
              "  value [7]\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  W delete node00001\n"
              "  W delete node00001\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 1\n"
              "step 2\n"
              "  value []\n");
}

// The first link starts at a cloud that has a step of its own, slot 2. Undo gives up the link and
// must neither undo that step nor take node00001 off the canvas, hence no delete line. The click
// at (100, 300) then makes a new start cloud, node00002, and the second Undo withdraws that one
// alone. The ring stands at 2 both times.
TEST(MoveStepsFrontEnd, UndoDuringATwoClickLinkFromAnExistingCloudKeepsTheCloudDrawn) {
    EXPECT_EQ(run(R"TCL(
        add cloud 300 300
        step
        gesture {tk_menu_select(flow, from_box)}
        gesture "tk_click_obj('$win', click, 300, 300, node00001, 0)"
        gesture {tk_unclick(0, 0)}
        gesture "tk_undo(0, \['$win'\])"
        step
        nodes
        gesture "tk_click('$win', 100, 300, 0)"
        gesture {tk_unclick(0, 0)}
        gesture "tk_undo(0, \['$win'\])"
        step
        nodes
    )TCL"),
              "step 2\n"
              "tk_menu_select(flow, from_box): exit\n"
              "tk_click_obj('.mswindow00001', click, 300, 300, node00001, 0): exit\n"
              "tk_unclick(0, 0): exit\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 2\n"
              "  node(node00001,cloud,[],[name=cloud1],[centre=[300,300]]).\n"
              "tk_click('.mswindow00001', 100, 300, 0): exit\n"
              "  W delete node00002\n"
              "tk_unclick(0, 0): exit\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "tk_undo(0, ['.mswindow00001']): exit\n"
              "  W delete node00002\n"
              "  UpdateAbility W undo edit Undo 1\n"
              "  UpdateAbility W redo edit Redo 0\n"
              "step 2\n"
              "  node(node00001,cloud,[],[name=cloud1],[centre=[300,300]]).\n");
}

// A change that waits on purpose for a later move end, made before a
// gesture's press, while the gesture goes on, or while a two-click link
// waits for its target; then the gesture's release fails, or the link is
// given up: the change stays pending through it, a later move takes it
// into an undo step and the autosave log (the next press makes a grown
// visible area a step of its own), and Undo back to the step before gives
// back the value it replaced.
struct Played {
    // Must hold at most one capital W: the expected text replaces the first one found, while the
    // script's `play` replaces them all. The goal is also put between Tcl braces, so braces in it
    // have to balance.
    const char* goal;  // W the window
    // Compared as printed, without replacing W, so an answer that names the window has to spell
    // the name out.
    const char* answer;
};

struct WaitingChange {
    const char* name;
    // Must leave the ring at slot 2 and print nothing, because the expected text begins with "step
    // 2".
    std::string setup;             // Tcl that makes the ring's first step
    std::vector<Played> before;    // played before the waiting change
    const char* wait;              // the goal whose change waits (W the window)
    std::vector<Played> after;     // played after it
    const char* shape;             // the model's shape the change sets
    // This value and the next are written as the engine prints them, without blanks, since they
    // are matched in the log as well. The log pattern reads up to the first closing bracket, so
    // they have to be flat lists.
    const char* changed;           // its value once changed
    const char* unchanged;         // its value before
    // Counts from slot 2, where the setup left the ring: 3 when the waiting change shares the
    // addition's step, 4 when it gets a step before it.
    int recorded_at;               // the ring's slot after the next addition
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages. Without it a row
// would be shown as the raw bytes of the struct.
void PrintTo(const WaitingChange& k, std::ostream* out) { *out << k.name; }

class ChangesWaitingForTheNextMove : public ::testing::TestWithParam<WaitingChange> {};

// The row is turned into two texts in parallel, the goals the script plays and the lines they
// should print. After the gestures a further compartment is added, the log is searched for the
// waiting shape, and Undo is repeated until the ring is back at slot 2. Pending alone would prove
// little in a row whose flow has just placed a start cloud, as that is pending too; the log
// entries and the restored value settle it.
TEST_P(ChangesWaitingForTheNextMove, AreLeftPendingByAFailedGestureAndRecordedByALaterMove) {
    const WaitingChange& k = GetParam();
    // Does for the expected text what `play` does in the script: tk_click(W, 500, 300, 0) becomes
    // tk_click('.mswindow00001', 500, 300, 0).
    const auto shown = [](std::string goal) {
        const std::size_t at = goal.find('W');
        return at == std::string::npos ? goal : goal.replace(at, 1, "'.mswindow00001'");
    };
    // Both strings grow together, so the order of the calls below is the order of play.
    std::string goals, played;
    const auto play = [&](const std::vector<Played>& list) {
        for (const Played& p : list) {
            goals += "play {" + std::string(p.goal) + "}\n";
            played += shown(p.goal) + ": " + p.answer + "\n";
        }
    };
    play(k.before);
    goals += "wait\n";
    // Matches the three things the script's `wait` prints: the goal with its answer, the shape's
    // new value and the ring. Slot 2 with "pending" means the change is made but stands in no step
    // yet.
    played += shown(k.wait) + ": exit\n  " + k.shape + " " + k.changed + "\nstep 2 pending\n";
    play(k.after);
    // The log must hold one add with the new value and one remove with the old, so a change
    // recorded twice fails as surely as one lost. It is read before the undos, which could add to
    // it. The undo loop stops after five rounds, so a ring that does not come back to slot 2 ends
    // in a mismatch and not in an endless script.
    EXPECT_EQ(run("set wait {" + std::string(k.wait) + "}\nset shape " + k.shape + "\n" + R"TCL(
        proc play {goal} {
            set goal [string map [list W '$::win'] $goal]
            puts "$goal: [fe::call $goal]"
        }
        proc shape {} {
            set fe::bindings {}
            fe::call "get_shape($::top, $::shape, S)"
            puts "  $::shape [lindex $fe::bindings 1]"
        }
        proc wait {} {
            play $::wait
            shape
            step
        }
    )TCL" + k.setup + "\nstep\n" + goals + R"TCL(
        shape
        step
        add compartment 300 100
        step
        set f [open [lindex [glob -directory $dir *.vrx] 0] rb]
        set log [read $f]
        close $f
        set entry "(?:add|remove)\\(graphical_info\\($top,$shape,\[^\]\]*\\\]\\)\\)"
        puts "  logged [join [regexp -all -inline $entry $log]]"
        for {set undos 0} {$undos < 5 && [fe::call "saved_state($top, current, 2)"] ne "exit"} {incr undos} {
            fe::call "tk_undo(0, \['$win'\])"
        }
        shape
        step
    )TCL"),
              "step 2\n" + played + "  " + k.shape + " " + k.changed +
                  "\n"
                  "step 2 pending\n"
                  "step " +
                  std::to_string(k.recorded_at) + "\n  logged add(graphical_info(node00000," + k.shape + "," +
                  k.changed + ")) remove(graphical_info(node00000," + k.shape + "," + k.unchanged + "))\n  " +
                  k.shape + " " + k.unchanged + "\nstep 2\n");
}

// Takes its first list by value and extends that copy, so the shared gesture lists below stay as
// they are for the other rows.
std::vector<Played> joined(std::vector<Played> a, const std::vector<Played>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What each row's gestures begin from: one addition.
const char* const compartment = "add compartment 100 100";
// The box is dragged from (380, 20) to (520, 90). Its middle is (450, 55), the point where
// relation_to_submodel releases.
const char* const submodel = R"TCL(
    fe::call {tk_menu_select(submodel, from_box)}
    fe::call "tk_click('$win', 380, 20, 0)"
    fe::call {tk_drag(520, 90)}
    fe::call {tk_unclick(0, 0)}
)TCL";
// The place matters: influence_waiting presses at (690, 76) and names node00001, so it fits this
// setup.
const char* const variable = "add variable 690 76";

// The same, and then the front end fails to draw the nth cloud.
std::string drawing_cloud_fails(const char* setup, int nth) {
    // Tcl's incr starts a missing variable at 0, so the first cloud drawn counts as 1. Just the
    // nth call raises the error; the others return an empty string as if the cloud had been drawn.
    // The count begins after the setup, because the procedure is defined below it.
    return std::string(setup) + "\nproc PutCloud {args} { if {[incr ::clouds] == " + std::to_string(nth) +
           "} { error {no room} } }\n";
}

// The first steps of each kind of gesture: a move pressed in mode move
// where nothing is, a relation pressed on empty canvas and drawn to a
// submodel (which makes no link), a flow pressed on empty canvas (which
// places its start cloud), and two-click links waiting for their target,
// an influence from a variable and a flow from a new cloud.
const std::vector<Played> moving = {{"tk_mode_select(move)", "exit"}, {"tk_click(W, 500, 300, 0)", "fail"}};
// Stops after the press, so that a row can put its waiting change between the press and the
// release.
const std::vector<Played> relation = {{"tk_menu_select(relation, from_box)", "exit"},
                                      {"tk_click(W, 300, 300, 0)", "exit"}};
const std::vector<Played> relation_to_submodel = {{"tk_drag(450, 55)", "exit"}, {"tk_unclick(450, 55)", "fail"}};
const std::vector<Played> flow = {{"tk_menu_select(flow, from_box)", "exit"}, {"tk_click(W, 400, 300, 0)", "exit"}};
// Includes the release, which ends the first click but not the link. The link then waits for a
// second click, and a mode, tool or menu choice gives it up.
const std::vector<Played> influence_waiting = {{"tk_menu_select(influence, from_box)", "exit"},
                                               {"tk_click_obj(W, click, 690, 76, node00001, 0)", "exit"},
                                               {"tk_unclick(0, 0)", "exit"}};
// Built from flow while the program starts, so it has to stay below it: globals of one source file
// are initialised in the order they are written.
const std::vector<Played> flow_waiting = joined(flow, {{"tk_unclick(0, 0)", "exit"}});
// The same goal as the release in flow_waiting, but played where no gesture is left to finish, so
// it answers fail.
const Played failed_release = {"tk_unclick(0, 0)", "fail"};

const char* const resize = "tk_resize_top_win(W, 1000, 700)";
const char* const scroll = "tk_visible(W, -50, -40, 1200, 900)";
// Here and in the next array the order is shape, new value, old value. The window's new size of
// 1000 by 700 becomes the last two numbers of the box, and the old box is the one a fresh model
// has.
const char* const bounds[] = {"bounding_box", "[0,0,1000,700]", "[0,0,800,480]"};
// The new extent repeats the four numbers given to tk_visible. It contains the old one on all
// sides, so the visible area has grown.
const char* const extent[] = {"internal_extent", "[-50,-40,1200,900]", "[0,0,800,480]"};

// The values follow the order of WaitingChange's members, which the braces fill by position. The
// slot is 3 because the press of the next addition does not record a resized window: the release
// takes the new box and the compartment into one step, and a single Undo returns to slot 2.
WaitingChange resized(const char* name, std::string setup, std::vector<Played> before, std::vector<Played> after) {
    return {name, std::move(setup), std::move(before), resize, std::move(after), bounds[0], bounds[1], bounds[2], 3};
}

// The slot is 4 because the next addition makes two steps: its press records the grown area as
// slot 3 and its release the compartment as slot 4. Coming back to slot 2 therefore takes two
// Undos.
WaitingChange scrolled(const char* name, std::string setup, std::vector<Played> before, std::vector<Played> after) {
    return {name, std::move(setup), std::move(before), scroll, std::move(after), extent[0], extent[1], extent[2], 4};
}

// The rows place the change before the press, during the gesture, or while a link waits. The drag
// to (400, 200) ends below the submodel, whose lower edge is at 90, so the relation is still
// undecided when the scroll comes. With the first cloud failing, the press itself breaks off and
// the later drag and release find no gesture; with the second, the press succeeds and the release
// at (600, 300) breaks off. The row names become test names, so they must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    WindowAreas, ChangesWaitingForTheNextMove,
    ::testing::Values(
        resized("TopWindowResizedBeforeThePress", compartment, {{"tk_mode_select(move)", "exit"}},
                {{"tk_click(W, 500, 300, 0)", "fail"}, failed_release}),
        scrolled("VisibleAreaGrownThenAReleaseWithoutPress", compartment, {{"tk_mode_select(move)", "exit"}},
                 {failed_release}),
        scrolled("CanvasScrolledWhileTheGestureGoesOn", compartment, moving, {failed_release}),
        resized("TopWindowResizedWhileTheGestureGoesOn", compartment, moving, {failed_release}),
        resized("TopWindowResizedBeforeARelationReleasedOverASubmodel", submodel, relation, relation_to_submodel),
        scrolled("CanvasScrolledWhileARelationIsDrawnToASubmodel", submodel,
                 joined(relation, {{"tk_drag(400, 200)", "exit"}}), relation_to_submodel),
        resized("TopWindowResizedBetweenThePressAndReleaseOfARelation", submodel, relation, relation_to_submodel),
        resized("TopWindowResizedThenAMenuCommandBetweenThePressAndReleaseOfARelation", submodel, relation,
                joined({{"tk_menu(W, edit, unselall)", "exit"}}, relation_to_submodel)),
        resized("TopWindowResizedThenADoubleClickBetweenThePressAndReleaseOfARelation", submodel, relation,
                joined({{"tk_doubleclick(W, 300, 300, 0)", "exit"}}, relation_to_submodel)),
        resized("TopWindowResizedWhileAnInfluenceWaitsThenAModeChosen", variable, influence_waiting,
                {{"tk_mode_select(select)", "exit"}}),
        scrolled("CanvasScrolledWhileAnInfluenceWaitsThenAToolChosen", variable, influence_waiting,
                 {{"tk_menu_select(compartment, from_box)", "exit"}}),
        resized("TopWindowResizedWhileAnInfluenceWaitsThenAMenuCommand", variable, influence_waiting,
                {{"tk_menu(W, edit, unselall)", "exit"}}),
        resized("TopWindowResizedWhileAFlowFromANewCloudWaitsThenAModeChosen", compartment, flow_waiting,
                {{"tk_mode_select(select)", "exit"}}),
        resized("TopWindowResizedBeforeAFlowWhoseFirstCloudCannotBeDrawn", drawing_cloud_fails(compartment, 1),
                {{"tk_menu_select(flow, from_box)", "exit"}},
                {{"tk_click(W, 400, 300, 0)", "{no room} calling tk_click('.mswindow00001', 400, 300, 0)."},
                 {"tk_drag(100, 100)", "fail"},
                 failed_release}),
        scrolled("CanvasScrolledWhileAFlowIsDrawnFromANewCloudToOneThatCannotBeDrawn",
                 drawing_cloud_fails(compartment, 2), flow,
                 {{"tk_drag(600, 300)", "exit"}, {"tk_unclick(0, 0)", "{no room} calling tk_unclick(0, 0)."}})),
    [](const ::testing::TestParamInfo<WaitingChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
