// The build driver end to end: compile/4 through the probe, driven by the
// test front end, over models built through the vocabulary goals.  The
// front end's build commands answer from each test's script; its file
// commands run for real in the test front end's temporary folder, which
// the transcripts show as T.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `answers Name R1 R2 ...` makes the front-end command Name answer R1,
// then R2, and so on, the last answer repeating.  `build Lang Mode` runs
// compile/4 on the model Top (node00001) under T and prints its answer
// and then every command it sent, progress percentages left out.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { if {$args ne {}} { puts "bindings: $args" }; return "" }
    fe::stub FillProgressBox ""
    proc GetSystemName {path} { return "\"$path\"." }
    proc answers {name args} {
        set ::queue($name) $args
        proc ::$name {args} [list next_answer $name]
    }
    proc next_answer {name} {
        set reply [lindex $::queue($name) 0]
        if {[llength $::queue($name)] > 1} { set ::queue($name) [lrange $::queue($name) 1 end] }
        return $reply
    }
    proc commands {} {
        set out {}
        foreach line $fe::transcript {
            if {![string match "> send_tcl_cmd *" $line]} continue
            set c [string range $line 15 end]
            if {[regexp {^(probe_bindings|AttackGlobalVariable|llength|lindex)} $c]} continue
            regsub {^(FillProgressBox \S+ \{\})\s+\S+$} $c {\1} c
            lappend out "  [string map [list $fe::tmpdir T] $c]"
        }
        set fe::transcript {}
        return [join $out \n]
    }
    proc build {lang mode} {
        set fe::transcript {}
        puts [fe::call "compile($lang, node00001, '$fe::tmpdir', $mode)"]
        puts [commands]
    }
    proc program_text {} {
        set f [open $fe::tmpdir/Top/model.cpp]
        set text [read $f]
        close $f
        return $text
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, a))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 3))}
    } drained
)TCL";

// The variable b of Top (node00004, its function node00005) computed from
// a, and a's function node (node00003) reading b, through role links.
const std::string b_from_a = R"TCL(
    fe::build {
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, of(name, b))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
        {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
        {has_new_class_refinement(node00005, of(value, 2 * a))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, a, 1)]))}
    } drained
)TCL";

// Joins the prelude, the test's own Tcl and fe::finish into one script, in that order. The script
// can therefore use or replace what the prelude defines, and it starts with Top, a and a's
// function node already built. A fragment such as b_from_a has to be put in front of Tcl that
// refers to its nodes.
std::string run(const std::string& script) {
    const auto result = run_front_end(prelude + script + "\nfe::finish\n", true);
    // Unbound variables print as an underscore and a number that may differ from run to run, so
    // the digits are dropped: "P _123 Ps" becomes "P _ Ps". The replacement covers the whole
    // output, program text and folder names included, so expected strings must carry a bare
    // underscore wherever digits would follow one.
    return std::regex_replace(result.output, std::regex("_[0-9]+"), "_");
}

