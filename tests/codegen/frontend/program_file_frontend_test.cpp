// Whole program files end to end: models built in the store through the
// probe, instantiated, and written by protected_build/5 into the stream of
// output_of/3, with the test front end answering clock seconds, glob,
// GetSystemName and the progress box.  The golden files are compared whole;
// g++ checks the C++ one against a reduced run-time support, tclsh parses
// and sources the Tcl one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../scratch_programs.h"
#include "frontend_fixture.h"
#include "program_text_bindings.h"

namespace eng::testing {
namespace {

// Returns the whole file as one string. A file that cannot be opened gives an empty string and no
// error here, so a wrong name or directory is seen only when the caller's comparison fails.
std::string golden(const std::string& name) {
    // CODEGEN_GOLDEN is not defined in this file and has to name the directory of the golden files
    // when the test is compiled. Binary mode keeps line ends untouched, since the texts are
    // compared byte for byte.
    std::ifstream in(std::string(CODEGEN_GOLDEN) + "/" + name, std::ios::binary);
    std::ostringstream text;
    // For an empty or unopened file this inserts nothing and sets the fail bit of text, which does
    // not matter because only str() is read afterwards.
    text << in.rdbuf();
    return text.str();
}

// The front end's answers: a fixed clock; progress keys are recorded.
const std::string front_end = bindings_by_line("S T Tree U Front") + R"TCL(
    fe::stub FillProgressBox ""
    proc GetSystemName {path} { return "\"/native/$path\"." }
    fe::start $ENGINE
    fe::stub clock 1765432100
    proc progress_keys {} {
        lmap call $fe::calls { if {[lindex $call 0] ne "FillProgressBox"} continue; lindex $call 1 }
    }
)TCL";

// Pond (node00001): the stock Stock (node00002) starting at 10, its outflow
// Out (arc00002, 1 a day) into a cloud, and the submodel Cell (node00006)
// standing twice, each holding the variable Size (node00007) of 2.
const std::string pond = front_end + R"TCL(
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Pond'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Stock'))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 10))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00002) to node00004)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'Out'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 1))}
        {is_new_part_of(node00006, node00001)} {has_new_class(node00006, submodel)}
        {has_new_class_refinement(node00006, of(name, 'Cell'))}
        {has_new_class_refinement(node00006, of(multiplication_spec, [count = [2]]))}
        {is_new_part_of(node00007, node00006)} {has_new_class(node00007, variable)}
        {has_new_class_refinement(node00007, of(name, 'Size'))}
        {is_new_part_of(node00008, node00006)} {has_new_class(node00008, function)}
        {is_new_connector(arc00003, from(node00008) to node00007)} {has_new_type(arc00003, influence)}
        {has_new_class_refinement(node00008, of(value, 2))}
    }
)TCL";

// Lake (node00001): the stock Fish (node00002) starting at 5, its inflow
// Births (arc00002) of half the stock, and the submodel Net (node00006),
// three times, at its own step 2, each holding the variable Catch
// (node00007) of 3; the variable Ages (node00009), the written array
// [0.5, 1.5, 2.5], which becomes a constant of the program.
const std::string lake = front_end + R"TCL(
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Lake'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Fish'))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 5))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'Births'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 0.5 * 'Fish'))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, 'Fish', 1)]))}
        {is_new_part_of(node00006, node00001)} {has_new_class(node00006, submodel)}
        {has_new_class_refinement(node00006, of(name, 'Net'))}
        {has_new_class_refinement(node00006, of(multiplication_spec, [count = [3]]))}
        {has_new_class_refinement(node00006, of(step, 2))}
        {is_new_part_of(node00007, node00006)} {has_new_class(node00007, variable)}
        {has_new_class_refinement(node00007, of(name, 'Catch'))}
        {is_new_part_of(node00008, node00006)} {has_new_class(node00008, function)}
        {is_new_connector(arc00004, from(node00008) to node00007)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00008, of(value, 3))}
        {is_new_part_of(node00009, node00001)} {has_new_class(node00009, variable)}
        {has_new_class_refinement(node00009, of(name, 'Ages'))}
        {is_new_part_of(node00010, node00001)} {has_new_class(node00010, function)}
        {is_new_connector(arc00005, from(node00010) to node00009)} {has_new_type(arc00005, influence)}
        {has_new_class_refinement(node00010, of(value, [0.5, 1.5, 2.5]))}
        {has_new_class_refinement(node00010, of(units, array(1, 3)))}
    }
)TCL";

