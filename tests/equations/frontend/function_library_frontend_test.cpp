// The function library loader end to end: the probe, driven by the test
// front end, reads library folders that each test makes for itself under
// an installation folder (::VORELA_PATH) and the front end's preferences
// folder.  The test front end lists folders sorted, so the reading order
// is known.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `lib built-in|local PATH TEXT` writes a library file below that library's
// Functions folder; `load` reads both libraries and prints the answer with
// its descriptions, then every question asked meanwhile (the message's key
// and arguments joined by "|", then icon, parent and buttons); `goal G`
// prints a goal's answer and bindings.  Paths show as INSTALL and PREFS.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc GetSystemName {path} { return "\"$path\"." }
    proc ExpandMessage {key} { return {%1$s at [%3$s]} }
    proc Query {message icon parent extra buttons} {
        lappend ::shown "Query [join $message |] / $icon $parent $buttons"
        return [lindex $buttons 0]
    }
    fe::start $ENGINE
    set ::VORELA_PATH [file join $fe::tmpdir install]
    proc show {text} { puts [fe::name_paths $text $fe::prefsdir PREFS $::VORELA_PATH INSTALL] }
    proc lib {which path text} {
        set folder [expr {$which eq "local" ? $fe::prefsdir : $::VORELA_PATH}]
        set path [file join $folder Functions $path]
        file mkdir [file dirname $path]
        set f [open $path wb]
        puts -nonewline $f [encoding convertto utf-8 $text]
        close $f
    }
    proc goal {g} {
        set fe::bindings {}
        show "[fe::call $g] $fe::bindings"
    }
    proc load {} {
        set ::shown {}
        goal {read_library_funx(D)}
        foreach q $::shown { show "  $q" }
    }
)TCL";

// Runs one test body after the prelude, which has already started the engine, and ends the
// session. The replacement touches every underscore followed by digits, so a name such as a_1 in a
// test's data would lose its number too.
std::string run(const std::string& body) {
    const FrontEndRun run = run_front_end(prelude + body + "\nfe::finish\n", true);
    // Unbound variables print with their numbers, which vary.
    return std::regex_replace(run.output, std::regex("_[0-9]+"), "_");
}

// The macro twice is added before the load and is missing from the final list, so a load drops
// earlier Local macros even when it finds no file to read.
TEST(FunctionLibraryFrontEnd, WithoutLibraryFoldersOnlyTheBuiltInMacrosRemain) {
    // The transcript is cut at its length before the load and filtered to set and glob commands.
    // With one argument Tcl's set only reads the variable, and -nocomplain makes glob return an
    // empty list where nothing matches.
    EXPECT_EQ(run(R"TCL(
        goal {add_macro('Local', twice(x) = x + x, N)}
        set before [llength $fe::transcript]
        load
        foreach line [lrange $fe::transcript $before end] {
            if {[regexp {^> send_tcl_cmd (set|glob) } $line]} { show $line }
        }
        goal {findall(C, macro_expansion(C, _), L)}
    )TCL"),
              "exit N twice\n"
              "exit D {[]}\n"
              "> send_tcl_cmd set ::VORELA_PATH\n"
              "> send_tcl_cmd glob -nocomplain {INSTALL/Functions//*}\n"
              "> send_tcl_cmd glob -nocomplain {PREFS/Functions//*}\n"
              "exit C _ L {['Built-in','Built-in']}\n");
}

// jitter is declared with sample, so it must appear both as a function and in the separate sample
// relation. The last goal binds the two unnamed types of first to different atoms, which works
// only if they are stored as separate variables.
TEST(FunctionLibraryFrontEnd, ProceduresAreStoredInReadingOrderAndDescribedWithNamedTypes) {
    // Unnamed types are numbered from the result onwards: first returns type1 and takes
    // list(type2), although the argument is printed first. The named type T is stored as the atom
    // 'T' and keeps its name, while the numbers appear only in the description and the stored fact
    // keeps its variables.
    EXPECT_EQ(run(R"TCL(
        lib local maths/extra.pl {function(hypot, real, [real, real]).
sample(jitter, real, []).   % draws anew each time
function(first, _, [list(_)]).
function(pick, T, [list(T)]).
}
        load
        goal {findall(C/N/R/A, function(C, N, R, A), L)}
        goal {findall(N, sample(N), L)}
        goal {function('Local', first, R, [list(A)]), R = result, A = argument}
    )TCL"),
              "exit D {['{Local {maths/extra}} procedure hypot (real, real) returns real',"
              "'{Local {maths/extra}} procedure jitter () returns real',"
              "'{Local {maths/extra}} procedure first (list(type2)) returns type1',"
              "'{Local {maths/extra}} procedure pick (list(T)) returns T']}\n"
              "exit C _ N _ R _ A _ L {['Local'/hypot/real/[real,real],'Local'/jitter/real/[],"
              "'Local'/first/_/[list(_)],'Local'/pick/'T'/[list('T')]]}\n"
              "exit N _ L {[jitter]}\n"
              "exit R result A argument\n");
}