// Follows the longest way through a C build: check, folder, freshness, stored library, kept
// source, then a rewrite, compile and load. Both reuse questions are answered 0, which is what
// leads to the rewrite. The 5 from compile_c can be traced twice, as the program number given to
// load_dll and as the c_new value stored on node00001.
TEST(BuildFrontEnd, AFirstRunAsksBothReuseQuestionsThenWritesCompilesStoresAndLoads) {
    // All replies are set before the build because the front end asks for them while compile/4 is
    // running. The three calls afterwards look at what the build left behind: the stored number,
    // the absence of an update still to fetch, and the program file on disk.
    const std::string out = run(R"TCL(
        answers CheckFnsFresh 0
        answers ReuseShareLib 0
        answers ReuseSourceCode 0
        answers compile_c 5
        answers load_dll 1
        build c prepare_exec
        puts [fe::call "has_model_refinement(node00001, of(c_new, N))"]
        puts "after the move: [fe::call {fetch_update(E)}]"
        puts [program_text]
    )TCL");
    // Marks where the transcript ends and the generated program goes on. It is the first line of
    // model.cpp, so the exact comparison stops just after it and the long program text stays out.
    const std::string first_line = "#include <support1.cpp>\n";
    // The commands are compared in full and in order, so an added, lost or moved step fails here.
    // If the include line is missing, find gives npos, and adding the line's 24 characters wraps
    // round to 23. The comparison then sees a 23-character prefix and fails instead of throwing.
    EXPECT_EQ(out.substr(0, out.find(first_line) + first_line.size()),
              "exit\n"
              "  FillProgressBox pl_check {}\n"
              "  file mkdir {T/Top}\n"
              "  CheckFnsFresh c {T/Top} 1 {}\n"
              "  ReuseShareLib {T/Top} c 1\n"
              "  ReuseSourceCode {T/Top} 1\n"
              "  file delete -force {T/Top/model.tcl}\n"
              "  file delete -force {T/Top/model.cpp}\n"
              "  FillProgressBox pl_inst {}\n"
              "  GetSystemName {T/Top/model.cpp}\n"
              "  FillProgressBox pl_name {}\n"
              "  FillProgressBox pl_expr {}\n"
              "  FillProgressBox pl_xref {}\n"
              "  FillProgressBox pl_sort {}\n"
              "  FillProgressBox pl_loop {}\n"
              "  clock seconds\n"
              "  glob -nocomplain {../Functions/*.cpp}\n"
              "  FillProgressBox pl_const {}\n"
              "  FillProgressBox pl_struct {}\n"
              "  FillProgressBox pl_order {}\n"
              "  FillProgressBox pl_code {}\n"
              "  FillProgressBox pl_meta {}\n"
              "  FillProgressBox pl_comp {}\n"
              "  compile_c {T/Top} {} 1\n"
              "  load_dll node00001 c {T/Top} 5 node00001 {}\n"
              "bindings: N 5\n"
              "exit\n"
              "after the move: fail\n"
              "#include <support1.cpp>\n");
    // The program file is the whole program: a's value in the first phase of
    // the evaluation procedure.
    EXPECT_NE(out.find("    if (-2>=phase) {\n"
                       "        Toptype* Toppointer;\n"
                       "        Toppointer = &(this->Top);\n"
                       "        Toppointer->a = 3;\n"),
              std::string::npos);
    // The second include is looked for by itself, without fixing its place, so the text between
    // the two includes may change without touching this check.
    EXPECT_NE(out.find("#include <support2.cpp>\n"), std::string::npos);
}

// Each case: the replies and any change to the model, the build, and the
// build commands it sent (progress keys and file names left out).
struct ReuseCase {
    // Given to SCOPED_TRACE, so a failure inside the shared loop says which case it belongs to.
    const char* name;
    // Tcl run after the prelude and the narrowed commands procedure. The answers, and any edit
    // through fe::build, must stand before the build command, since the build uses them as it
    // goes.
    const char* script;
    // The whole output of the run: the answer of compile/4, then the watched commands. As it is
    // compared for equality, a question that should have been skipped fails the case just as a
    // missing one does.
    const char* expected;
};

// Replaces the prelude's commands procedure, since a second Tcl proc of the same name takes over
// from the first. It must therefore come after the prelude and before the first build. It lists
// just the commands that show a decision or an outcome, so file mkdir, progress and clock lines
// drop out. Like the first version it empties the transcript, so a second build in the same script
// starts with a clean list.
const std::string only_build_commands = R"TCL(
    proc commands {} {
        set out {}
        foreach line $fe::transcript {
            if {![regexp {^> send_tcl_cmd (CheckFnsFresh|ReuseShareLib|ReuseSourceCode|file delete|compile_c|load_dll|Query)} $line]} continue
            lappend out "  [string map [list $fe::tmpdir T] [string range $line 15 end]]"
        }
        set fe::transcript {}
        return [join $out \n]
    }
)TCL";

