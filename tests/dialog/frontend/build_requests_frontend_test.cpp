// The build and run requests end to end: the probe, driven by the test
// front end, answers tk_code/3 with a build scripted in the front end's
// TestBuild (builds_by_front_end/0); the scripted build has the engine ask
// for compile_c and load_dll, which the test front end answers with g++ and
// its runners.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// A model Pond (node00000, file /m/pond.vrl) and a program for it in each
// target: one stock X of 8 that halves per time unit.  TestBuild writes
// the program of its language into its folder's Pond folder and has the
// engine compile and load it, unless ::fail_builds is set.
const std::string prelude = R"TCL(
    fe::record_bindings
    fe::stub ScrubRun ""
    fe::stub ChooseFile ""
    set cxx_program {#include <support1.cpp>
int phasecount = 1;
double ts[2];
double dts[2];
class RYN_model : public InstanceOfModel {
public:
    double x;
    diffs x_rate;
void* get_pointer (int id, int** dims) {
    switch (id) {
        case 1:
        return(&(x));
        break; // end(case,1)
    }; /* end(switch,id) */
    return(NULL);
}; /* end(procedure,get_pointer) */
void advancemodel (int phase) {
}; /* end(procedure,advancemodel) */
void updatemodel (int phase) {
    this->x = this->x+stage_incr(this->x, &(this->x_rate), 1, -0.5*this->x, 0, 0, 0, 1);
}; /* end(procedure,updatemodel) */
void evalmodel (int phase) {
    if (phase==-2) {
        this->x = 8;
    }; /* end(cond,initializing) */
}; /* end(procedure,evalmodel) */
void do_exitmodel () {
    delete this;
}; /* end(procedure,dummy) */
int do_evalmodel(int);
}; /* end(class,RYN_model) */
char X_name[] = "X";
int nodecount = 1;
node_data_line nodedata[] = {{"node00001", REAL, 0, NULL, 0, NULL, DERIVED, {0},
 {1, 0}, 100,  -1.0e+100,  1.0e+100, COMPARTMENT, {X_name, NULL, NULL, NULL}}};
#include <support2.cpp>
}
    set tcl_program {#include <support1.cpp>
variable phasecount
set phasecount 1
variable ts
variable dts
namespace eval RYN_model<> {
    variable x
    variable x_rate
proc get_pointer  {id dims} {
    switch $id {
        1 {
        return x
        } ;# end(case,1)
    } ;# end(switch,$id)
    return NULL
} ;# end(procedure,get_pointer)
proc advancemodel  {phase} {
} ;# end(procedure,advancemodel)
proc updatemodel  {phase} {
global this
    set ${this}::x [expr [set ${this}::x]+[stage_incr ${this}::x ${this}::x_rate 1 [expr -0.5*[set ${this}::x]] 0 0 0 1]]
} ;# end(procedure,updatemodel)
proc evalmodel  {phase} {
global this
    if {$phase==-2} {
        set ${this}::x 8
    } ;# end(cond,initializing)
} ;# end(procedure,evalmodel)
proc do_exitmodel  {} {
    namespace delete [namespace current]
} ;# end(procedure,dummy)
} ;# end(namespace,RYN_model<>)
variable X_name
set X_name X
variable nodecount
set nodecount 1
variable nodedata
array set nodedata {1 {node00001 REAL 0 NULL 0 NULL DERIVED {0} {1 0} 100 -1.0e+100 1.0e+100 COMPARTMENT {X_name NULL NULL NULL x}}}
#include <support2.cpp>
}
    set fail_builds 0
    proc TestBuild {language model folder mode} {
        lappend fe::calls [list TestBuild $language $model $folder $mode]
        if {$::fail_builds} { return 0 }
        set dir [file join $folder Pond]
        file mkdir $dir
        set extension [expr {$language eq "c" ? "cpp" : "tcl"}]
        set out [open [file join $dir model.$extension] w]
        puts -nonewline $out [expr {$language eq "c" ? $::cxx_program : $::tcl_program}]
        close $out
        set program model.tcl
        if {$language eq "c"} {
            if {[fe::call "compile_c_program('$dir', \[\], 1, N)"] ne "exit"} { return 0 }
            set program $fe::programs
            if {![file exists [file join $dir model$program.so]]} { return 0 }
        }
        if {$mode ne "prepare_exec"} { return 1 }
        expr {[fe::call "load_executable($language, '$dir', '$program', $model, $model, \[\])"] eq "exit"}
    }
    proc calls_of {name} { lmap c $fe::calls { if {[lindex $c 0] ne $name} continue; set c } }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of 'Pond')}
        {builds_by_front_end}
    }
    fe::call "assertz(model_file(node00000, '/m/pond.vrl'))"
)TCL";