// Top (node00001) holding four submodels of external code: X and Y call
// zeta from ext.h, Z names alpha but includes none, W calls beta from b.h.
const std::string external = front_end + R"TCL(
    fe::build {
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, of(name, 'X'))}
        {has_new_class_refinement(node00002, of(external_code, [include = 'ext.h', procedure = zeta]))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, of(name, 'Y'))}
        {has_new_class_refinement(node00003, of(external_code, [procedure = zeta, include = 'ext.h']))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, submodel)}
        {has_new_class_refinement(node00004, of(name, 'Z'))}
        {has_new_class_refinement(node00004, of(external_code, [include = none, procedure = alpha]))}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, submodel)}
        {has_new_class_refinement(node00005, of(name, 'W'))}
        {has_new_class_refinement(node00005, of(external_code, [include = 'b.h', procedure = beta]))}
    }
    proc include_lines {text} { join [lsearch -all -inline [split $text \n] "#include*"] \n }
)TCL";

// Appended to a model script, this builds the C program and then the Tcl one in the same session.
// The recorded calls are cleared before each build, so the progress keys and clock calls printed
// belong to one language only. The tree is instantiated anew each time because Prolog bindings do
// not outlive the goal. It finishes the front end, so nothing that needs the engine can follow it.
const char* const write_both = R"TCL(
    foreach language {c tcl} {
        set fe::calls {}
        puts [fe::call "instantiate_all(node00001, Tree), output_of(S, protected_build($language, S, 1, Tree, \[\]), T)"]
        puts -nonewline [text_of T]
        puts [progress_keys]
        puts [lmap call $fe::calls { if {[lindex $call 0] ne "clock"} continue; set call }]
    }
    fe::finish
)TCL";

// The keys of one complete build, each reported once and in this order. pl_order and pl_code come
// from build_submodel_functions and pl_meta from the metadata stage, so a build that stops early
// shows a shorter line. The newline is the one puts adds.
const char* const progress_line = "pl_name pl_expr pl_xref pl_sort pl_loop pl_const pl_struct pl_order pl_code pl_meta\n";

// Pairs a model script with the stem of its golden files, so that one loop can serve all the
// models.
struct GoldenModel {
    // Gives the files name.cpp and name.tcl in the golden directory and labels failures in the
    // trace.
    const char* name;
    // Points at one of the script strings above and does not own it; those strings have static
    // storage and outlive the table.
    const std::string* model;
};

// A model added here needs both a .cpp and a .tcl golden file, because the loop reads the two
// without asking whether they exist.
const GoldenModel golden_models[] = {{"pond", &pond}, {"lake", &lake}};