// The replies steer the build through a fixed chain. A freshness status of 0 leads to the stored
// library, a refused or unloadable library leads to the kept source, and a refused source leads to
// a rewrite. Status 2 goes straight to the source question, and status 3 or an empty reply ends
// the build. A C program numbered 0 skips both questions, while a tcl program, also numbered 0, is
// still asked about its stored program.
TEST(BuildFrontEnd, TheProgramIsReusedKeptOrRewrittenAsTheRepliesAllow) {
    // The last word of compile_c tells a kept source (0) from one just written (1). In the first
    // case the queue is 0 then 6: the kept source compiles with flag 0 and gets 0, both model
    // files are deleted, the new source compiles with flag 1 and gets 6, and load_dll receives
    // that 6. A reply of -1 ends the build at once, so the kept files are not deleted.
    const ReuseCase cases[] = {
        {"a kept source that compiles to 0 is rewritten and compiled again with flag 1",
         "answers CheckFnsFresh 0; answers ReuseShareLib 0; answers ReuseSourceCode 1\n"
         "answers compile_c 0 6; answers load_dll 1; build c prepare_exec",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseShareLib {T/Top} c 1\n"
         "  ReuseSourceCode {T/Top} 1\n"
         "  compile_c {T/Top} {} 0\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  compile_c {T/Top} {} 1\n"
         "  load_dll node00001 c {T/Top} 6 node00001 {}\n"},
        {"a kept source that compiles to -1 fails the build without a rewrite",
         "answers CheckFnsFresh 0; answers ReuseShareLib 0; answers ReuseSourceCode 1\n"
         "answers compile_c -1; build c prepare_exec",
         "fail\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseShareLib {T/Top} c 1\n"
         "  ReuseSourceCode {T/Top} 1\n"
         "  compile_c {T/Top} {} 0\n"},
        {"a stored program that does not load sends the build on to the source question",
         "answers CheckFnsFresh 0; answers ReuseShareLib 1; answers ReuseSourceCode 0\n"
         "answers compile_c 7; answers load_dll 0 1; build c prepare_exec",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseShareLib {T/Top} c 1\n"
         "  load_dll node00001 c {T/Top} 1 node00001 {}\n"
         "  ReuseSourceCode {T/Top} 1\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  compile_c {T/Top} {} 1\n"
         "  load_dll node00001 c {T/Top} 7 node00001 {}\n"},
        {"a stored program that loads is used as it is",
         "answers CheckFnsFresh 0; answers ReuseShareLib 1; answers load_dll 1; build c prepare_exec",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseShareLib {T/Top} c 1\n"
         "  load_dll node00001 c {T/Top} 1 node00001 {}\n"},
        {"a shared-library export never asks for the stored program and loads nothing",
         "answers CheckFnsFresh 0; answers ReuseSourceCode 0; answers compile_c 8\n"
         "build c export_sharelib",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseSourceCode {T/Top} 1\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  compile_c {T/Top} {} 1\n"},
        {"status 2 skips the stored program; a kept source compiles with flag 0",
         "answers CheckFnsFresh {2 inc.h}; answers ReuseSourceCode 1; answers compile_c 9\n"
         "answers load_dll 1; build c prepare_exec",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  ReuseSourceCode {T/Top} 1\n"
         "  compile_c {T/Top} {} 0\n"
         "  load_dll node00001 c {T/Top} 9 node00001 {{inc.h}}\n"},
        {"after an edit the program number is 0 and nothing is reused",
         "fe::build {{has_new_model_refinement(node00001, of(c_new, 0))}} drained\n"
         "answers CheckFnsFresh 0; answers compile_c 4; answers load_dll 1; build c prepare_exec",
         "exit\n"
         "  CheckFnsFresh c {T/Top} 0 {}\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  compile_c {T/Top} {} 1\n"
         "  load_dll node00001 c {T/Top} 4 node00001 {}\n"},
        {"a blank caption gives a level folder ending in _",
         "fe::build {{has_changed_class_refinement(node00001, of(name, ' '))}} drained\n"
         "answers CheckFnsFresh 0; answers ReuseShareLib 1; build c export_source",
         "exit\n"
         "  CheckFnsFresh c {T/_} 1 {}\n"
         "  ReuseShareLib {T/_} c 1\n"},
        {"a tcl program is numbered 0, written afresh and loaded as model.tcl",
         "answers CheckFnsFresh 0; answers ReuseShareLib 0; answers load_dll 1; build tcl prepare_exec",
         "exit\n"
         "  CheckFnsFresh tcl {T/Top} 0 {}\n"
         "  ReuseShareLib {T/Top} tcl 0\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  load_dll node00001 tcl {T/Top} model.tcl node00001 {}\n"},
        {"a tcl program that does not load ends the build",
         "answers CheckFnsFresh 0; answers ReuseShareLib 0; answers load_dll 0; build tcl prepare_exec",
         "fail\n"
         "  CheckFnsFresh tcl {T/Top} 0 {}\n"
         "  ReuseShareLib {T/Top} tcl 0\n"
         "  file delete -force {T/Top/model.tcl}\n"
         "  file delete -force {T/Top/model.cpp}\n"
         "  load_dll node00001 tcl {T/Top} model.tcl node00001 {}\n"},
        {"status 3 with a function and a file raises missing_function",
         "answers CheckFnsFresh {3 f x}; build c prepare_exec",
         "fail\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"
         "  Query {missing_function f x} error execution {} {ok}\n"},
        {"status 3 with one further word fails without a message",
         "answers CheckFnsFresh {3 f}; build c prepare_exec",
         "fail\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"},
        {"an empty freshness reply fails without a message",
         "answers CheckFnsFresh {}; build c prepare_exec",
         "fail\n"
         "  CheckFnsFresh c {T/Top} 1 {}\n"},
    };
    // Each pass goes through run and so through the prelude again, which builds Top anew. An edit
    // made by one case, such as c_new set to 0 or the blank caption, therefore does not reach the
    // next, and the cases can stand in any order.
    for (const ReuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-fatal check, so one failing case does not hide the results of those after it. The
        // narrowed commands procedure goes before the case's script, because that script already
        // calls build.
        EXPECT_EQ(run(only_build_commands + c.script), c.expected);
    }
}

// Makes a read b while b reads a, so no order of evaluation exists. The loop is found in the
// ordering step, after the old program files are deleted and before code is written or compiled.
// The model must come out with its earlier number and an empty program folder.
TEST(BuildFrontEnd, ACircularModelIsRefusedByNameAndLeavesNoProgramAndItsNumber) {
    // b_from_a has to come first, because arc00004 starts at its node00004. The old value 3 of a
    // is taken away before b + 1 is set. An empty model.cpp is put in the folder by hand, so that
    // finding no file afterwards shows the build deleted it and not merely that none was written.
    // The stored number 3 differs from the scripted compile reply 5, so the two cannot be
    // confused.
    const std::string out = run(b_from_a + R"TCL(
        fe::build {
            {no_longer_has_class_refinement(node00003, of(value, _))}
            {has_new_class_refinement(node00003, of(value, b + 1))}
            {is_new_connector(arc00004, from(node00004) to node00003)} {has_new_type(arc00004, influence)}
            {has_new_attribute(arc00004, of(role, [use(none, in_hierarchy, b, 1)]))}
            {has_new_model_refinement(node00001, of(c_new, 3))}
        } drained
        file mkdir $fe::tmpdir/Top
        close [open $fe::tmpdir/Top/model.cpp w]
        answers CheckFnsFresh 0; answers ReuseShareLib 0; answers ReuseSourceCode 0; answers compile_c 5
        build c prepare_exec
        puts [fe::call "has_model_refinement(node00001, of(c_new, N))"]
        puts "program files: [glob -nocomplain -tails -directory $fe::tmpdir/Top *]"
    )TCL");
    // The pieces are searched for as one unbroken string, which also proves that the build sends
    // nothing after the error message: the next output is already the binding of N. N 3 shows that
    // the number was left alone, and the empty list that neither the old nor a new program
    // remains.
    EXPECT_NE(out.find("  FillProgressBox pl_order {}\n"
                       "  Query {circular_evaluation \\[a,b\\]} error circular {} {ok}\n"
                       "bindings: N 3\nexit\n"
                       "program files: \n"),
              std::string::npos)
        << out;
    // With a start position of 0, rfind can match at the very beginning only, so this tests that
    // the output starts with the failed answer of compile/4.
    EXPECT_EQ(out.rfind("fail\n", 0), 0u) << out;
    // A reply for compile_c is scripted, so a build that went on in spite of the loop would show
    // up here as a sent command.
    EXPECT_EQ(out.find("compile_c"), std::string::npos) << out;
}

// Builds the chain a = 3, b = 2 * a, c = b + 1, which gives 3, 6 and 7 only when evaluated in that
// order. Beside it stands a stock s that starts at 10 and loses 2 through the flow f. The checks
// read the generated text and do not run it.
TEST(BuildFrontEnd, InstructionsComeInEvaluationOrderAndAStockUpdatesInTheUpdateProcedureOnly) {
    // export_source is enough here, since the program text is all that is examined. The flow
    // arc00007 runs from the stock to a cloud and has its own function node for the rate, while
    // node00011 gives the stock its initial value, so s has one source for its start and another
    // for its change.
    const std::string out = run(b_from_a + R"TCL(
        fe::build {
            {is_new_part_of(node00006, node00001)} {has_new_class(node00006, variable)}
            {has_new_class_refinement(node00006, of(name, c))}
            {is_new_part_of(node00007, node00001)} {has_new_class(node00007, function)}
            {is_new_connector(arc00005, from(node00007) to node00006)} {has_new_type(arc00005, influence)}
            {has_new_class_refinement(node00007, of(value, b + 1))}
            {is_new_connector(arc00006, from(node00004) to node00007)} {has_new_type(arc00006, influence)}
            {has_new_attribute(arc00006, of(role, [use(none, in_hierarchy, b, 1)]))}
            {is_new_part_of(node00008, node00001)} {has_new_class(node00008, compartment)}
            {has_new_class_refinement(node00008, of(name, s))}
            {is_new_part_of(node00009, node00001)} {has_new_class(node00009, cloud)}
            {is_new_connector(arc00007, from(node00008) to node00009)} {has_new_type(arc00007, flow)}
            {has_new_attribute(arc00007, of(name, f))}
            {is_new_part_of(node00010, arc00007)} {has_new_class(node00010, function)}
            {has_new_class_refinement(node00010, of(value, 2))}
            {is_new_part_of(node00011, node00001)} {has_new_class(node00011, function)}
            {is_new_connector(arc00008, from(node00011) to node00008)} {has_new_type(arc00008, influence)}
            {has_new_class_refinement(node00011, of(value, 10))}
        } drained
        answers CheckFnsFresh 0; answers ReuseShareLib 0; answers ReuseSourceCode 0; answers compile_c 5
        build c export_source
        puts [program_text]
    )TCL");
    // The three procedure heads serve as cutting points. Each find takes the first occurrence, so
    // the slices below rely on the heads first appearing in the order update, evaluation, exit.
    const std::size_t update = out.find("void updatemodel"), eval = out.find("void evalmodel"),
                      exit = out.find("void do_exitmodel");
    // Fatal on purpose: substr throws when its start is npos, so the test must stop here if a head
    // is missing.
    ASSERT_TRUE(update != std::string::npos && eval != std::string::npos && exit != std::string::npos);
    // Each slice runs from one procedure's head up to the next, so a match in one cannot come from
    // the other.
    const std::string update_text = out.substr(update, eval - update), eval_text = out.substr(eval, exit - eval);
    // The stock is stepped in the update procedure only.
    const std::string step = "Toppointer->s = Toppointer->s+stage_incr(";
    // The searched text stops at the opening bracket, so the arguments of the step may change
    // without failing this check.
    EXPECT_NE(update_text.find(step), std::string::npos) << update_text;
    // Looks for the bare name instead of the whole assignment, which rules out a step of any
    // variable in the evaluation procedure, not just of s.
    EXPECT_EQ(eval_text.find("stage_incr"), std::string::npos) << eval_text;
    // Each value after the values it reads.
    const std::size_t a = eval_text.find("Toppointer->a = 3;"), b = eval_text.find("Toppointer->b = 2*Toppointer->a;"),
                      c = eval_text.find("Toppointer->c = Toppointer->b+1;");
    // Must stop the test on a missing assignment: npos is the largest value, so a lost c would
    // otherwise count as coming after b and pass the comparison below.
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos) << eval_text;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The stock's initial value in the phase after the first.
    EXPECT_NE(eval_text.find("    if (0>=phase) {"), std::string::npos) << eval_text;
    // The guards nest by number. With phase -2 both -2>=phase and 0>=phase hold, with phase 0 just
    // the second holds, and with phase 1 neither does. A block guarded by 0 thus runs in later
    // phases than the constants, which the first test finds under -2.
    EXPECT_LT(eval_text.find("    if (0>=phase) {"), eval_text.find("Toppointer->s = 10;"));
}

