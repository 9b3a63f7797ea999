// The canvas, window and dialog commands end to end: the exact command
// lines the front end receives, the values its commands see, and the
// replies its lists give back.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Starts the probe, records probe_bindings in fe::bindings, and defines
// `sent PATTERN`, the command lines of the transcript that match it.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc sent {pattern} {
        set lines {}
        foreach line $fe::transcript {
            if {[string match "> send_tcl_cmd $pattern" $line]} { lappend lines [string range $line 15 end] }
        }
        return $lines
    }
    fe::start $ENGINE
)TCL";

// The prelude has already started the engine when body runs, so stubs made in body come after the
// start. The line break before fe::finish keeps it apart from the last line of body. In the
// prelude, sent cuts 15 characters from each line: 2 for "> " and 13 for "send_tcl_cmd ".
FrontEndRun run(const std::string& body) { return run_front_end(prelude + body + "\nfe::finish\n", true); }

TEST(CanvasCommandsEndToEnd, ShapesAndLinesSendTheirExactLines) {
    const auto result = run(R"TCL(
        foreach name {PutRectangle PutFatArrow PutCrossedCirc} { fe::stub $name "" }
        puts [fe::call {compartment(w, [10.0,20.0,60.0,50.0], 1, 100.0, '{}', normal, [node00003])}]
        puts [fe::call {compartment(w, [10,20,60,50], 1, 100.0, '{}', normal, [node00003])}]
        puts [fe::call {flow(w, [[30,40],[10,20]], 2, 100.0, normal, [arc00001])}]
        puts [fe::call {event(w, [1,2,3,4], 3, 100.0, '{}', normal, [arc00001, bowtie])}]
        puts [fe::call {compartment(w, [1,2,3], 1, 100.0, '{}', normal, [node00003])}]
        puts [join [sent Put*] \n]
    )TCL");
    // Spacing is part of what is checked: a float is written with an extra blank before it, an
    // integer is not. The points of the flow go out in reverse, so [[30,40],[10,20]] becomes {10
    // 20 30 40}, and the event's 3 goes out as 103. The box with three coordinates makes its goal
    // fail, and no fifth line is sent.
    EXPECT_EQ(result.output,
              "exit\nexit\nexit\nexit\nfail\n"
              "PutRectangle w  10.0  20.0  60.0  50.0 1  100.0 {} normal {node00003}\n"
              "PutRectangle w 10 20 60 50 1  100.0 {} normal {node00003}\n"
              "PutFatArrow w {10 20 30 40} 2  100.0 normal {arc00001}\n"
              "PutCrossedCirc w 1 2 3 4 103  100.0 {} normal {arc00001 bowtie}\n");
}

TEST(CanvasCommandsEndToEnd, CaptionsTitlesAndModelValuesArriveAsOneWordEach) {
    // Whatever a caption, title, colour or image name holds, the front
    // end's command gets it as one argument with that exact value (a list
    // word, such as the libraries, as a list with those elements).
    const auto result = run(R"TCL(
        foreach name {PutText ChangeObjectTitle PutRoundedRect MainWindowDraw Disaggregate} { fe::stub $name "" }
        fe::call {text(w, [5,6], compartment, [n1,fillable], 100.0, [0], normal, 'a b')}
        fe::call "change_text_to(w, n1, '\$x \[exit 3\] \{')"
        fe::call "submodel(w, \[0,0,9,9\], 1, 100.0, 'dark blue', 'my \[pic\].gif', '', 0, 0, 'x\}', 0, normal, n2)"
        fe::call "tk_add_window('.m1', n0, 'Title \{', \[0,0,1,1\], W, \[white, '\}\{'\], 1, \[0,32\], 1)"
        set values "\['a b', '\[x\]', '', '\$y', i, 1.5, \[\], 2, d, c, \[\], p, q, \['l\}'\], u, 0, 1\]"
        fe::call "tk_do_disag_dialog(w, 'Sub \{', $values, A)"
        foreach call [lrange $fe::calls 1 end] {
            puts "[lindex $call 0]: [llength $call] words"
            foreach word [lrange $call 1 end] { puts "  <$word>" }
        }
    )TCL");
    // Word counts include the command name, so PutText with 9 words has 8 arguments. The loop
    // starts at the second recorded call because one is made before the body's own five. Boxes are
    // spread over four words, while the text position stays one word, <5 6>. The brackets, dollar
    // signs and braces must arrive unevaluated: an [exit 3] run as Tcl would end the front end.
    EXPECT_EQ(result.output,
              "PutText: 9 words\n  <w>\n  <5 6>\n  <compartment>\n  <n1 fillable>\n  <100.0>\n  <{0}>\n"
              "  <normal>\n  <a b>\n"
              "ChangeObjectTitle: 4 words\n  <w>\n  <n1>\n  <$x [exit 3] {>\n"
              "PutRoundedRect: 17 words\n  <w>\n  <0>\n  <0>\n  <9>\n  <9>\n  <1>\n  <100.0>\n  <dark blue>\n"
              "  <my [pic].gif>\n  <>\n  <0>\n  <0>\n  <x}>\n  <0>\n  <normal>\n  <n2>\n"
              "MainWindowDraw: 13 words\n  <n0>\n  <.m1>\n  <Title {>\n  <0>\n  <0>\n  <1>\n  <1>\n"
              "  <{white} \\}\\{>\n  <1>\n  <1>\n  <0>\n  <32>\n"
              "Disaggregate: 20 words\n  <w>\n  <Sub {>\n  <a b>\n  <[x]>\n  <>\n  <$y>\n  <i>\n  <1.5>\n"
              "  <>\n  <2>\n  <d>\n  <c>\n  <>\n  <p>\n  <q>\n  <l\\}>\n  <u>\n  <0>\n  <1>\n");
}

