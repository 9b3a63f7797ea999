// What a gesture or dialog did not change stays as it was, played by the
// modeller at the screen on a real canvas (tests/frontend/modeller.tcl):
// an equation dialog closed without a change keeps the Redo the person
// was offered, and a release that raises, or a link given up, takes back
// its own gesture but not a resize of the window that waited for the next
// move.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"
#include "modeller_checks.h"

namespace eng::testing {
namespace {

// The submodel sub1 as Model > Insert leaves it, with no program number:
// v1, whose equation has no units yet, feeds v2.  The person adds two
// compartments, undoes the second, and opens v1's equation dialog by a
// double click on its circle as drawn; the dialog carries dimensions on
// from v1 and so marks sub1's program out of date.  The person closes it
// without a change: with no reply, or after a reply it refuses.  The
// ring's current and last slots stay, Redo gives back the compartment,
// and the canvas agrees with the model throughout.
TEST(UnchangedByGesture, AnEquationDialogClosedWithoutAChangeKeepsRedo) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const struct {
        const char* replies;
        const char* warnings;
    } cases[] = {{"", ""}, {"{{7 +} 1 0 {} {} {} {}}", "bad_syntax"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.replies);
        const FrontEndRun run = run_visual_front_end(modeller_checks + "set replies {" + k.replies + "}\n" + R"TCL(
            proc ring {} {
                return "[binding "saved_state($::m, current, C)"] of [binding "saved_state($::m, last, C)"]"
            }
            set f [open [file join $models inserted.pl] wb]
            puts $f {roots([node00010]).
node(node00010,submodel,[node00011,node00012,node00013,node00014],[complete=true,fill_colour=ivory,name=sub1],[bounding_box=[300,250,700,450],caption_offset=[0,0],internal_extent=[0,0,400,200]]).
node(node00011,variable,[],[complete=true,name=v1],[caption_offset=[0,0],centre=[50,100]]).
node(node00012,function,[],[complete=false,name=fv1],[]).
node(node00013,variable,[],[complete=true,name=v2],[caption_offset=[0,0],centre=[300,100]]).
node(node00014,function,[],[complete=false,name=fv2,units=1],[]).
arc(arc00011,node00012,node00011,influence,[attached=[],name=i1],[]).
arc(arc00012,node00014,node00013,influence,[attached=[],name=i2],[]).
arc(arc00013,node00011,node00014,influence,[attached=[],name=i3],[]).}
            close $f
            fe::call "ryn_merge($m, '[file join $models inserted.pl]', _, no, _)"
            fe::call "redraw_window('$c')"
            person::tool compartment
            person::click $c 100 100
            person::tool compartment
            person::click $c 100 200
            set with_both [model_text]
            person::undo $c
            puts "undone: ring [ring], [checked undone] [answers]"
            person::mode select
            person::type_equation {*}$replies
            person::double_click $c 350 348
            puts "dialog: [lindex $person::dialogs end], warnings [lsort -unique $person::warnings]"
            puts "closed: ring [ring], pending [pending], [checked closed] [answers]"
            person::redo $c
            puts "redone: ring [ring], the model with both: [expr {[model_text] eq $with_both}], [checked redone] [answers]"
            fe::finish
        )TCL", true);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::string("undone: ring 2 of 3, as drawn exit\n"
                                          "dialog: v1 exit, warnings ") +
                                  k.warnings +
                                  "\n"
                                  "closed: ring 2 of 3, pending [remove(node_refinement(node00011,complete,true)),"
                                  "remove(node_refinement(node00012,complete,false)),"
                                  "add(node_attribute(node00010,c_new,0))], as drawn exit\n"
                                  "redone: ring 3 of 3, the model with both: 1, as drawn exit\n");
    }
}