// Submodel A (node00012) of Top holds v (node00013), drawn and marked
// incomplete, and w (node00014) of units any; the population B
// (node00020), after it in identifier order, holds no seed and the
// incomplete u (node00021).
const std::string two_faulty_levels = R"TCL(
    fe::build {
        {is_new_part_of(node00012, node00001)} {has_new_class(node00012, submodel)}
        {has_new_class_refinement(node00012, of(name, 'A'))}
        {has_new_graphical_attribute(node00012, of(bounding_box, [0, 0, 10, 10]))}
        {is_new_part_of(node00013, node00012)} {has_new_class(node00013, variable)}
        {has_new_class_refinement(node00013, of(name, v))}
        {has_new_class_refinement(node00013, of(complete, false))}
        {has_new_graphical_attribute(node00013, of(bounding_box, [0, 0, 10, 10]))}
        {is_new_part_of(node00014, node00012)} {has_new_class(node00014, variable)}
        {has_new_class_refinement(node00014, of(name, w))}
        {has_new_class_refinement(node00014, of(units, any))}
        {is_new_part_of(node00020, node00001)} {has_new_class(node00020, submodel)}
        {has_new_class_refinement(node00020, of(name, 'B'))}
        {has_new_class_refinement(node00020, of(multiplication_spec, [type = population]))}
        {has_new_graphical_attribute(node00020, of(bounding_box, [20, 0, 30, 10]))}
        {is_new_part_of(node00021, node00020)} {has_new_class(node00021, variable)}
        {has_new_class_refinement(node00021, of(name, u))}
        {has_new_class_refinement(node00021, of(complete, false))}
        {has_new_graphical_attribute(node00021, of(bounding_box, [0, 0, 10, 10]))}
    } drained
)TCL";

