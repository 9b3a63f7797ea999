// The engine's own files and its file, path and build requests, end to end:
// the command texts the front end receives, how replies are judged, and the
// files the engine writes.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `try goal` sends the goal and prints its answer, its bindings and, indented,
// every command it sent (probe_bindings included).
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    fe::start $ENGINE
    proc sent {from} { return [lsearch -all -inline [lrange $fe::transcript $from end] "> send_tcl_cmd *"] }
    proc try {goal} {
        set fe::bindings {}
        set mark [llength $fe::transcript]
        set answer [fe::call $goal]
        puts "$answer $fe::bindings"
        foreach line [sent $mark] { puts "  [string range $line 15 end]" }
    }
)TCL";

// The native path is used only for opening. The warning names models/missing.vrl, the path the
// caller gave, so the unfamiliar native name does not show up in it.
TEST(OpenNative, MissingFileForReadingAsksOnceNamingTheCallersPathAndFails) {
    const auto run = run_front_end(prelude + R"TCL(
        fe::stub GetSystemName {"/nonexistent-folder/missing.vrl".}
        try {open_native('models/missing.vrl', read, S)}
        fe::finish
    )TCL", true);
    // The first line is the answer followed by the bindings, which stay empty on failure because
    // probe_bindings is not called; that leaves the blank after fail. The command lines are cut at
    // index 15, the length of the "> send_tcl_cmd " prefix.
    EXPECT_EQ(run.output,
              "fail \n"
              "  GetSystemName {models/missing.vrl}\n"
              "  Query {bad_access error(existence_error(source_sink,models/missing.vrl),"
              "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}\n");
}