// Both targets take one path. tk_code has the front end run TestBuild, which writes the program,
// calls back into the engine for compile_c_program (for language c) and load_executable, and
// answers 1 once the load gives exit. These calls nest inside the tk_code goal, which is still
// waiting for its own answer.
TEST(BuildRequestsFrontEnd, RunsBuildCompileLoadAndRunInEachTarget) {
    // fe::calls is emptied at the start of each pass, so calls_of lists what this action alone
    // caused. The folder is compared with fe::tmpdir and printed as 1 or 0, which keeps its path
    // out of the expected text. Tcl substitutes a string from left to right, so $fe::last_bindings
    // is read after get_running_model has filled it.
    const auto run = run_front_end(prelude + R"TCL(
        foreach action {run_c run_tcl} {
            set fe::calls {}
            puts "$action [fe::call "tk_code(node00000, $action, _)"]"
            puts [calls_of ScrubRun]
            lassign [lindex [calls_of TestBuild] 0] - language model folder mode
            puts "$language $model [expr {$folder eq $fe::tmpdir}] $mode"
            puts "[fe::call "get_running_model(M)"] $fe::last_bindings"
            puts [fe::run_loaded node00000 0.5 3 X]
        }
        fe::finish
    )TCL", true);
    // Three steps of 0.5 at the rate -0.5*X take a quarter of X off per step: 8 - 0.5*0.5*8 = 6,
    // then 4.5, then 3.375. The first column counts steps, not time.
    const std::string ran = "exit M node00000\n0 8\n1 6\n2 4.5\n3 3.375\n";
    // Both targets must give the same figures, so the two halves share one text. The 1 before
    // prepare_exec is the folder comparison. A run that succeeds sends one ScrubRun, with 0.
    EXPECT_EQ(run.output, "run_c exit\n{ScrubRun node00000 0}\nc node00000 1 prepare_exec\n" + ran +
                              "run_tcl exit\n{ScrubRun node00000 0}\ntcl node00000 1 prepare_exec\n" + ran);
}

// With fail_builds set, TestBuild records its call and answers 0 before it writes a file, so no
// compile or load is asked for. No model ran earlier in this script, so get_running_model must
// fail: a failed run may not leave node00000 registered as running.
TEST(BuildRequestsFrontEnd, AFailedRunIsReportedAndTheRunningModelStays) {
    const auto run = run_front_end(prelude + R"TCL(
        set ::fail_builds 1
        puts [fe::call "tk_code(node00000, run_tcl, _)"]
        puts [calls_of ScrubRun]
        puts [fe::call "get_running_model(_)"]
        fe::finish
    )TCL", true);
    // rebuild_code_failed is printed while the goal runs, hence before its answer fail. One
    // ScrubRun is the one a successful run sends too; the other comes from the failed rebuild,
    // since the goal rebuild_code called on its own also sends it after TestBuild.
    EXPECT_EQ(run.output,
              "rebuild_code_failed\nfail\n{ScrubRun node00000 0} {ScrubRun node00000 0}\nfail\n");
}

// The export copies the built file to the chosen one: the source as
// written, the shared library as compiled, named by the program number the
// build stored.
TEST(BuildRequestsFrontEnd, ExportsCopyTheBuiltFileToTheChosenOne) {
    // This ChooseFile replaces the prelude's stub, whose empty answer names no file. TestBuild is
    // renamed before its wrapper is defined, because a second proc of that name would overwrite it
    // and leave nothing to call. The wrapper stores the program number as c_new after a build that
    // succeeded; for number 2 the library is model2.so. scripted_build alone records the call, so
    // an action still shows one TestBuild.
    const auto run = run_front_end(prelude + R"TCL(
        set out [file join $fe::tmpdir out]
        file mkdir $out
        proc ChooseFile {default title mode model} {
            lappend fe::calls [list ChooseFile $default $title $mode $model]
            return [file join $::out $default]
        }
        rename TestBuild scripted_build
        proc TestBuild {language model folder mode} {
            set built [scripted_build $language $model $folder $mode]
            if {$language eq "c" && $built} { fe::call "add_parameter($model, 1, c_new, $fe::programs)" }
            return $built
        }
        foreach action {build_c compile_c} {
            set fe::calls {}
            puts "$action [fe::call "tk_code(node00000, $action, _)"]"
            puts [lrange [lindex [calls_of ChooseFile] 0] 1 3]
            puts [lrange [lindex [calls_of TestBuild] 0] 4 4]
        }
        puts [lsort [lmap f [glob -directory $out *] { file tail $f }]]
        set copied [open [file join $out pond.cpp]]
        puts [expr {[read $copied] eq $::cxx_program}]
        close $copied
        puts [exec [file join $fe::build_dir bin model-runner] [file join $out pond.so] 1 1 X]
        fe::finish
    )TCL", true);
    // The default names take pond from the model file /m/pond.vrl, not from the model's name Pond.
    // The lone 1 says that the copied source equals cxx_program to the character, which is why
    // TestBuild writes it without an extra newline. The runner loads the copied library and makes
    // one step of 1: 8 - 1*0.5*8 = 4.
    EXPECT_EQ(run.output,
              "build_c exit\npond.cpp {Export to:} 1\nexport_source\n"
              "compile_c exit\npond.so {Export to:} 1\nexport_sharelib\n"
              "pond.cpp pond.so\n1\n0 8\n1 4\n");
}