// Both A and B have faults, but the build stops at A, the first of them in identifier order, so
// neither u nor the missing seed of B is mentioned. The reply decides how many of A's warnings are
// shown, not whether the build fails: abort ends after one, and more goes on to the next until
// they run out.
TEST(BuildFrontEnd, TheFirstLevelWithProblemsShowsThemAsWarningsAndAbortsTheBuild) {
    // The two builds share one model. The second starts again with the same first warning, so a
    // refused build has not used up or altered the problems. The single reply in the queue
    // repeats, which is how more answers both questions of the second build.
    const std::string out = run(two_faulty_levels + R"TCL(
        foreach reply {abort more} {
            puts "answering $reply:"
            answers Query $reply
            build c prepare_exec
        }
    )TCL");
    // This test keeps the prelude's full command list, so the equality also shows that the build
    // ends within the check step: no folder is made and no freshness question is sent.
    EXPECT_EQ(out,
              "answering abort:\n"
              "fail\n"
              "  FillProgressBox pl_check {}\n"
              "  set log entered_exception\n"
              "  Query {missing_boundary_cond A \\[w\\]} warning top {} {abort}\n"
              "answering more:\n"
              "fail\n"
              "  FillProgressBox pl_check {}\n"
              "  set log entered_exception\n"
              "  Query {missing_boundary_cond A \\[w\\]} warning top {} {abort}\n"
              "  Query {unspecified A v} warning top {} {abort}\n");
}