// A flow drawn from a compartment onto empty canvas while a resize of the
// window waits for the next move end; its release raises once the cloud
// and the flow are in the model (the front end cannot draw the flow's
// caption).  The cloud and the flow go again and the canvas shows the
// compartment alone; the resize stays pending, and the next move takes it
// into its undo step.
TEST(UnchangedByGesture, AReleaseThatRaisesTakesBackItsOwnGestureAndLeavesAResizeWaiting) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_checks + R"TCL(
        proc area {} { return [binding "get_shape($::m, bounding_box, B)"] }
        set interrupt 0
        rename PutText drawn_text
        proc PutText {args} {
            if {$::interrupt} {
                set ::interrupt 0
                error "no room for the caption"
            }
            return [drawn_text {*}$args]
        }
        person::tool compartment
        person::click $c 150 200
        person::send "tk_resize_top_win('$c', 1000, 700)"
        puts "resized: area [area], step [step], [answers]"
        person::tool flow
        person::press $c 150 200
        person::drag 150 200 400 300
        set interrupt 1
        person::release 400 300
        puts "release: [answers]"
        puts "drawn: [lsort -unique [lmap i [$c find all] { lindex [$c gettags $i] 0 }]], [checked withdrawn]"
        puts "after: area [area], step [step], pending [pending]"
        person::tool compartment
        person::click $c 400 100
        puts "next move: step [step], pending [pending] [answers]"
        person::undo $c
        puts "undone: area [area], step [step], [checked undone] [answers]"
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "resized: area [0,0,1000,700], step 2, exit\n"
              "release: tk_unclick(400, 300) answered {no room for the caption} calling tk_unclick(400, 300).\n"
              "drawn: node00001, as drawn\n"
              "after: area [0,0,1000,700], step 2, pending [remove(graphical_info(node00000,bounding_box,"
              "[0,0,800,480])),add(graphical_info(node00000,bounding_box,[0,0,1000,700]))]\n"
              "next move: step 3, pending [] exit\n"
              "undone: area [0,0,800,480], step 2, as drawn exit\n");
}

// What the person reads back after a link is given up while a resize of
// the window waits (area, step and pending), then after the next move,
// which takes the resize into its undo step and the autosave log once
// each, and after Undo, which gives back the old size.  The script before
// it plays the gestures up to the give-up.
const std::string resize_kept_through_a_give_up = R"TCL(
    proc area {} { return [binding "get_shape($::m, bounding_box, B)"] }
    proc resized_at {slot} {
        return [binding "findall(B, saved_state($::m, $slot, add(graphical_info($::m, bounding_box, B))), L)"]
    }
    proc logged {} {
        return [join [regexp -all -inline "add\\(graphical_info\\($::m,bounding_box,\[^\]\]*\\\]\\)\\)" [log_text]]]
    }
    puts "given up: area [area], step [step], pending [pending], [checked {given up}] [answers]"
    person::tool compartment
    person::click $c 150 400
    puts "next move: step [step], the step's resize [resized_at 2], logged [logged], pending [pending] [answers]"
    person::undo $c
    puts "undone: area [area], step [step], [checked undone] [answers]"
    fe::finish
)TCL";

const std::string resize_kept_through_a_give_up_seen =
    "given up: area [0,0,1000,700], step 2, pending [remove(graphical_info(node00000,bounding_box,[0,0,800,480])),"
    "add(graphical_info(node00000,bounding_box,[0,0,1000,700]))], as drawn exit\n"
    "next move: step 3, the step's resize [[0,0,1000,700]], logged add(graphical_info(node00000,bounding_box,"
    "[0,0,1000,700])), pending [] exit\n"
    "undone: area [0,0,800,480], step 2, as drawn exit\n";

// A relation drawn from empty canvas and released over a submodel makes no
// link; the resize made before its press stays.
TEST(UnchangedByGesture, ARelationReleasedOverASubmodelLeavesAResizeWaiting) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_checks + R"TCL(
        person::tool submodel
        person::drag_from $c 380 20 520 90
        person::send "tk_resize_top_win('$c', 1000, 700)"
        person::tool relation
        person::drag_from $c 300 300 450 55
        puts "release: [answers]"
    )TCL" + resize_kept_through_a_give_up, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "release: tk_unclick(450, 55) answered fail\n" + resize_kept_through_a_give_up_seen);
}

// An influence pressed and released on a variable's circle waits for its
// target; the window is resized meanwhile, and a mode chosen gives the
// influence up.
TEST(UnchangedByGesture, ATwoClickLinkGivenUpByAModeChoiceLeavesAResizeMadeWhileItWaited) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const FrontEndRun run = run_visual_front_end(modeller_checks + R"TCL(
        person::tool variable
        person::click $c 690 76
        person::tool influence
        person::click $c 690 72
        puts "waiting: phase [binding {get_phase(P)}] [answers]"
        person::send "tk_resize_top_win('$c', 1000, 700)"
        person::mode select
    )TCL" + resize_kept_through_a_give_up, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "waiting: phase targetting exit\n" + resize_kept_through_a_give_up_seen);
}