// The stub raises an error when the source is absent or the target is taken, so a wrong order
// cannot pass unnoticed. For a-b and b-c, b must move to c first to free the name for a. Swapping
// a and b has no such order: one item must pass through a third name for a moment, so for that
// case only the final items are compared.
TEST(CanvasCommandsEndToEnd, RenamesReachTheCanvasInAnOrderThatNeverTakesANameTwice) {
    // The front end's canvas: item names, renamed one at a time.
    const auto result = run(R"TCL(
        proc TransCnvNames {window from to} {
            if {![dict exists $::items $from]} { error "no item $from" }
            if {[dict exists $::items $to]} { error "$to taken" }
            dict set ::items $to [dict get $::items $from]
            dict unset ::items $from
            return ""
        }
        set ::items {a A b B}
        puts [fe::call {translate_canvas_pl_names(w, [a-b, b-c])}]
        puts [join [sent TransCnvNames*] \n]
        puts [lsort -stride 2 $::items]
        set ::items {a A b B}
        puts [fe::call {translate_canvas_pl_names(w, [a-b, b-a])}]
        puts [lsort -stride 2 $::items]
    )TCL");
    // The lines are printed before the swap is asked for, so they show the first call's renames
    // only. The items are sorted by name in pairs, which makes the result independent of
    // dictionary order.
    EXPECT_EQ(result.output,
              "exit\n"
              "TransCnvNames w b c\nTransCnvNames w a b\n"
              "b A c B\n"
              "exit\n"
              "a B b A\n");
}

// Stubs are replaced step by step, and each goal is asked right after its reply is set. Where a
// goal succeeds, the bindings are printed as name and value in turn; they are left out where it
// should fail, since they would still be those of an earlier goal.
TEST(CanvasCommandsEndToEnd, ReadingRelationsTakeTheFrontEndsReplies) {
    const auto result = run(R"TCL(
        proc GetEdit {w} { return $::edit }
        set ::edit 0
        puts [fe::call {current_edit(w, E)}]
        set ::edit node00004
        puts "[fe::call {current_edit(w, E)}] $fe::bindings"
        fe::stub FindObj ""
        puts [fe::call {get_component_from_gui(w, 10, 20, E)}]
        fe::stub FindAllObjs {node00001 {odd name}}
        puts "[fe::call {tk_get_group_from_gui(w, [0,0,100,100], L)}] $fe::bindings"
        fe::stub GetText 12
        puts "[fe::call {get_text(w, n, T)}] $fe::bindings"
        fe::stub interact_equation {ok {x y} z}
        puts "[fe::call {interact_equation(R)}] $fe::bindings"
        fe::stub RelationCheck {yes 2}
        puts "[fe::call {tk_do_relation_dialog(w, c, influence, [k], [v], '', F, R, S)}] $fe::bindings"
        fe::stub TextCheckAndSet {}
        puts [fe::call {tk_do_text_item_dialog(w, c, [0,0], F, R)}]
        puts "[fe::call {date_is(D)}] [regexp {^'\w{3} \w{3} \d\d \d\d:\d\d:\d\d GMT \d{4}'$} [lindex $fe::bindings 1]]"
    )TCL");
    // An edit of 0, an empty FindObj and an empty TextCheckAndSet reply all count as failure. List
    // replies arrive as character codes: 111,107 is ok, and the 32 in 120,32,121 is the blank that
    // keeps x y one element. GetText gives the quoted atom '12', not a number. The date changes
    // from run to run, so only its shape is matched, and 1 means it fits.
    EXPECT_EQ(result.output,
              "fail\n"
              "exit E node00004\n"
              "fail\n"
              "exit L {[[110,111,100,101,48,48,48,48,49],[111,100,100,32,110,97,109,101]]}\n"
              "exit T '12'\n"
              "exit R {[[111,107],[120,32,121],[122]]}\n"
              "exit F {[121,101,115]} R {[]} S {[50]}\n"
              "fail\n"
              "exit 1\n");
}