// Calls the check directly, level by level, because a build stops at the first faulty level and
// would hide the rest. findall collects the answers found by backtracking, so each problem of a
// level appears as a separate list element, in the order the check finds it.
TEST(BuildFrontEnd, ChecksOfALevelAnswerOneProblemEach) {
    // Adds to the two faulty levels so that more rules have something to find: records C inside A,
    // a loss outside a population, a second component of units any, and parameters marked
    // complete. The complete ones matter because p and q must not be reported as unspecified,
    // while q is still reported as a plain parameter of a population.
    const std::string out = run(two_faulty_levels + R"TCL(
        fe::build {
            {is_new_part_of(node00030, node00012)} {has_new_class(node00030, submodel)}
            {has_new_class_refinement(node00030, of(name, 'C'))}
            {has_new_class_refinement(node00030, of(multiplication_spec, [type = records]))}
            {has_new_graphical_attribute(node00030, of(bounding_box, [0, 0, 10, 10]))}
            {is_new_part_of(node00031, node00030)} {has_new_class(node00031, variable)}
            {has_new_class_refinement(node00031, of(name, p))} {has_new_class_refinement(node00031, of(complete, true))}
            {has_new_graphical_attribute(node00031, of(bounding_box, [0, 0, 10, 10]))}
            {is_new_part_of(node00032, node00012)} {has_new_class(node00032, loss)}
            {has_new_class_refinement(node00032, of(name, l))}
            {is_new_part_of(node00033, node00020)} {has_new_class(node00033, variable)}
            {has_new_class_refinement(node00033, of(name, q))} {has_new_class_refinement(node00033, of(complete, true))}
            {has_new_graphical_attribute(node00033, of(bounding_box, [0, 0, 10, 10]))}
            {is_new_part_of(node00034, node00012)} {has_new_class(node00034, variable)}
            {has_new_class_refinement(node00034, of(name, y))}
            {has_new_class_refinement(node00034, of(units, any))}
            {is_new_part_of(node00035, node00030)} {has_new_class(node00035, variable)}
            {has_new_class_refinement(node00035, of(name, z))} {has_new_class_refinement(node00035, of(complete, false))}
            {has_new_graphical_attribute(node00035, of(bounding_box, [0, 0, 10, 10]))}
        } drained
        foreach level {node00001 node00012 node00020 node00030} {
            puts [fe::call "findall(P, check_level_for_reds(node00001, $level, P), Ps)"]
        }
        puts [fe::call "findall(C, defines_membership(node00012, C), Cs)"]
    )TCL");
    // Grouping differs by kind. The components of units any share one problem, [w,y], whereas B's
    // plain parameters q and u get one each. Naming differs too: an unspecified component is
    // placed by its path, 'A/C', while the missing file parameter names its level simply as 'C'.
    EXPECT_EQ(out,
              // Top: the parameters at any depth are no fault of a fixed level.
              "bindings: P _ Ps {[]}\nexit\n"
              // A: its incomplete v, its records C whose only component p is
              // a plain parameter (marked complete), its loss outside a population, and two
              // components of units any, by identifier.
              "bindings: P _ Ps {[unspecified('A',v),misplaced_channel(l,'A'),missing_boundary_cond('A',[w,y])]}\n"
              "exit\n"
              // B: its incomplete u, no seed, and its plain parameters q (marked
              // complete) and u.
              "bindings: P _ Ps {[unspecified('B',u),no_seed_param('B'),param_in_vm_model(q,'B'),"
              "param_in_vm_model(u,'B')]}\nexit\n"
              // C: its incomplete z, named by its path through A, and records
              // without a file parameter.
              "bindings: P _ Ps {[unspecified('A/C',z),no_defining_param('C')]}\nexit\n"
              "bindings: C _ Cs {[]}\nexit\n");
}