TEST(OpenNative, NativeNameReplies) {
    // The reply must be a code list followed by a full stop; anything else
    // fails without a warning, and a reply that does not read raises.
    const auto run = run_front_end(prelude + R"TCL(
        foreach reply {{"/a/b c".} {"0123".} {'/a'.} {}} {
            fe::stub GetSystemName $reply
            try {get_native(p, N)}
        }
        fe::stub GetSystemName {'/a'.}
        try {open_native(p, read, S)}
        fe::stub GetSystemName {"/a}
        puts [string match "{error(syntax_error(*} calling get_native(p, N)." [fe::call {get_native(p, N)}]]
        fe::finish
    )TCL", true);
    // The text "0123" is bound as the number 123, so a native name that reads as a number loses
    // its leading zero. The three failures are the quoted atom, the empty reply and open_native
    // with the quoted atom; none of them sends a Query. The final 1 is the result of string match
    // on the raised syntax error, caused by a reply whose opening quote is not closed.
    EXPECT_EQ(run.output,
              "exit N {'/a/b c'}\n"
              "  GetSystemName {p}\n"
              "  probe_bindings {N} {'/a/b c'}\n"
              "exit N 123\n"
              "  GetSystemName {p}\n"
              "  probe_bindings {N} {123}\n"
              "fail \n"
              "  GetSystemName {p}\n"
              "fail \n"
              "  GetSystemName {p}\n"
              "fail \n"
              "  GetSystemName {p}\n"
              "1\n");
}

// GetSystemName is a real proc here and returns the name in the form get_native accepts, in double
// quotes with a full stop. The bytes proc reads in binary and turns each newline into a bar, so
// that record ends show on one line.
TEST(OpenNative, RecordsReachTheNativeFileInEachFormat) {
    // The front end's native name of models/NAME is NAME in a scratch folder.
    const auto run = run_front_end(prelude + R"TCL(
        set dir [file join $fe::tmpdir native]
        file mkdir $dir
        proc GetSystemName {path} { return "\"[file join $::dir [file tail $path]]\"." }
        proc bytes {name} {
            set f [open [file join $::dir $name] rb]
            set b [read $f]
            close $f
            return [string map [list \n |] $b]
        }
        puts [fe::call {write_to_file('models/m.pl', write, export_with_breaks, [f(2.5), 'é', a = (-), '=', x is_part_of y])}]
        puts [encoding convertfrom utf-8 [bytes m.pl]]
        puts [fe::call {write_to_file('models/m.pl', write, write_with_breaks, ['é', 'A b'])}]
        puts [bytes m.pl]
        puts [fe::call {write_to_file('models/m.vrx', append, write_with_breaks, [pause])}]
        puts [fe::call {write_to_file('models/m.vrx', append, write_with_breaks, [add(n1)])}]
        puts [bytes m.vrx]
        puts [fe::call {write_to_file('models/m.cpp', write, do_writing, [abc, 'x y', a+b])}]
        puts [bytes m.cpp]
        puts [lsort [glob -directory $dir -tails * .*]]
        fe::finish
    )TCL", true);
    // export_with_breaks and write_with_breaks quote atoms where needed and end each record with a
    // full stop, while do_writing puts out bare text, one item per line. The exported é is stored
    // as the UTF-8 bytes C3 A9, but write_with_breaks puts out X9b for it. A lone = gets a blank
    // before its full stop, since =. would read as one symbol. The second write to m.pl replaces
    // the first, whereas the two appends to m.vrx add up. The listing includes hidden names, so a
    // leftover temporary file would show.
    EXPECT_EQ(run.output,
              "exit\n"
              "f( 2.5).|'\xc3\xa9'.|a=(-).|= .|x is_part_of y.|\n"
              "exit\n"
              "'X9b'.|'A b'.|\n"
              "exit\n"
              "exit\n"
              "pause.|add(n1).|\n"
              "exit\n"
              "abc|x y|a+b|\n"
              ". .. m.cpp m.pl m.vrx\n");
}

// Writing goes through the same native name lookup and the same warning as reading, again with the
// caller's path. The error comes from opening the file, and the goal then fails instead of
// raising.
TEST(OpenNative, WriteIntoAMissingFolderWarnsAndLeavesNothingBehind) {
    const auto run = run_front_end(prelude + R"TCL(
        fe::stub GetSystemName {"/nonexistent-folder/m.pl".}
        try {write_to_file('models/m.pl', write, export_with_breaks, [a])}
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "fail \n"
              "  GetSystemName {models/m.pl}\n"
              "  Query {bad_access error(existence_error(source_sink,models/m.pl),"
              "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}\n");
}

// Paths are changed before they are sent: a question mark becomes a space, and a path part that is
// a single space becomes an underscore, so a/ /b turns into a/_/b. Spaces within a longer part
// stay, as in /tmp/a b.
TEST(FileRequests, CommandTextsAndReplies) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach name {SaveFile TrimTree ShiftDll AttachTree} { fe::stub $name "" }
        fe::stub LoadFile ok
        try {save_file(m1, '/tmp/t/m1', 'C:/Models/run?.vrl', 1, R)}
        try {load_file(m1, 'a/ /b', 'x.vrl', R)}
        try {trim_tree('/tmp/a b', 'm1/ /s')}
        try {shift_dll(m1, '/tmp', '', 3)}
        try {attach_tree(a, b, 'p?q')}
        fe::finish
    )TCL", true);
    // A reply is bound as a list of character codes: ok gives [111,107] and an empty reply gives
    // []. The last three goals have no result argument, so probe_bindings is called without
    // arguments.
    EXPECT_EQ(run.output,
              "exit R {[]}\n"
              "  SaveFile m1 {/tmp/t/m1} {C:/Models/run .vrl} 1\n"
              "  probe_bindings {R} {[]}\n"
              "exit R {[111,107]}\n"
              "  LoadFile m1 {a/_/b} {x.vrl}\n"
              "  probe_bindings {R} {[111,107]}\n"
              "exit \n"
              "  TrimTree {/tmp/a b} {m1/_/s}\n"
              "  probe_bindings\n"
              "exit \n"
              "  ShiftDll {m1} {/tmp} {} {3}\n"
              "  probe_bindings\n"
              "exit \n"
              "  AttachTree {a} {b} {p q}\n"
              "  probe_bindings\n");
}