TEST(CanvasCommandsEndToEnd, EquationDialogInputsAndSubmodelAnswer) {
    const auto result = run(R"TCL(
        foreach name {fill_inputs} { fe::stub $name "" }
        fe::call {fill_inputs([input_link(arc00001, role_texts(from, to), x, s, array(list(m),3))])}
        fe::call {fill_inputs([])}
        puts [join [sent fill_inputs*] \n]
        fe::stub Disaggregate {{1 2} {{a b} c}}
        puts "[fe::call {tk_do_disag_dialog(w, s, [a,b,c,d,e,1,[],2,f,g,[],h,i,[]], A)}] $fe::bindings"
        fe::stub Disaggregate {only}
        puts "[fe::call {tk_do_disag_dialog(w, s, [a,b,c,d,e,1,[],2,f,g,[],h,i,[]], A)}] $fe::bindings"
    )TCL");
    // array(list(m),3) is split into its unit m and its dimensions 3,var; the arc name and the s
    // are not sent. The two-part Disaggregate reply becomes two lists: 1 and 2 as codes 49 and 50,
    // then a list of lists in which the bare c becomes a list of one. A reply of the single word
    // only still succeeds, with an empty answer.
    EXPECT_EQ(result.output,
              "fill_inputs {{{from to} {x} {m} {3,var}}}\n"
              "fill_inputs {}\n"
              "exit A {[[[49],[50]],[[[97],[98]],[[99]]]]}\n"
              "exit A {[]}\n");
}

TEST(CanvasCommandsEndToEnd, FrontEndErrorIsTheGoalsException) {
    const auto result = run(R"TCL(
        fe::stub PutRectangle -error {bad window}
        puts [fe::call {compartment(w, [1,2,3,4], 1, 1.0, '{}', normal, [n])}]
    )TCL");
    // An error in the front end's command must not look like a goal that merely failed. Its
    // message, braced because it holds a blank, comes back together with the goal as it was
    // written.
    EXPECT_EQ(result.output, "{bad window} calling compartment(w, [1,2,3,4], 1, 1.0, '{}', normal, [n]).\n");
}

// This test calls run_front_end directly, because the prelude used by run would start the engine
// in its own way. The stubs are therefore defined before fe::start here.
TEST(CanvasCommandsEndToEnd, ModuleDeclarationsAndDisplayUpdatesAnswerTheFrontEndsGoals) {
    // The engine itself, not the probe, answers these.
    const auto result = run_front_end(R"TCL(
        foreach name {UpdateDisplay ClearGraph UpdateTimes} { fe::stub $name "" }
        fe::start $ENGINE
        foreach goal {
            {sys_module(compile, [compile/4])} {sys_module(tcltk, E)} {sys_module(gmain, E)}
            {sys_module(gstr_db, E)} {sys_use_module([library(lists), sp_only])}
            {sys_meta_predicate(foreach(+, +, :))} {sys_meta_predicate(all(X, Y, Z))}
            {update_tk_variable(a, 1, 2.5)} {tk_clear_graph(g)} {tk_update_sim_display(0, 10, 1)}
        } { puts "$goal => [fe::call $goal]" }
        puts $fe::calls
        fe::finish
    )TCL");
    // An unbound export list is accepted for tcltk but not for gmain or gstr_db, and a
    // meta-predicate declaration fails when its arguments are variables instead of modes. The last
    // line lists the recorded calls in order: one from the start, then one for each of the three
    // display goals, with 1 and 2.5 passed on unchanged.
    EXPECT_EQ(result.output,
              "sys_module(compile, [compile/4]) => exit\n"
              "sys_module(tcltk, E) => exit\n"
              "sys_module(gmain, E) => fail\n"
              "sys_module(gstr_db, E) => fail\n"
              "sys_use_module([library(lists), sp_only]) => exit\n"
              "sys_meta_predicate(foreach(+, +, :)) => exit\n"
              "sys_meta_predicate(all(X, Y, Z)) => fail\n"
              "update_tk_variable(a, 1, 2.5) => exit\n"
              "tk_clear_graph(g) => exit\n"
              "tk_update_sim_display(0, 10, 1) => exit\n"
              "{ControlDraw {engine 1.0}} {UpdateDisplay a 1 2.5} {ClearGraph g} {UpdateTimes 0 10 1}\n");
}

}  // namespace
}  // namespace eng::testing