// Where the start of a link ($start, made by its press) stands: in the
// model, on the canvas, in an undo step, in the autosave log; `logged
// PATTERN` counts the matches in the log.  `flow_text` is a model text
// file with a flow that has no function node yet, which an influence
// pressed on it gives it.
const std::string link_start_checks = R"TCL(
    proc logged {pattern} { return [llength [regexp -all -inline -- $pattern [log_text]]] }
    proc start {} {
        set s $::start
        return "$s in the model [binding "findall(K, find_type($s, K), L)"],\
            drawn [llength [$::c find withtag $s]],\
            in a step [binding "findall(x, saved_state($::m, _, add(is_node($s))), L)"],\
            logged [logged "\\m$s\\M"]"
    }
    proc flow_text {} {
        set file [file join $::models flow.pl]
        set f [open $file wb]
        puts $f {roots([node00011,node00013]).
node(node00011,compartment,[],[complete=true,name=c1],[caption_offset=[0,0],centre=[150,150]]).
node(node00013,cloud,[],[complete=true,name=k1],[centre=[450,150]]).
arc(arc00012,node00011,node00013,flow,[attached=[],complete=true,name=f1],[caption_offset=[0,0],curve=[550,1000]]).}
        close $f
        return $file
    }
)TCL";

// A link whose press made its start (a cloud on empty canvas, or the
// function node an influence press gives a flow) waits for its second
// press; the canvas is scrolled meanwhile, and the link is then given up
// by what comes next, which first makes the scroll a step of its own.  The
// start goes from the model and the canvas, and no undo step or record of
// the autosave log ever held it; the scroll is recorded once.  The canvas
// is read back against the model where the model is one a person draws: a
// flow that a text brings without its function node is drawn without a
// caption, which the read-back counts against it.
TEST(UnchangedByGesture, ALinkGivenUpAfterAScrollLeavesNoStartInAnyStep) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const struct {
        const char* name;
        const char* start;    // the press that makes the start; the link then waits
        const char* give_up;  // what gives it up after the scroll
        const char* start_id;
        const char* links;    // the flows' function nodes after the give-up
        const char* items;    // the canvas items of the start while the link waits
        const char* drawn;    // the canvas read back against the model
    } cases[] = {
        {"a flow given up by a menu command", "person::tool flow; person::click $c 600 300",
         "person::menu $c edit selall", "node00003", "", "3", "as drawn"},
        {"a flow given up by a press on a variable", "person::tool flow; person::click $c 600 300",
         "person::click $c 300 300", "node00003", "", "3", "as drawn"},
        {"a squirt given up by a press on a variable", "person::tool squirt; person::click $c 600 300",
         "person::click $c 300 300", "node00003", "", "3", "as drawn"},
        {"a flow given up in a new top-level window", "person::tool flow; person::click $c 600 300",
         "person::menu $c file new_toplevel; lassign $person::desktop m2 c2; person::click $c2 200 200",
         "node00003", "", "3", "as drawn"},
        {"an influence from a flow given up by a menu command",
         "fe::call \"ryn_merge($m, '[flow_text]', _, no, _)\"; fe::call \"finish_move($m, 1)\"; "
         "fe::call \"redraw_window('$c')\"; person::tool influence; person::click $c 300 153",
         "person::menu $c edit selall", "node00004", "{flow,[attached=[]}", "0", "not read back"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const FrontEndRun run =
            run_visual_front_end(modeller_checks + link_start_checks + "set read_back {" + k.drawn + "}\n" + R"TCL(
            proc area_steps {} {
                return [binding "findall(B, saved_state($::m, _, add(graphical_info($::m, internal_extent, B))), L)"]
            }
            proc links {} { return [regexp -all -inline {flow,\[attached=\[[^]]*\]} [model_text]] }
            proc read_back {} { return [expr {$::read_back eq "as drawn" ? [checked {given up}] : $::read_back}] }
            person::tool variable
            person::click $c 300 300
            )TCL" + std::string(k.start) + R"TCL(
            set start [binding {get_line_start_obj(S)}]
            puts "waiting: phase [binding {get_phase(P)}], start [start] [answers]"
            person::send "tk_visible('$c', -50, -40, 1200, 900)"
            )TCL" + k.give_up + R"TCL(
            puts "given up: start [start], links [links], scroll steps [area_steps], logged [logged internal_extent],\
                [read_back] [answers]"
            person::tool compartment
            person::click $c 150 400
            puts "next move: start [start], scroll steps [area_steps], logged [logged internal_extent],\
                pending [pending] [answers]"
            fe::finish
        )TCL", true);
        const std::string start = std::string("start ") + k.start_id + " in the model ";
        const std::string gone = start + "[], drawn 0, in a step [], logged 0";
        const std::string scroll = "scroll steps [[-50,-40,1200,900]], logged 2";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "waiting: phase targetting, " + start + "[" +
                                  (k.links[0] ? "function" : "cloud") + "], drawn " + k.items + ", in a step [], logged 0 exit\n" +
                                  "given up: " + gone + ", links " + k.links + ", " + scroll + ", " + k.drawn +
                                  " exit\n" + "next move: " + gone + ", " + scroll + ", pending [] exit\n");
    }
}