// The files are written in the opposite order to the one expected, so the result cannot come from
// the order of creation. The folder a sorts before b.pl, which puts la ahead of lb.
TEST(FunctionLibraryFrontEnd, BuiltInDescriptionsComeFirstAndEachLibraryInListingOrder) {
    EXPECT_EQ(run(R"TCL(
        lib local b.pl {function(lb, int, []).}
        lib local a/z.pl {function(la, int, []).}
        lib built-in core.pl {function(core, int, [int]).}
        load
        goal {findall(C-N, function(C, N, _, _), L)}
    )TCL"),
              "exit D {['{Built-in {core}} procedure core (int) returns int',"
              "'{Local {a/z}} procedure la () returns int','{Local {b}} procedure lb () returns int']}\n"
              "exit C _ N _ L {['Built-in'-core,'Local'-la,'Local'-lb]}\n");
}

// Two files share the name Hidden.pl, and only the one directly under Functions goes without a
// description. Its function, macro and longhand facts must still answer goals.
TEST(FunctionLibraryFrontEnd, HiddenFileInTheRootAddsItsFactsButListsNoDescription) {
    EXPECT_EQ(run(R"TCL(
        lib local Hidden.pl {function(secret, real, []).
quiet(X) --> X.
longhand(secs, s).
}
        lib local sub/Hidden.pl {function(shown, real, []).}
        load
        goal {findall(N, function(_, N, _, _), L)}
        goal {findall(M, macro_expansion('Local', M), L)}
        goal {longhand(secs, U)}
    )TCL"),
              "exit D {['{Local {sub/Hidden}} procedure shown () returns real']}\n"
              "exit N _ L {[secret,shown]}\n"
              "exit M _ L {[(quiet(_)-->_)]}\n"
              "exit U s\n");
}