// The goals are called directly, without tk_code around them, so their names, arguments and
// bindings are tested apart from the build sequence. fail_builds makes TestBuild answer before it
// touches its folder, so /no/where need not exist.
TEST(BuildRequestsFrontEnd, TheRequestsAndTheirServicesAnswerUnderTheirOwnNames) {
    // last_bindings is emptied before each goal, or a goal that binds nothing would print the
    // bindings of the one before. fe::calls is not emptied, so the closing list shows the
    // ChooseFile, ScrubRun and TestBuild calls of the whole script in their order.
    const auto run = run_front_end(prelude + R"TCL(
        fe::stub ChooseFile {/out/my pond.so}
        set ::fail_builds 1
        foreach goal {
            {get_default_export_name(node00000, ".txt", D)}
            {get_program_file('pond.txt', node00000, F)}
            {scrub_run(node00000, 1)}
            {rebuild_code(tcl, node00000, '/no/where', prepare_exec)}
            {set_running_model(node00000), get_running_model(M)}
        } {
            set fe::last_bindings {}
            puts "[fe::call $goal] $fe::last_bindings"
        }
        puts [fe::call "use_temp_dir(T)"]
        puts [expr {[lindex $fe::last_bindings 1] eq "'$fe::tmpdir'"}]
        puts [lmap c $fe::calls { if {[lindex $c 0] in {ChooseFile ScrubRun TestBuild}} { set c } else continue }]
        fe::finish
    )TCL", true);
    // The chooser's answer is taken as it is: offered pond.txt, it gives my pond.so, and F is that
    // path. The braces around it are Tcl's list quoting for a value with a blank. The bare 1 says
    // that T is fe::tmpdir written as a quoted atom.
    EXPECT_EQ(run.output,
              "exit D 'pond.txt'\n"
              "exit F {'/out/my pond.so'}\n"
              "exit \n"
              "rebuild_code_failed\n"
              "fail \n"
              "exit M node00000\n"
              "exit\n"
              "1\n"
              "{ChooseFile pond.txt {Export to:} 1 node00000} {ScrubRun node00000 1} "
              "{TestBuild tcl node00000 /no/where prepare_exec} {ScrubRun node00000 0}\n");
}

// compile_c_program answers exit even when the compiler fails and reports the failure through N,
// so a caller has to look at N or at the library file; TestBuild does the latter. load_executable
// has no such number and fails as a goal.
TEST(BuildRequestsFrontEnd, CompileAnswersMinusOneWithTheMessagesAndLoadZeroForAMissingProgram) {
    // The goals stand in double quotes so that $dir is filled in; the brackets of the empty list
    // then need backslashes, or Tcl would run them as a command. The messages are searched for the
    // word error alone, which leaves the compiler's wording free.
    const auto run = run_front_end(R"TCL(
        fe::print_bindings
        fe::start $ENGINE
        set dir [file join $fe::tmpdir Bad]
        file mkdir $dir
        set out [open [file join $dir model.cpp] w]
        puts $out "#include <support1.cpp>\nthis is not C++;"
        close $out
        puts [fe::call "compile_c_program('$dir', \[\], 1, N)"]
        puts [expr {[string first error $fe::compile_messages] >= 0}]
        puts [fe::call "load_executable(c, '$dir', 7, node00000, node00000, \[\])"]
        puts [fe::call "load_executable(tcl, '$dir', 'model.tcl', node00000, node00000, \[\])"]
        fe::finish
    )TCL", true);
    // print_bindings writes its line while the goal runs, so N -1 comes before that goal's exit.
    EXPECT_EQ(run.output, "bindings: N -1\nexit\n1\nfail\nfail\n");
}

}  // namespace
}  // namespace eng::testing