// What the person reads back of a change of the window that waited for the
// next move end ($shape of the model, set to $changed): its value, how
// many undo steps and autosave records hold it, and how many steps the
// model's ring moved on since $base.  `to_record` is what is pending but
// the completeness marks, which the engine works out again when they are
// wanted.
const std::string waiting_change_checks = R"TCL(
    proc value {} { return [binding "get_shape($::m, $::shape, V)"] }
    proc held {} {
        set steps [binding "findall(S, saved_state($::m, S, add(graphical_info($::m, $::shape, $::changed))), L)"]
        return "in [llength [person::list_of $steps]] steps,\
            logged [logged "***=add(graphical_info($::m,$::shape,$::changed))"]"
    }
    proc moved {} { return [expr {([step] - $::base + 32) % 32}] }
    proc to_record {} {
        set marks {,?(?:add|remove)\((?:node_refinement|arc_info)\([^,]*,complete,[a-z]*\)\)}
        return [string map {[, [} [regsub -all $marks [pending] {}]]
    }
    proc read_back {what} { return [expr {$::read_back eq "as drawn" ? [checked $what] : $::read_back}] }
)TCL";

// A change of the window that waits for the next move end, or none.
struct WaitingChange {
    const char* goal;     // Tcl that makes it
    const char* shape;    // of the model
    const char* changed;  // its value once changed
    const char* pending;  // its entries in the change log
    bool own_step;        // the next press makes it a step of its own
};

const WaitingChange resize = {"person::send \"tk_resize_top_win('$c', 1000, 700)\"", "bounding_box", "[0,0,1000,700]",
                              "remove(graphical_info(node00000,bounding_box,[0,0,800,480])),"
                              "add(graphical_info(node00000,bounding_box,[0,0,1000,700]))",
                              false};
const WaitingChange scroll = {"person::send \"tk_visible('$c', -50, -40, 1200, 900)\"", "internal_extent",
                              "[-50,-40,1200,900]",
                              "remove(graphical_info(node00000,internal_extent,[0,0,800,480])),"
                              "add(graphical_info(node00000,internal_extent,[-50,-40,1200,900]))",
                              true};
const WaitingChange nothing = {"", "bounding_box", "[0,0,1000,700]", "", false};

// What the person reads back, after the gestures that give a link up while
// a change waits, of its start and of the change; then after the next
// move, which records the change once, and after Undo, which takes that
// move back (a change that is a step of its own stays).  The script ends.
std::string given_up_with_a_change_waiting(const WaitingChange& w, const std::string& before,
                                           const std::string& give_up) {
    return "set shape " + std::string(w.shape) + "\nset changed {" + w.changed + "}\n" + before + "\nset base [step]\n" +
           w.goal + "\n" + give_up + R"TCL(
        puts "given up: [answers], phase [binding {get_phase(P)}], start [start], $shape [value], steps [moved],\
            to record [to_record], [read_back {given up}]"
        person::tool compartment
        person::click $c 150 400
        puts "next move: start [start], steps [moved], [held], pending [pending] [answers]"
        person::undo $c
        puts "undone: $shape [value], steps [moved], [read_back undone] [answers]"
        fe::finish
    )TCL";
}