// Each model's program, in both targets, against its golden files: g++
// takes the C++ text with the reduced run-time support; the Tcl text is
// complete, sources without the run-time support (its include lines are
// comments), and its exit procedure frees the model's namespace.
TEST(ProgramFileFrontEnd, SmallModelsAreWrittenWholeAsTheirGoldenFiles) {
    for (const GoldenModel& m : golden_models) {
        // The expectations below are the same for each model, so without this trace a failure
        // would not say which one it belongs to.
        SCOPED_TRACE(m.name);
        const std::string cxx = golden(std::string(m.name) + ".cpp");
        const std::string tcl = golden(std::string(m.name) + ".tcl");
        // The model script starts the front end and fills the store; write_both does the building
        // and finishes the session, so the two have to be joined in this order.
        const auto run = run_front_end(*m.model + write_both, true);
        // The expected output follows the loop in write_both: C first, then Tcl, each with the
        // answer exit, the program text, the progress keys and the clock calls. The last is a Tcl
        // list of calls, so {clock seconds} standing once means the time was asked for once per
        // program; a second request would add a second braced element.
        EXPECT_EQ(run.output, "exit\n" + cxx + progress_line + "{clock seconds}\n" + "exit\n" + tcl +
                                  progress_line + "{clock seconds}\n");

        // The checks from here on use the golden texts and not the output of the run. They speak
        // for the generated program only together with the comparison above, which is not fatal,
        // so they run even when it fails.
        ScratchPrograms scratch;
        const std::string source = scratch.saved("model.cpp", cxx);
        // -fsyntax-only parses and type-checks without producing an object file, and -I lets the
        // angle-bracket include lines find the support directory beside the golden files. An empty
        // golden text would pass this step too; it is the comparison above that catches a missing
        // file.
        EXPECT_EQ(scratch.output_of({"g++", "-std=c++17", "-fsyntax-only", "-Wall", "-I",
                                     std::string(CODEGEN_GOLDEN) + "/support", source}),
                  "");
        const std::string script = scratch.saved("model.tcl", tcl);
        // info complete only tells whether braces, quotes and brackets are closed, so the script
        // is sourced as well to have its commands run. The namespace is looked up before and after
        // do_exitmodel: Tcl puts off deleting a namespace while a procedure in it is still active,
        // so the second look has to come after the call has returned.
        const std::string check = scratch.saved("check.tcl", R"TCL(
            set f [open [lindex $argv 0]]
            puts [info complete [read $f]]
            close $f
            source [lindex $argv 0]
            puts [namespace exists RYN_model<>]
            RYN_model<>::do_exitmodel
            puts [namespace exists RYN_model<>]
        )TCL");
        // tclsh hands the arguments after the script name to it as argv, so element 0 is the path
        // of the model. The three lines say that the text is complete, that the namespace exists
        // after sourcing, and that it is gone after the exit procedure.
        EXPECT_EQ(scratch.output_of({"tclsh", check, script}), "1\n1\n0\n");
    }
}

// What the pond's golden texts must show: this alone among the globals, no
// include line before the constants, the model's name number 100 in its
// row, the exit procedure deleting what it runs in.
TEST(ProgramFileFrontEnd, ThePondsGoldenFilesShowTheFixedSections) {
    // No engine runs in this test. It reads the stored files alone, so it guards them against
    // being regenerated with a fixed section lost, which the whole-file comparison would then
    // accept.
    const std::string cxx = golden("pond.cpp");
    const std::string tcl = golden("pond.tcl");
    for (const std::string* text : {&cxx, &tcl}) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test
        // that does not scan the rest of the text.
        EXPECT_EQ(text->rfind("#include <support1.cpp>\n", 0), 0u);
        EXPECT_TRUE(text->ends_with("\n#include <support2.cpp>\n"));
    }
    // The pieces form one string, so the lines have to follow each other directly. In C++ the
    // words global this sit inside a comment, while Tcl runs them as a command. The date is the
    // value the clock stub returns; another stub value would need new golden files.
    EXPECT_NE(cxx.find("/* GLOBAL DECLARATIONS */\n/* global this\n */\nchar vorela_identifier[] = "
                       "\"program='RYN',version=10.800000,date=1765432100,\";\n"),
              std::string::npos);
    // Searching for both lines as one string proves that nothing, an include line among others,
    // stands between them. The size 2 is the phase count of 1 plus one.
    EXPECT_NE(cxx.find("double dts[2];\n/* CONSTANT DECLARATIONS */\n"), std::string::npos);
    // The search text ends in a comma and a space after 100, so a longer number that merely begins
    // with these digits does not match. The path {1, 0} is that of the outermost model.
    EXPECT_NE(cxx.find("{\"node00001\", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},\n {1, 0}, 100, "), std::string::npos);
    // The closing comment says dummy although the procedure is do_exitmodel; the text is matched
    // as it is written, so changing either name in the generator breaks this line.
    EXPECT_NE(cxx.find("    /* FREE ALL DATA STRUCTURES */\n\nvoid do_exitmodel () {\n\n    delete this;\n\n"
                       "}; /* end(procedure,dummy) */\n"),
              std::string::npos);
    EXPECT_NE(tcl.find(";# GLOBAL DECLARATIONS\nglobal this\nvariable vorela_identifier\n"), std::string::npos);
    // The Tcl counterpart of delete this: the procedure removes the namespace it runs in, which
    // the sourcing check of the previous test observes from outside.
    EXPECT_NE(tcl.find("    ;# FREE ALL DATA STRUCTURES\n\nproc do_exitmodel  {} {\n\n"
                       "    namespace delete [namespace current]\n\n} ;# end(procedure,dummy)\n"),
              std::string::npos);
}