// Top's a uses the function z; the submodels A (node00012, changed since
// its last build) and B (node00020) each hold a variable whose function
// node uses functions, and name libraries of their own.
const std::string functions_and_libraries = R"TCL(
    fe::build {
        {has_new_class_refinement(node00003, of(uses_local_fns, [z]))}
        {is_new_part_of(node00012, node00001)} {has_new_class(node00012, submodel)}
        {has_new_class_refinement(node00012, of(name, 'A'))}
        {has_new_graphical_attribute(node00012, of(bounding_box, [0, 0, 10, 10]))}
        {has_new_model_refinement(node00012, of(c_new, 0))}
        {has_new_class_refinement(node00012, of(external_code, [header = 'a.h', libraries = ['lib/a.so']]))}
        {is_new_part_of(node00013, node00012)} {has_new_class(node00013, variable)}
        {has_new_class_refinement(node00013, of(name, x))}
        {is_new_part_of(node00014, node00012)} {has_new_class(node00014, function)}
        {is_new_connector(arc00010, from(node00014) to node00013)} {has_new_type(arc00010, influence)}
        {has_new_class_refinement(node00014, of(value, 1))}
        {has_new_class_refinement(node00014, of(uses_local_fns, [g, f]))}
        {is_new_part_of(node00020, node00001)} {has_new_class(node00020, submodel)}
        {has_new_class_refinement(node00020, of(name, 'B'))}
        {has_new_graphical_attribute(node00020, of(bounding_box, [20, 0, 30, 10]))}
        {has_new_class_refinement(node00020, of(external_code, [libraries = ['lib/b.so', 'lib/a.so']]))}
        {is_new_part_of(node00021, node00020)} {has_new_class(node00021, variable)}
        {has_new_class_refinement(node00021, of(name, y))}
        {is_new_part_of(node00022, node00020)} {has_new_class(node00022, function)}
        {is_new_connector(arc00011, from(node00022) to node00021)} {has_new_type(arc00011, influence)}
        {has_new_class_refinement(node00022, of(value, 2))}
        {has_new_class_refinement(node00022, of(uses_local_fns, [h, g]))}
    } drained
)TCL";

// Top keeps its number 1, as the freshness question shows, yet A's c_new of 0 is enough to skip
// both reuse questions and go straight to the rewrite. Being changed must not cut A out of the
// collection, or its functions would be missing from the freshness question and its library from
// the compile.
TEST(BuildFrontEnd, AChangedSubmodelForcesARebuildAndStillHandsUpItsFunctionsAndLibraries) {
    // No replies are given for the two reuse questions, as the build should not reach them. After
    // the build the collecting goals are called on their own, first for A and then for the
    // submodels of Top, to see what each hands upwards.
    const std::string out = run(only_build_commands + functions_and_libraries + R"TCL(
        answers CheckFnsFresh 0; answers compile_c 5; answers load_dll 1
        build c prepare_exec
        puts [fe::call "build_instances(c, '/w', node00012, node00001, 1, R, F, L, _, none)"]
        puts [fe::call "build_sub_instances(c, '/w', node00001, node00001, 1, R, F, L, _)"]
    )TCL");
    // Function names are merged without repeats: A's [g, f] comes out as [f,g], B's [h, g] adds h,
    // and Top's own z goes in front for the freshness question. The submodel call leaves z out.
    // Libraries keep the place of their later mention: A names lib/a.so, B names lib/b.so and then
    // lib/a.so, and the result is b before a.
    EXPECT_EQ(out,
              "exit\n"
              "  CheckFnsFresh c {T/Top} 1 {{z} {f} {g} {h}}\n"
              "  file delete -force {T/Top/model.tcl}\n"
              "  file delete -force {T/Top/model.cpp}\n"
              "  compile_c {T/Top} {{lib/b.so} {lib/a.so}} 1\n"
              "  load_dll node00001 c {T/Top} 5 node00001 {}\n"
              "bindings: R 1 F {[f,g]} L {['lib/a.so']}\n"
              "exit\n"
              "bindings: R 1 F {[f,g,h]} L {['lib/b.so','lib/a.so']}\n"
              "exit\n");
}