// What it reads back when all went well.
std::string given_up_with_a_change_waiting_seen(const WaitingChange& w, const std::string& gone,
                                                const std::string& drawn) {
    const bool waits = w.goal[0] != '\0';
    const std::string unchanged = "[0,0,800,480]";
    return "given up: exit, phase peruse, " + gone + ", " + w.shape + " " + (waits ? w.changed : unchanged) +
           ", steps 0, to record [" + w.pending + "], " + drawn + "\nnext move: " + gone + ", steps " +
           (w.own_step ? "2" : "1") + ", in " + (waits ? "1" : "0") + " steps, logged " + (waits ? "1" : "0") +
           ", pending [] exit\nundone: " + w.shape + " " + (w.own_step ? w.changed : unchanged) + ", steps " +
           (w.own_step ? "1" : "0") + ", " + drawn + " exit\n";
}

// The scene of a flow with no function node yet (flow_text) put into the
// first model as one step and drawn.
const char* const merged_flow = "fe::call \"ryn_merge($m, '[flow_text]', _, no, _)\"; "
                                "fe::call \"finish_move($m, 1)\"; fe::call \"redraw_window('$c')\"";

// A link whose press made its start waits for its second press while a
// change of the window waits for the next move end (a resize, a scroll, or
// none); then Undo, in the link's window or in another top-level model's,
// or Redo in the other model's, cancels the link.  The start goes from the
// model and the canvas, and no undo step or autosave record ever holds it;
// the link's model steps no move and keeps the change pending, the next
// move records it once, and Undo then takes that move back.  The other
// model steps as Undo or Redo would step it without the link: an Undo that
// cancels a link started at a cloud steps nothing more.
TEST(UnchangedByGesture, UndoOrRedoCancellingALinkTakesItsStartAndLeavesWhatWaited) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const char* const flow = "person::tool flow; person::click $c 600 300";
    // A second top-level model with a variable, its addition undone where
    // Redo is to find something to redo.
    const std::string other = "person::menu $c file new_toplevel; lassign $person::desktop m2 c2; "
                              "person::tool variable; person::click $c2 200 200";
    const std::string other_undone = other + "; person::undo $c2";
    const struct {
        const char* name;
        std::string other;  // Tcl: another top-level model, before the link
        const char* start;  // the press that makes the start; the link then waits
        WaitingChange waiting;
        const char* cancel;  // the Undo or Redo
        const char* start_id;
        const char* kind;     // of the start
        const char* items;    // its canvas items while the link waits
        const char* stepped;  // the other model's slot after the cancel
        const char* drawn;
    } cases[] = {
        {"a flow, the window resized, Undo", "", flow, resize, "person::undo $c", "node00003", "cloud", "3", "",
         "as drawn"},
        {"a flow, the canvas scrolled, Undo", "", flow, scroll, "person::undo $c", "node00003", "cloud", "3", "",
         "as drawn"},
        {"a squirt, the window resized, Undo", "", "person::tool squirt; person::click $c 600 300", resize,
         "person::undo $c", "node00003", "cloud", "3", "", "as drawn"},
        {"a flow, nothing waiting, Undo", "", flow, nothing, "person::undo $c", "node00003", "cloud", "3", "",
         "as drawn"},
        {"a flow, the window resized, Undo in another model's window", other, flow, resize, "person::undo $c2",
         "node00006", "cloud", "3", "2", "as drawn"},
        {"a flow, the window resized, Redo in another model's window", other_undone, flow, resize,
         "person::redo $c2", "node00006", "cloud", "3", "2", "as drawn"},
        {"an influence from a flow, the window resized, Undo in another model's window",
         other + "; " + merged_flow, "person::tool influence; person::click $c 300 153", resize, "person::undo $c2",
         "node00007", "function", "0", "1", "not read back"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const FrontEndRun run = run_visual_front_end(
            modeller_checks + link_start_checks + waiting_change_checks + "set read_back {" + k.drawn + "}\n" +
            R"TCL(
            person::tool variable
            person::click $c 300 300
            )TCL" + given_up_with_a_change_waiting(k.waiting, k.other + "\n" + k.start + R"TCL(
                set start [binding {get_line_start_obj(S)}]
                puts "waiting: phase [binding {get_phase(P)}], start [start] [answers]"
            )TCL", k.cancel + std::string(R"TCL(
                if {[info exists m2]} { puts "the other model at [binding "saved_state($m2, current, C)"]" }
            )TCL")));
        const std::string start = std::string("start ") + k.start_id + " in the model ";
        const std::string gone = start + "[], drawn 0, in a step [], logged 0";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "waiting: phase targetting, " + start + "[" + k.kind + "], drawn " + k.items +
                                  ", in a step [], logged 0 exit\n" +
                                  (k.stepped[0] ? std::string("the other model at ") + k.stepped + "\n" : "") +
                                  given_up_with_a_change_waiting_seen(k.waiting, gone, k.drawn));
    }
}