TEST(ProgramFileFrontEnd, ThePhaseCountSizesTheStepTablesAndNoPhaseStopsAfterTheFirstLine) {
    // The whole program is cut down to the lines of interest: the pattern double *ts* matches the
    // declarations of both ts and dts. In the second goal on_exception catches the error, binds it
    // to E and goes on with true, so output_of still succeeds and T holds what was written before
    // the error.
    const auto run = run_front_end(pond + R"TCL(
        puts [fe::call {instantiate_all(node00001, Tree), output_of(S, protected_build(c, S, 3, Tree, []), T)}]
        puts [join [lsearch -all -inline [split [text_of T] \n] "*phasecount*"] \n]
        puts [join [lsearch -all -inline [split [text_of T] \n] "double *ts*"] \n]
        puts [fe::call {instantiate_all(node00001, Tree), output_of(S, on_exception(E,\
            protected_build(tcl, S, 0, Tree, []), true), T)}]
        puts -nonewline [text_of T]
        fe::finish
    )TCL", true);
    // Three phases give tables of four elements, one more than the count, just as one phase gives
    // two in the pond. With no phases the first include line is already out when the count is
    // refused, so a caller that catches no_phases is left with that one line in its stream.
    EXPECT_EQ(run.output,
              "exit\n"
              "int phasecount = 3;\n"
              "double ts[4];\n"
              "double dts[4];\n"
              "E = no_phases\n"
              "exit\n"
              "#include <support1.cpp>\n");
}

TEST(ProgramFileFrontEnd, ExternalProceduresAreReservedOnceAndTheirFilesIncludedByNativeName) {
    // Only the ground front of U can be printed, since its tail is open. The five names picked,
    // elements 71 to 75 counted from zero, show the two procedures with one neighbour or more on
    // either side; adding a reserved name ahead of them shifts this window. regexp -inline without
    // -all returns the first match only, which is the row of the outermost model.
    const auto run = run_front_end(external + R"TCL(
        fe::stub glob {../Functions/lib.cpp}
        puts [fe::call {findall(P, uses_ext_proc(node00001, P), Ps)}]
        puts [fe::call {program_used_names(node00001, U), get_ground_part(U, Front)}]
        puts [lrange [split [string trim $::bound(Front) {[]}] ,] 71 75]
        puts [fe::call {instantiate_all(node00001, Tree), output_of(S, protected_build(c, S, 1, Tree, ['fresh.cpp']), T)}]
        puts [include_lines [text_of T]]
        puts [regexp -inline {\{1, 0\}, [0-9]+,} [text_of T]]
        puts [lmap call $fe::calls { if {[lindex $call 0] ne "glob"} continue; set call }]
        fe::finish
    )TCL", true);
    // beta and zeta in their sorted places before the run-time names; Z's
    // alpha nowhere, so the model's own name is number 102.
    EXPECT_EQ(run.output,
              "P = _\n"
              "Ps = [beta,zeta,zeta]\n"
              "exit\n"
              "exit\n"
              "xalloc xor beta zeta tree\n"
              "exit\n"
              "#include <support1.cpp>\n"
              "#include \"../Functions/lib.cpp\"\n"
              "#include \"fresh.cpp\"\n"
              "#include \"/native/ext.h\"\n"
              "#include \"/native/b.h\"\n"
              "#include <support2.cpp>\n"
              "{{1, 0}, 102,}\n"
              "{glob -nocomplain ../Functions/*.cpp}\n");
}

