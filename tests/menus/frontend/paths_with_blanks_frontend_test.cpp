// Folders whose names hold a blank, an X and an é, everywhere the engine
// meets a path: the installation folder with its function library, the
// temporary and preferences folders of the start-up reply, and the folder
// of the model file.  A model is saved there, opened by a new engine, built
// and run in both targets.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The first model M, shown in W: the stock Stock of 100 draining into a
// cloud by Out = tenth(Stock), tenth being a macro of the installation's
// function library.  ChooseFile answers from ::choices; LoadFile unpacks a
// model file (here plain model text) into the model folder and SaveFile
// packs the folder by copying its model.pl.  The clock gives a fixed date.
const std::string prelude = R"TCL(
    set fe::keep_start_model 1
    set base [fe::run_folder "lakes X\u00e9"]
    set ::VORELA_PATH [file join $base "install X\u00e9"]
    set fe::tmpdir [file join $base "temp X\u00e9"]
    set fe::prefsdir [file join $base "prefs X\u00e9"]
    set models [file join $base "models X\u00e9"]
    file mkdir [file join $::VORELA_PATH Functions] $fe::tmpdir $fe::prefsdir $models
    set f [open [file join $::VORELA_PATH Functions rates.pl] wb]
    puts $f "tenth(X) --> 0.1 * X."
    close $f
    proc names {text} {
        return [string map [list $::base BASE $::M M $::W W] $text]
    }
    proc GetSystemName {path} { return "\"$path\"." }
    proc ExpandMessage {key} { return "" }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc Query {message icon parent extra buttons} {
        puts "query: [names $message]"
        return [lindex $buttons 0]
    }
    set choices {}
    proc ChooseFile {default title flag model} {
        set choice [lindex $::choices 0]
        set ::choices [lrange $::choices 1 end]
        return $choice
    }
    proc LoadFile {model folder file} {
        file mkdir $folder
        file copy -force $file [file join $folder model.pl]
        return yes
    }
    proc SaveFile {model folder file flag} { file copy -force [file join $folder model.pl] $file; return "" }
    fe::stub FillProgressBox ""
    fe::stub ScrubRun ""
    fe::stub CheckFnsFresh 0
    fe::stub ReuseShareLib 0
    fe::stub ReuseSourceCode 0
    rename clock fe::real_clock
    proc clock {args} {
        if {[lindex $args 0] eq "format"} { return "Mon Dec 14 12:00:00 GMT 2026" }
        fe::real_clock {*}$args
    }
    rename unknown fe::tcl_unknown
    proc unknown {args} { return "" }
    proc start {} {
        set answer [fe::start $::ENGINE]
        lassign $::fromProlog ::M ::W
        return $answer
    }
)TCL";

TEST(PathsFrontEnd, AModelIsSavedOpenedBuiltAndRunWhereEveryFolderHoldsABlankAnXAndAnAccent) {
    const FrontEndRun run = run_front_end(prelude + R"TCL(
        puts "start: [start]"
        fe::build [list \
            "is_new_part_of(node00002, $M)" "has_new_class(node00002, compartment)" \
            "has_new_class_refinement(node00002, of(name, 'Stock'))" \
            "is_new_part_of(node00003, $M)" "has_new_class(node00003, function)" \
            "is_new_connector(arc00001, from(node00003) to node00002)" "has_new_type(arc00001, influence)" \
            "has_new_class_refinement(node00003, of(value, 100))" \
            "is_new_part_of(node00004, $M)" "has_new_class(node00004, cloud)" \
            "is_new_connector(arc00002, from(node00002) to node00004)" "has_new_type(arc00002, flow)" \
            "has_new_attribute(arc00002, of(name, 'Out'))" \
            "is_new_part_of(node00005, arc00002)" "has_new_class(node00005, function)" \
            "has_new_class_refinement(node00005, of(value, tenth('Stock')))" \
            "is_new_connector(arc00003, from(node00002) to node00005)" "has_new_type(arc00003, influence)" \
            "has_new_attribute(arc00003, of(role, \[use(none, in_hierarchy, 'Stock', 1)\]))" \
            "set_save_status($M, risky)"] drained
        set file [file join $models "lake X\u00e9.vrl"]
        set ::choices [list $file]
        puts "save as: [fe::call "tk_menu('$W', file, save_as)"]"
        puts "saved: [file exists $file]"
        puts "first engine: [fe::finish]"

        puts "start: [start]"
        set ::choices [list $file]
        puts "open: [fe::call "tk_menu('$W', file, open)"]"
        fe::show "get_model_file($M, F)" names
        foreach {action target} {run_c c run_tcl tcl} {
            puts "$target: [fe::call "tk_code($M, $action, _)"]"
            if {[catch {puts [fe::run_loaded $M 0.1 2 Stock Out]} message]} { puts "failed: $message" }
        }
        puts "second engine: [fe::finish]"
    )TCL",
                                         true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "start: exit\n"
              "save as: exit\n"
              "saved: 1\n"
              "first engine: 0\n"
              "start: exit\n"
              "open: exit\n"
              "exit F {'BASE/models Xé/lake Xé.vrl'}\n"
              "c: exit\n"
              "0 100 10\n"
              "1 99 9.9000000000000004\n"
              "2 98.010000000000005 9.8010000000000019\n"
              "tcl: exit\n"
              "0 100 10\n"
              "1 99 9.9000000000000004\n"
              "2 98.010000000000005 9.8010000000000019\n"
              "second engine: 0\n");
}

}  // namespace
}  // namespace eng::testing