// A link whose finish its release refuses: a flow or squirt ended on a
// submodel that a variable fills, where its end cloud finds no room (the
// warning overlap(add, cloud)), at its second press or dragged there, or
// a link released over an object that cannot end it: a flow on a
// variable, an influence from a flow (whose press gave the flow its
// function node) on a cloud.  The window was resized before the link's
// press.  The link is given up with its start, which no undo step or
// autosave record ever holds, and the release ends no move: the resize
// stays pending, the next move records it once, and Undo takes that move
// back.
TEST(UnchangedByGesture, ALinkWhoseFinishIsRefusedTakesItsStartAndLeavesAResizeWaiting) {
    if (!visual_front_end_available()) GTEST_SKIP() << "xvfb-run or wish is not installed";
    const struct {
        const char* name;
        const char* scene;   // added to the submodel and the variable
        const char* start;   // the press that makes the start
        const char* finish;  // the gestures up to the refused release
        const char* start_id;
        const char* kind;      // of the start
        const char* items;     // its canvas items
        const char* warnings;  // shown by the release
        const char* drawn;
    } cases[] = {
        {"a flow's second press on the full submodel", "", "person::tool flow; person::click $c 600 300",
         "person::click $c 450 55", "node00006", "cloud", "3", "overlap", "as drawn"},
        {"a flow dragged onto the full submodel", "", "person::tool flow; person::press $c 600 300",
         "person::drag 600 300 450 55; person::release 450 55", "node00006", "cloud", "3", "overlap", "as drawn"},
        {"a squirt's second press on the full submodel", "", "person::tool squirt; person::click $c 600 300",
         "person::click $c 450 55", "node00006", "cloud", "3", "overlap", "as drawn"},
        {"a flow dragged onto a variable", "", "person::tool flow; person::press $c 600 300",
         "person::drag 600 300 300 300; person::release 300 300", "node00006", "cloud", "3", "", "as drawn"},
        {"an influence from a flow dragged onto a cloud", merged_flow,
         "person::tool influence; person::press $c 300 153", "person::drag 300 153 450 150; person::release 450 150",
         "node00007", "function", "0", "", "not read back"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const FrontEndRun run = run_visual_front_end(
            modeller_checks + link_start_checks + waiting_change_checks + "set read_back {" + k.drawn + "}\n" +
            R"TCL(
            person::tool variable
            person::click $c 450 55
            person::tool submodel
            person::drag_from $c 380 20 520 90
            person::tool variable
            person::click $c 300 300
            )TCL" + k.scene + "\n" + given_up_with_a_change_waiting(resize, "", k.start + std::string(R"TCL(
                set start [binding {get_line_start_obj(S)}]
                puts "pressed: start [start] [answers]"
            )TCL") + k.finish + R"TCL(
                puts "warnings [lsort -unique $person::warnings]"
            )TCL"));
        const std::string start = std::string("start ") + k.start_id + " in the model ";
        const std::string gone = start + "[], drawn 0, in a step [], logged 0";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "pressed: " + start + "[" + k.kind + "], drawn " + k.items +
                                  ", in a step [], logged 0 exit\nwarnings " + k.warnings + "\n" +
                                  given_up_with_a_change_waiting_seen(resize, gone, k.drawn));
    }
}

}  // namespace
}  // namespace eng::testing