// A program stage that fails without an error fails the build: a front
// end whose native name is no quoted text leaves the include lines
// unwritten, and with them everything after them.
TEST(ProgramFileFrontEnd, AStageThatFailsWithoutAnErrorFailsTheBuildBeforeTheMetadata) {
    // This definition replaces the one from the shared front end, whose answers are quoted text
    // followed by a full stop; plain. reads as a bare atom instead. outcome_of turns the failure
    // of the build into the binding Outcome = failed, so the surrounding output_of succeeds and
    // the partial text can be inspected.
    const auto run = run_front_end(external + R"TCL(
        proc GetSystemName {path} { return plain. }
        puts [fe::call {instantiate_all(node00001, Tree),\
            output_of(S, outcome_of(protected_build(tcl, S, 1, Tree, []), Outcome), T)}]
        puts -nonewline [text_of T]
        fe::finish
    )TCL", true);
    // The text breaks off after dts, the point at which the full program goes on to its include
    // lines. In Tcl the two step tables are declared without a size, so the phase count shows only
    // in phasecount.
    EXPECT_EQ(run.output,
              "Outcome = failed\n"
              "exit\n"
              "#include <support1.cpp>\n"
              ";# GLOBAL DECLARATIONS\n"
              "global this\n"
              "variable vorela_identifier\n"
              "set vorela_identifier \"program='RYN',version=10.800000,date=1765432100,\"\n"
              "variable phasecount\n"
              "set phasecount 1\n"
              "variable ts\n"
              "variable dts\n");
}