// The goals depend on their order. The first creates the whole chain a b/_/c, the second finds it
// under its changed name, the third deletes the _ folder together with c, and the fourth no longer
// finds it. Only a b is left in the listing. The stubs for file come last because they replace a
// command that the real part of the test needs.
TEST(FileRequests, ExistsMakeAndDeleteRunForReal) {
    const auto run = run_front_end(prelude + R"TCL(
        set dir [file join $fe::tmpdir level]
        foreach goal [list "check_directory('$dir/a b/ /c')" "my_file_exists('$dir/a b/_/c')" \
                           "my_delete_file('$dir/a b/ ')" "my_file_exists('$dir/a b/_/c')"] {
            puts [fe::call $goal]
        }
        puts [glob -nocomplain -directory $dir -tails *]
        fe::stub file 0
        puts [fe::call {my_file_exists(x)}]
        fe::stub file ""
        puts [fe::call {my_file_exists(x)}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "exit\n"
              "exit\n"
              "fail\n"
              "{a b}\n"
              "fail\n"
              "fail\n");
}

// Patterns are relative, so the test changes into the scratch folder and goes back before it
// finishes. Each pattern matches one file.
TEST(FileRequests, MatchingFilesAreAtomsOfTheirNamesEvenWhereTheNameReadsAsANumber) {
    const auto run = run_front_end(prelude + R"TCL(
        set dir [file join $fe::tmpdir listed]
        file mkdir $dir
        foreach name {007 2.50 m.pl} { close [open [file join $dir $name] w] }
        set home [pwd]
        cd $dir
        try {list_matching_files('0*', L)}
        try {list_matching_files('2*', L)}
        cd $home
        fe::finish
    )TCL", true);
    // The names must stay atoms: as numbers, 007 would turn into 7 and 2.50 would lose its last
    // zero, and neither would name the file any more. The glob result is split by Tcl, with one
    // lindex per name after the count.
    EXPECT_EQ(run.output,
              "exit L {['007']}\n"
              "  glob -nocomplain {0*}\n"
              "  AttackGlobalVariable choppingForProlog {} {007}\n"
              "  llength $::choppingForProlog\n"
              "  lindex $::choppingForProlog 0\n"
              "  probe_bindings {L} {['007']}\n"
              "exit L {['2.50']}\n"
              "  glob -nocomplain {2*}\n"
              "  AttackGlobalVariable choppingForProlog {} {2.50}\n"
              "  llength $::choppingForProlog\n"
              "  lindex $::choppingForProlog 0\n"
              "  probe_bindings {L} {['2.50']}\n");
}

TEST(FileRequests, HostilePathsArriveAsExactlyOneWordEach) {
    // A path is windowized, then built into one word whatever it holds:
    // brackets and dollars are not evaluated, an unbalanced brace is escaped.
    const auto run = run_front_end(prelude + R"TCL(
        proc SaveFile {args} { puts [llength $args]; foreach a $args { puts "  <$a>" }; return "" }
        puts [fe::call "save_file(m1, 'dir\{x', '\[exec rm -rf x\]\$y/ /\}\{.vrl', 0, R)"]
        proc compile_c {args} {
            puts [llength $args]
            puts "  <[lindex $args 0]>"
            foreach library [lindex $args 1] { puts "    <$library>" }
            puts "  <[lindex $args 2]>"
            return 3
        }
        puts [fe::call "compile_c_program('/t/\{', \['a\}b', 'c d', '\$x'\], 1, N)"]
        fe::finish
    )TCL", true);
    // The backslashes in the goals are for the Tcl string that holds them, so the engine receives
    // plain brackets, dollars and braces. SaveFile must see four words and compile_c three, with
    // the libraries as one word that is itself a list of three. The path still has its
    // single-space part changed to an underscore.
    EXPECT_EQ(run.output,
              "4\n"
              "  <m1>\n"
              "  <dir{x>\n"
              "  <[exec rm -rf x]$y/_/}{.vrl>\n"
              "  <0>\n"
              "exit\n"
              "3\n"
              "  </t/{>\n"
              "    <a}b>\n"
              "    <c d>\n"
              "    <$x>\n"
              "  <1>\n"
              "exit\n");
}

// The stub for load_dll keeps its last reply, abc, for the tcl call after the loop.
TEST(BuildRequests, CommandTextsAndReplies) {
    const auto run = run_front_end(prelude + R"TCL(
        fe::stub CheckFnsFresh {0 {/x/a b.o}}
        try {check_exec_fns_fresh(c, '/tmp/lvl', 1, [f1, 'g h'], E)}
        fe::stub CheckFnsFresh 2
        try {check_exec_fns_fresh(tcl, '/tmp/lvl', 0, [], E)}
        fe::stub compile_c -1
        try {compile_c_program('/tmp/lvl', [], 1, N)}
        fe::stub compile_c 7
        try {compile_c_program('/tmp/lvl', ['lib/a?.so', b], 0, N)}
        foreach reply {0 1 {} abc} {
            fe::stub load_dll $reply
            try {load_executable(c, '/tmp/lvl', 7, m1, m1, ['/x/a.o'])}
        }
        try {load_executable(tcl, '/tmp/lvl', 'model.tcl', m1, m1, [])}
        fe::finish
    )TCL", true);
    // The freshness reply is split into elements and each becomes a code list, so 0 is [48] and 2
    // is [50]. The compiler's number is bound as it comes, and even -1 lets the goal succeed, so a
    // caller has to look at N. For load_dll only the 0 among the replies tried makes the goal
    // fail; 1, an empty reply and abc all count as success.
    EXPECT_EQ(run.output,
              "exit E {[[48],[47,120,47,97,32,98,46,111]]}\n"
              "  CheckFnsFresh c {/tmp/lvl} 1 {{f1} {g h}}\n"
              "  AttackGlobalVariable choppingForProlog {} {0 {/x/a b.o}}\n"
              "  llength $::choppingForProlog\n"
              "  lindex $::choppingForProlog 0\n"
              "  lindex $::choppingForProlog 1\n"
              "  probe_bindings {E} {[[48],[47,120,47,97,32,98,46,111]]}\n"
              "exit E {[[50]]}\n"
              "  CheckFnsFresh tcl {/tmp/lvl} 0 {}\n"
              "  AttackGlobalVariable choppingForProlog {} {2}\n"
              "  llength $::choppingForProlog\n"
              "  lindex $::choppingForProlog 0\n"
              "  probe_bindings {E} {[[50]]}\n"
              "exit N -1\n"
              "  compile_c {/tmp/lvl} {} 1\n"
              "  probe_bindings {N} {-1}\n"
              "exit N 7\n"
              "  compile_c {/tmp/lvl} {{lib/a .so} {b}} 0\n"
              "  probe_bindings {N} {7}\n"
              "fail \n"
              "  load_dll m1 c {/tmp/lvl} 7 m1 {{/x/a.o}}\n"
              "exit \n"
              "  load_dll m1 c {/tmp/lvl} 7 m1 {{/x/a.o}}\n"
              "  probe_bindings\n"
              "exit \n"
              "  load_dll m1 c {/tmp/lvl} 7 m1 {{/x/a.o}}\n"
              "  probe_bindings\n"
              "exit \n"
              "  load_dll m1 c {/tmp/lvl} 7 m1 {{/x/a.o}}\n"
              "  probe_bindings\n"
              "exit \n"
              "  load_dll m1 tcl {/tmp/lvl} model.tcl m1 {}\n"
              "  probe_bindings\n");
}

TEST(BuildRequests, UncalledRelations) {
    const auto run = run_front_end(prelude + R"TCL(
        proc a {args} { return "a:[llength $args]" }
        try {load_tcl_program([a, b], R)}
        try {load_tcl_program([], R)}
        fe::stub do_for_node 4
        try {find_phase(n1, 2, 3, P)}
        set ::errorInfo "trace"
        try {get_tcl_shpiel(T)}
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit R {[97,58,51]}\n"
              "  a \\u000a b \\u000a\n"
              "  probe_bindings {R} {[97,58,51]}\n"
              "exit R {[]}\n"
              "  \n"
              "  probe_bindings {R} {[]}\n"
              "exit P 4\n"
              "  do_for_node n1 FindPhase 2 3\n"
              "  probe_bindings {P} {4}\n"
              "exit T {[116,114,97,99,101]}\n"
              "  set errorInfo\n"
              "  probe_bindings {T} {[116,114,97,99,101]}\n");
}

// The goal for addvariable stands in double quotes, so its brackets and its brace need backslashes
// to keep Tcl from acting on them.
TEST(SessionRequests, WindowSessionAndListingCommands) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach name {CertainDeathNode ZapWindow exit_vorela equationlisting_start
                      equationlisting_addsubmodel equationlisting_addvariable} { fe::stub $name "" }
        try {tk_certain_death(w1)}
        try {tk_kill_window(w1)}
        try {exit_RYN}
        try {tk_equationlisting_start('model.txt', m1)}
        try {tk_equationlisting_addsubmodel(s1, 1, 'm1/s1', null, population)}
        try "tk_equationlisting_addvariable(compartment, 'Tank \{1', 'x+1 (kg)', n5, '0..1', \[f1, f2\], null)"
        puts <[lindex $fe::calls end 3]>
        fe::finish
    )TCL", true);
    // addvariable sends the node n5 first, although it is the fourth argument of the goal. The
    // list [f1,f2] goes as written text with its brackets, not as a Tcl list. Only this listing
    // command is followed by update idletasks. The last line takes element 3 of the recorded call,
    // after the command name, n5 and compartment, and shows that the escaped name reaches the proc
    // as Tank {1.
    EXPECT_EQ(run.output,
              "exit \n"
              "  CertainDeathNode w1\n"
              "  probe_bindings\n"
              "exit \n"
              "  ZapWindow w1\n"
              "  probe_bindings\n"
              "exit \n"
              "  exit_vorela\n"
              "  probe_bindings\n"
              "exit \n"
              "  equationlisting_start {model.txt} m1\n"
              "  probe_bindings\n"
              "exit \n"
              "  equationlisting_addsubmodel s1 {1} {m1/s1} {null} {population}\n"
              "  probe_bindings\n"
              "exit \n"
              "  equationlisting_addvariable n5 {compartment} Tank\\ \\{1 {x+1 (kg)} {0..1} {[f1,f2]} {null}\n"
              "  update idletasks\n"
              "  probe_bindings\n"
              "<Tank {1>\n");
}

}  // namespace
}  // namespace eng::testing