// Good records stand before and after the bad ones, so the test fails if one bad record ends the
// reading of the file. foo directly follows the misread record and gets its own warning, which
// shows that reading resumes at the very next record.
TEST(FunctionLibraryFrontEnd, RefusedAndMisreadRecordsAreWarnedAndTheOthersLoaded) {
    // load collects the questions while the files are read and prints them after the answer, so
    // the warnings follow D here. A record that reads but has no accepted form is reported with
    // its term, functor and arguments; foo has none, hence [].
    EXPECT_EQ(run(R"TCL(
        lib local odd.pl {function(before, real, []).
foo(1, 2).
function(broken, real, [).
foo.
function(after, real, []). % 5 % 6
}
        load
        goal {findall(N, function(_, N, _, _), L)}
    )TCL"),
              "exit D {['{Local {odd}} procedure before () returns real',"
              "'{Local {odd}} procedure after () returns real']}\n"
              "  Query bad_user_fn_format|odd|foo(1,2)|foo|[1,2] / warning user_defns ok\n"
              // The read error's message shows the pre-passed text from the
              // error point on.
              "  Query user_fn_misparse|odd|unexpected \")\" at [).\n"
              "'foo'.\n"
              "'function'('after', 'real', []). \n"
              "] / warning user_defns ok\n"
              "  Query bad_user_fn_format|odd|foo|foo|[] / warning user_defns ok\n"
              "exit N _ L {[before,after]}\n");
}

// The closing brace ends the Tcl word and is not part of the file, so the text stops right after
// int, without bracket, full stop or newline. A single warning shows that the loader stops at the
// end of the file instead of trying the same text again.
TEST(FunctionLibraryFrontEnd, LastRecordWithoutItsFullStopIsWarnedOnce) {
    EXPECT_EQ(run(R"TCL(
        lib local tail.pl {function(whole, int, []).
function(cut, int}
        load
    )TCL"),
              "exit D {['{Local {tail}} procedure whole () returns int']}\n"
              "  Query user_fn_misparse|tail|unexpected end of file at [] / warning user_defns ok\n");
}

// A library file is outside input: a record whose parts could stand for
// every name or unit, or that would run as something else, is refused.
TEST(FunctionLibraryFrontEnd, RecordsThatWouldAnswerForEverythingAreRefused) {
    // The six records give six warnings in file order. An unbound name or unit would match every
    // lookup, real and none are not argument lists, and 1 cannot head a macro. The last goal still
    // finds only the preferences folder, so elsewhere was never added.
    EXPECT_EQ(run(R"TCL(
        lib local forms.pl {function(_, int, []).
function(k, int, real).
sample(s, int, none).
baseline(_, m).
1 --> x.
use_pref_dir(elsewhere).
}
        load
        goal {findall(N, function(_, N, _, _), L)}
        goal {findall(N, sample(N), L)}
        goal {findall(U, baseline(U, _), L)}
        goal {use_pref_dir(P)}
    )TCL"),
              "exit D {[]}\n"
              "  Query bad_user_fn_format|forms|function(_,int,[])|function|[_,int,[]] / warning user_defns ok\n"
              "  Query bad_user_fn_format|forms|function(k,int,real)|function|[k,int,real] / warning user_defns ok\n"
              "  Query bad_user_fn_format|forms|sample(s,int,none)|sample|[s,int,none] / warning user_defns ok\n"
              "  Query bad_user_fn_format|forms|baseline(_,m)|baseline|[_,m] / warning user_defns ok\n"
              "  Query bad_user_fn_format|forms|1-->x|-->|[1,x] / warning user_defns ok\n"
              "  Query bad_user_fn_format|forms|use_pref_dir(elsewhere)|use_pref_dir|[elsewhere] / warning user_defns ok\n"
              "exit N _ L {[]}\n"
              "exit N _ L {[]}\n"
              "exit U _ L {[]}\n"
              "exit P {'PREFS'}\n");
}

// Three cases are covered: a file without the .pl ending, a folder whose name ends in .pl, and a
// file that is not valid UTF-8. Only the folder causes a warning.
TEST(FunctionLibraryFrontEnd, FilesThatCannotBeReadContributeNothing) {
    // lib writes UTF-8, so latin.pl is first made empty and then rewritten in binary mode with the
    // lone byte e9. folder.pl is tried as a file, which gives the warning, and is also searched as
    // a folder, so inner is still loaded.
    EXPECT_EQ(run(R"TCL(
        lib local notes/readme.txt {function(readme, int, []).}
        lib local folder.pl/inner.pl {function(inner, int, []).}
        lib local latin.pl {}
        set f [open [file join $fe::prefsdir Functions latin.pl] wb]
        puts -nonewline $f "function(caf\xe9, int, \[\])."
        close $f
        load
        goal {findall(N, function(_, N, _, _), L)}
    )TCL"),
              "exit D {['{Local {folder.pl/inner}} procedure inner () returns int']}\n"
              "  Query bad_access|error(io_error(open,PREFS/Functions/folder.pl),context(open/3,Is a directory))"
              " / warning top ok\n"
              "exit N _ L {[inner]}\n");
}

// Read as a glob pattern, [old] matches one of the letters o, l and d, so an unescaped listing of
// the first folder would find the contents of "maths o" instead. Each function must therefore
// appear once, under its own folder.
TEST(FunctionLibraryFrontEnd, FolderNamedWithGlobCharactersListsOnlyItsOwnEntries) {
    EXPECT_EQ(run(R"TCL(
        lib local {maths [old]/x.pl} {function(old, int, []).}
        lib local {maths o/y.pl} {function(other, int, []).}
        load
    )TCL"),
              "exit D {['{Local {maths [old]/x}} procedure old () returns int',"
              "'{Local {maths o/y}} procedure other () returns int']}\n");
}

// Both definitions of twice are described, but expansion uses the built-in one, which is read
// first: twice(y) becomes y+y and not 2*y. The macro unused is warned about because Y is not among
// its parameters, yet it stays in the list.
TEST(FunctionLibraryFrontEnd, MacrosAreDescribedAndTheFirstReadWins) {
    EXPECT_EQ(run(R"TCL(
        lib built-in logic.pl {twice(X) --> X + X.}
        lib local logic.pl {twice(X) --> 2 * X.
unused(X) --> Y.
}
        load
        goal {expand_library(twice(y), E)}
    )TCL"),
              "exit D {['{Built-in {logic}} macro twice','{Local {logic}} macro twice','{Local {logic}} macro unused']}\n"
              "  Query unused_macro_param|unused(X)-->Y|Y / warning user_defns ok\n"
              "exit E y+y\n");
}

// This is the reverse of the macro rule: the local 61*s comes before the built-in 60*s, although
// the built-in library is read first. Unit facts add no descriptions, so D is empty.
TEST(FunctionLibraryFrontEnd, LocalUnitFactsAreFoundBeforeBuiltInOnes) {
    // The installation folder is switched to the shared test data, which supplies 60*s and the
    // baseline units. Only local files may be written here, since lib built-in would now write
    // into that data.
    EXPECT_EQ(run("set ::VORELA_PATH " + tcl_word(EQUATIONS_TEST_DATA) + R"TCL(
        lib local units.pl {unit_definition(min, 61*s).}
        load
        goal {findall(D, unit_definition(min, D), L)}
        goal {findall(U, baseline(U, _), L)}
    )TCL"),
              "exit D {[]}\n"
              "exit D _ L {[61*s,60*s]}\n"
              "exit U _ L {[kg,s,m]}\n");
}

// The files are empty, so everything declared comes from their names: the fragment, then its
// result, then its inputs, each with an optional type code.
TEST(FunctionLibraryFrontEnd, FragmentFilesAreDeclaredByTheirNames) {
    // A comma sorts before a full stop, so the name with the untyped Out is read first. Its parts
    // are kept as written, including 'In.r', and its description has no types. With every part
    // typed the codes are removed, and r and i2 become real and int. The other two names are
    // declared nowhere.
    EXPECT_EQ(run(R"TCL(
        foreach name {{stats/movavg,Out.r,In.r,Window.i2.vrl} {stats/movavg,Out,In.r,Window.vrl}
                      {stats/movavg,Out.r,In.vrl} {movavg,Out.r.vrl}} {
            lib local $name {}
        }
        load
        goal {findall(F/N/R/P, fragment_expansion('Local', F, N, R, P), L)}
    )TCL"),
              "exit D {['{Local {stats}} fragment movavg','{Local {stats}} fragment movavg (real, int) returns real']}\n"
              "exit F _ N _ R _ P _ L {['PREFS/Functions/stats/movavg,Out,In.r,Window.vrl'/movavg/'Out'/['In.r','Window'],"
              "'PREFS/Functions/stats/movavg,Out.r,In.r,Window.i2.vrl'/movavg/'Out'/['In','Window']]}\n");
}

// The body prints with puts because goal and load go through show, which reads ::VORELA_PATH
// itself and would fail in Tcl once the variable is unset.
TEST(FunctionLibraryFrontEnd, FrontEndErrorForTheInstallationFolderPassesOn) {
    EXPECT_EQ(run(R"TCL(
        unset ::VORELA_PATH
        puts [fe::call {read_library_funx(D)}]
    )TCL"),
              "{can't read \"::VORELA_PATH\": no such variable} calling read_library_funx(D).\n");
}

// These goals call the loader's steps directly, without a full load, so facts pile up from one
// goal to the next. The quoted goals let Tcl fill in the paths; the braced ones keep their square
// brackets from being run as commands.
TEST(FunctionLibraryFrontEnd, ProbeReachesTheLoaderAndFragmentRelationsByName) {
    // With /elsewhere/ as root the file path does not start with the root, and the goal fails. The
    // fragment file is never created, so load_fragment_macro works from the path alone. Code 44 is
    // the comma: an empty piece between two commas is kept, and empty text gives one empty piece.
    // r2 and r02 share the number 2, so binding X also binds Y. spell_out numbers from its second
    // argument, giving type4 and type5.
    EXPECT_EQ(run(R"TCL(
        lib local maths/extra.pl {function(hypot, real, [real, real]).}
        set root "$fe::prefsdir/Functions/"
        goal "read_func_tree('$root', '${root}maths', 'Local', D)"
        goal "read_func_file('${root}maths/extra.pl', '$root', 'Built-in', D)"
        goal "read_func_file('${root}maths/extra.pl', '/elsewhere/', 'Local', D)"
        goal {read_funcs(hidden, _, "'sample'('s', 'int', []).\n'two'(X) --> X.\n", 'Local', D)}
        goal "load_fragment_macro('${root}a/f,Y.r,X.i.vrl', '$root', 'Local', D)"
        goal {findall(N/P, fragment_expansion(_, _, N, _, P), L)}
        goal {findall(N, sample(N), L)}
        goal {split_into_list("a,,b", 44, P)}
        goal {split_into_list("", 44, P)}
        goal {match_to_pl_vars("r2", M, T, X), match_to_pl_vars("r02", M, _, Y), X = shared}
        goal {convert_formal_params(["In", "i2"], _, C, T)}
        goal {spell_out([_, list(_)], 1)}
        goal {Ts = [_, list(_)], spell_out(Ts, 4), make_arg_list(Ts, C), sys_atom_chars(A, C)}
    )TCL"),
              "exit D {['{Local {maths/extra}} procedure hypot (real, real) returns real']}\n"
              "exit D {['{Built-in {maths/extra}} procedure hypot (real, real) returns real']}\n"
              "fail \n"
              "exit D {['{Local {hidden}} procedure s () returns int','{Local {hidden}} macro two']}\n"
              "exit D {['{Local {a}} fragment f (int) returns real']}\n"
              "exit N _ P _ L {[f/['X']]}\n"
              "exit N _ L {[s]}\n"
              "exit P {[[97],[],[98]]}\n"
              "exit P {[[]]}\n"
              "exit M {[tie(5,'2',shared)|_]} T real X shared Y shared\n"
              "exit C 'In' T int\n"
              "exit \n"
              "exit Ts {[type4,list(type5)]} C {[116,121,112,101,52,44,32,108,105,115,116,40,116,121,112,101,53,41]}"
              " A {'type4, list(type5)'}\n");
}

}  // namespace
}  // namespace eng::testing