// a = b and b = a.
TEST(ProgramFileFrontEnd, ACircularModelIsReportedBeforeAnyProcedureIsWritten) {
    // Each variable takes its value from a function that names the other one: arc00003 leads from
    // b into the function of a, and arc00004 from a into the function of b. The role attributes
    // tie the names in the two expressions to these arcs. The error is caught so that the text and
    // the progress keys up to that point can still be read.
    const auto run = run_front_end(front_end + R"TCL(
        fe::build {
            {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
            {has_new_class_refinement(node00001, of(name, 'Top'))}
            {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
            {has_new_class_refinement(node00002, of(name, a))}
            {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
            {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
            {has_new_class_refinement(node00003, of(value, b))}
            {is_new_part_of(node00004, node00001)} {has_new_class(node00004, variable)}
            {has_new_class_refinement(node00004, of(name, b))}
            {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
            {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
            {has_new_class_refinement(node00005, of(value, a))}
            {is_new_connector(arc00003, from(node00004) to node00003)} {has_new_type(arc00003, influence)}
            {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, b, 1)]))}
            {is_new_connector(arc00004, from(node00002) to node00005)} {has_new_type(arc00004, influence)}
            {has_new_attribute(arc00004, of(role, [use(none, in_hierarchy, a, 1)]))}
        }
        puts [fe::call {instantiate_all(node00001, Tree), output_of(S, on_exception(E,\
            protected_build(c, S, 1, Tree, []), true), T)}]
        puts [string first "EVALUATION PROCEDURE" [text_of T]]
        puts [expr {[string first "class RYN_model" [text_of T]] >= 0}]
        puts [progress_keys]
        fe::finish
    )TCL", true);
    // string first answers -1 when the text does not occur, so no evaluation procedure was begun,
    // while the 1 says that the class head was already written. The keys end at pl_order, without
    // pl_code and pl_meta: the circle is found while the evaluation order is worked out, and a
    // caller is left with an unfinished program in the stream.
    EXPECT_EQ(run.output,
              "E = circular_evaluation([a,b])\n"
              "exit\n"
              "-1\n"
              "1\n"
              "pl_name pl_expr pl_xref pl_sort pl_loop pl_const pl_struct pl_order\n");
}

// The frame of each procedure, whatever its blocks: advancemodel and an
// empty updatemodel alike, the graph set-up in evalmodel alone.
TEST(ProgramFileFrontEnd, EveryProcedureHasItsFrameAndOnlyEvalmodelSetsUpTheGraphs) {
    // build_submodel_functions is called on its own with empty block lists, so no model has to be
    // built and the text that remains is the frame itself. The two graph rows are passed in by
    // hand. progress_keys is read once at the end without clearing the calls, so it covers both
    // languages.
    const auto run = run_front_end(front_end + R"TCL(
        foreach language {c tcl} {
            puts [fe::call "output_of(S, build_submodel_functions($language, 2, \[\], \[\], \[\], \[x|_\],\
                \[\[101, g, 1\], \[102, h, 2\]\], S), T)"]
            puts -nonewline [text_of T]
        }
        puts [fe::call {generate_graph_handlers([[101, g, 1], [102, h, 2]], C1), generate_graph_handlers([], C2)}]
        puts [progress_keys]
        fe::finish
    )TCL", true);
    // The three procedures come in the order advancemodel, updatemodel, evalmodel, in both targets
    // with the same sections. A graph row such as [101, g, 1] becomes one setup_graph_data call
    // with the same three arguments, guarded by phase -2 so that other phases skip it; an empty
    // list of graphs gives an empty list of calls. The keys pl_order and pl_code stand twice, once
    // for each language.
    EXPECT_EQ(run.output,
              "exit\n"
              "/* EVALUATION PROCEDURE DECLARATION */\n"
              "\n"
              "void advancemodel (int phase) {\n"
              "\n"
              "/* CONSTANT DECLARATIONS */\n"
              "\n"
              "/* global this\n"
              " */\n"
              "\n"
              "/* STRUCTURE TYPE DECLARATIONS */\n"
              "\n"
              "\n"
              "    /* UPDATE FUNCTION VALUES */\n"
              "\n"
              "\n"
              "}; /* end(procedure,advancemodel) */\n"
              "\n"
              "/* EVALUATION PROCEDURE DECLARATION */\n"
              "\n"
              "void updatemodel (int phase) {\n"
              "\n"
              "/* CONSTANT DECLARATIONS */\n"
              "\n"
              "/* global this\n"
              " */\n"
              "\n"
              "/* STRUCTURE TYPE DECLARATIONS */\n"
              "\n"
              "\n"
              "    /* UPDATE FUNCTION VALUES */\n"
              "\n"
              "\n"
              "}; /* end(procedure,updatemodel) */\n"
              "\n"
              "/* EVALUATION PROCEDURE DECLARATION */\n"
              "\n"
              "void evalmodel (int phase) {\n"
              "\n"
              "/* CONSTANT DECLARATIONS */\n"
              "\n"
              "/* global this\n"
              " */\n"
              "\n"
              "/* STRUCTURE TYPE DECLARATIONS */\n"
              "\n"
              "    if (phase== -2) {\n"
              "        setup_graph_data(101, g, 1);\n"
              "        setup_graph_data(102, h, 2);\n"
              "    }; /* end(cond,initializing) */\n"
              "\n"
              "    /* UPDATE FUNCTION VALUES */\n"
              "\n"
              "\n"
              "}; /* end(procedure,evalmodel) */\n"
              "\n"
              "exit\n"
              ";# EVALUATION PROCEDURE DECLARATION\n"
              "\n"
              "proc advancemodel  {phase} {\n"
              "\n"
              ";# CONSTANT DECLARATIONS\n"
              "\n"
              "global this\n"
              "\n"
              ";# STRUCTURE TYPE DECLARATIONS\n"
              "\n"
              "\n"
              "    ;# UPDATE FUNCTION VALUES\n"
              "\n"
              "\n"
              "} ;# end(procedure,advancemodel)\n"
              "\n"
              ";# EVALUATION PROCEDURE DECLARATION\n"
              "\n"
              "proc updatemodel  {phase} {\n"
              "\n"
              ";# CONSTANT DECLARATIONS\n"
              "\n"
              "global this\n"
              "\n"
              ";# STRUCTURE TYPE DECLARATIONS\n"
              "\n"
              "\n"
              "    ;# UPDATE FUNCTION VALUES\n"
              "\n"
              "\n"
              "} ;# end(procedure,updatemodel)\n"
              "\n"
              ";# EVALUATION PROCEDURE DECLARATION\n"
              "\n"
              "proc evalmodel  {phase} {\n"
              "\n"
              ";# CONSTANT DECLARATIONS\n"
              "\n"
              "global this\n"
              "\n"
              ";# STRUCTURE TYPE DECLARATIONS\n"
              "\n"
              "    if {$phase== -2} {\n"
              "        setup_graph_data 101 g 1\n"
              "        setup_graph_data 102 h 2\n"
              "    } ;# end(cond,initializing)\n"
              "\n"
              "    ;# UPDATE FUNCTION VALUES\n"
              "\n"
              "\n"
              "} ;# end(procedure,evalmodel)\n"
              "\n"
              "C1 = [setup_graph_data(101,g,1),setup_graph_data(102,h,2)]\n"
              "C2 = []\n"
              "exit\n"
              "pl_order pl_code pl_order pl_code\n");
}

}  // namespace
}  // namespace eng::testing