// Runs three builds in one session: a failed compile, a missing function, then a stored program
// that loads. The successful one comes last, so an error remembered from either earlier build
// would turn its answer into a failure.
TEST(BuildFrontEnd, ABuildSucceedsOnlyWhenItMetNoErrorWhateverAnEarlierBuildLeft) {
    // Setting answers again replaces the queue, so each build needs new replies just for the
    // questions where it should differ. The braces round 3 f x make it one reply of three words;
    // without them the command would answer 3, then f, then x on successive calls.
    const std::string out = run(only_build_commands + R"TCL(
        answers CheckFnsFresh 0; answers ReuseShareLib 0; answers ReuseSourceCode 1; answers compile_c -1
        build c prepare_exec
        answers CheckFnsFresh {3 f x}
        build c prepare_exec
        answers CheckFnsFresh 0; answers ReuseShareLib 1; answers load_dll 1
        build c prepare_exec
    )TCL");
    // The third build still asks with program number 1, so the two failures have not changed the
    // number and the stored program can be reused.
    EXPECT_EQ(out,
              "fail\n"
              "  CheckFnsFresh c {T/Top} 1 {}\n"
              "  ReuseShareLib {T/Top} c 1\n"
              "  ReuseSourceCode {T/Top} 1\n"
              "  compile_c {T/Top} {} 0\n"
              "fail\n"
              "  CheckFnsFresh c {T/Top} 1 {}\n"
              "  Query {missing_function f x} error execution {} {ok}\n"
              "exit\n"
              "  CheckFnsFresh c {T/Top} 1 {}\n"
              "  ReuseShareLib {T/Top} c 1\n"
              "  load_dll node00001 c {T/Top} 1 node00001 {}\n");
}

// The type colour is defined on A and used by p inside A, while q uses a type size that is defined
// nowhere in the model. Checking from Top shows where the lookup starts: if it began at the
// checked level, p would be reported there too, since Top itself defines no colour.
TEST(BuildFrontEnd, AnEnumeratedUnitIsLookedUpWhereItsParameterLies) {
    // The same two parameters are checked from their own level and from the one above, so a
    // difference between the two answers can come from the checked level alone. q is marked
    // complete, which keeps a report of an unspecified value out of the lists.
    const std::string out = run(R"TCL(
        fe::build {
            {is_new_part_of(node00012, node00001)} {has_new_class(node00012, submodel)}
            {has_new_class_refinement(node00012, of(name, 'A'))}
            {has_new_class_refinement(node00012, of(enum_types, [colour-[red, green]]))}
            {has_new_graphical_attribute(node00012, of(bounding_box, [0, 0, 10, 10]))}
            {is_new_part_of(node00013, node00012)} {has_new_class(node00013, variable)}
            {has_new_class_refinement(node00013, of(name, p))}
            {has_new_class_refinement(node00013, of(units, a(colour)))}
            {has_new_graphical_attribute(node00013, of(bounding_box, [0, 0, 10, 10]))}
            {is_new_part_of(node00014, node00012)} {has_new_class(node00014, variable)}
            {has_new_class_refinement(node00014, of(name, q))}
            {has_new_class_refinement(node00014, of(units, n(size)))}
            {has_new_class_refinement(node00014, of(complete, true))}
            {has_new_graphical_attribute(node00014, of(bounding_box, [0, 0, 10, 10]))}
        } drained
        foreach level {node00012 node00001} {
            puts [fe::call "findall(P, check_level_for_reds(node00001, $level, P), Ps)"]
        }
    )TCL");
    // The last argument names the level being checked, not the one holding the parameter: q lies
    // in A in both answers, but the second says 'Top'.
    EXPECT_EQ(out,
              "bindings: P _ Ps {[param_with_undefined_ET_units(q,size,'A')]}\nexit\n"
              "bindings: P _ Ps {[param_with_undefined_ET_units(q,size,'Top')]}\nexit\n");
}

}  // namespace
}  // namespace eng::testing

namespace eng::testing {
namespace {

// The later folders' services a build calls answer on the probe by their own
// names: clearing the selection changes nothing, ending a move takes the
// pending changes into one step.
TEST(BuildFrontEnd, TheServicesABuildCallsAnswerByTheirOwnNames) {
    // The refinement comes before finish_move so that there is a pending change to take in.
    // fetch_update is asked last and should then find nothing left to hand out.
    const std::string out = run(R"TCL(
        puts [fe::call {select_all_in(node00001, base)}]
        puts [fe::call {has_new_class_refinement(node00002, of(units, kg))}]
        puts [fe::call {finish_move(node00001, 0)}]
        puts "after the move: [fe::call {fetch_update(E)}]"
    )TCL");
    // Three successes and then the failed fetch. No bindings lines appear, because the first three
    // calls hold no variables and the last one fails, leaving E without a value to print.
    EXPECT_EQ(out, "exit\nexit\nexit\nafter the move: fail\n");
}

}  // namespace
}  // namespace eng::testing
