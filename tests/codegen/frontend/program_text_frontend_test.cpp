// The program text relations end to end: the probe, driven by the test
// front end, reaches each by its own name and arity; output_of/3 collects
// what writers write.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each binding on a line of its own, except those named in ::quiet;
// `text_of` prints the text of a code list bound to a variable.
const std::string prelude = R"TCL(
    set ::quiet {S S2 T J K}
    proc probe_bindings {args} {
        array set ::bound $args
        foreach {name value} $args { if {$name ni $::quiet} { puts "$name = $value" } }
        return ""
    }
    proc text_of {variable} { join [lmap c [split [string trim $::bound($variable) {[]}] ,] { format %c $c }] "" }
    fe::start $ENGINE
)TCL";

// T is quiet, so each call prints only its answer and text_of then turns the code list in T back
// into characters. The third goal nests one output_of in another: "inner" goes to S2 and is
// collected there, so the outer T is an empty list, which text_of gives as no text between the
// angle brackets.
TEST(ProgramTextFrontEnd, OutputOfGivesWhatTheWritersWroteToItsStream) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {output_of(S, (start_comment(c, S), split_lines(c, '{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {12, 13}}', S), end_comment(c, S)), T)}]
        puts [text_of T]
        puts [fe::call {output_of(S, (start_comment(tcl, S), split_lines(tcl, "{{1 2 3 4 5 6 7 8 9 10 11 12 13} {14 15}}", S), end_comment(tcl, S)), T)}]
        puts [text_of T]
        puts [fe::call {output_of(S, output_of(S2, split_lines(c, inner, S2), _), T)}]
        puts "<[text_of T]>"
        fe::finish
    )TCL", true);
    // The blank lines arise because the collected text ends in its own newline and puts adds
    // another. C breaks after the comma and keeps the space at the start of the next line; Tcl
    // keeps the space and adds a backslash, without which the newline would end the command.
    EXPECT_EQ(run.output,
              "exit\n/* {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},\n {12, 13}} */\n\n"
              "exit\n;# {{1 2 3 4 5 6 7 8 9 10 11 12 13} \\\n{14 15}}\n\n"
              "exit\n<>\n");
}

// The third goal shows that the stream is closed: start_comment succeeds inside output_of, and
// end_comment, run on the same S afterwards, finds no such stream. The fourth passes an unbound
// stream, which is a different error.
TEST(ProgramTextFrontEnd, OutputOfFailsWithItsGoalPassesItsErrorsAndClosesTheStream) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {output_of(S, make_procedure_call(c, [], _), T)}]
        puts [fe::call {output_of(S, make_assignment(c, f(x), 1, _), T)}]
        puts [fe::call {(output_of(S, start_comment(c, S), T), end_comment(c, S))}]
        puts [fe::call {start_comment(c, _)}]
        fe::finish
    )TCL", true);
    std::istringstream lines(run.output);
    std::string line;
    // One prefix for each fe::call, in script order. Only the start of an error is compared, which
    // leaves the context after its first argument free to vary; the opening brace is Tcl's quoting
    // of a list element.
    const char* const expected[] = {"fail", "{error(type_error(atom,f(x)),", "{error(existence_error(stream,",
                                    "{error(instantiation_error,"};
    for (const char* start : expected) {
        // ASSERT stops here when output runs short, so a stale line is never compared with the
        // next prefix.
        ASSERT_TRUE(std::getline(lines, line)) << run.output;
        EXPECT_TRUE(line.starts_with(start)) << line;
    }
}

// Pointer declarations are chained inside one goal, so I0 from the first is the input of the
// second and gains another star. J and K are quiet because they are code lists, readable only
// through text_of.
TEST(ProgramTextFrontEnd, RelationsAnswerUnderTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {combine(c, '//', [7, 2], A)}]
        puts [fe::call {combine(c, int, [x], B)}]
        puts [fe::call {combine(tcl, nonnull, [p], C)}]
        puts [fe::call {make_constant_string(tcl, '007', D)}]
        puts [fe::call {refer_value(tcl, '${p}::x', E)}]
        puts [fe::call {make_struct_reference(c, '*p', x, F, G)}]
        puts [fe::call {ptr_compare(tcl, '$p', 0, H)}]
        puts [fe::call {declare_pointer(c, xmeta, I0), declare_pointer(c, I0, I)}]
        puts [fe::call {make_assignment(c, x, 2.5, J)}]
        puts <[text_of J]>
        puts [fe::call {make_param_string(c, [[int, id], [real, x]], K)}]
        puts [text_of K]
        puts [fe::call {type_for_unit(class_template(delay, real), L)}]
        puts [fe::call {cannot_be_dollared("a<1>::x")}]
        puts [fe::call {cannot_be_dollared("x(1,$i)")}]
        puts [fe::call {make_pointer(java, x, M)}]
        fe::finish
    )TCL", true);
    // Bindings come before the answer of their call, and a failed call prints "fail" alone. Values
    // keep their quotes, so '007' is seen to be an atom and not the number 7.
    EXPECT_EQ(run.output,
              "A = int(double(7)/2)\nexit\n"
              "B = '(int)'(x)\nexit\n"
              "C = p ne '\"NULL\"'\nexit\n"
              "D = '007'\nexit\n"
              "E = '[set ${p}::x]'\nexit\n"
              "F = '(*p)->x'\nG = '(*p)->x'\nexit\n"
              "H = '[string compare $p 0]'\nexit\n"
              "I0 = '*xmeta'\nI = '**xmeta'\nexit\n"
              "exit\n<x =  2.5>\n"
              "exit\nint id, double x\n"
              "L = 'delay<double>'\nexit\n"
              "exit\n"
              "fail\n"
              "fail\n");
}

// The rows go in as node00002, then node00001, so an answer sorted by name would not match. The
// second query must follow the first: it finds nothing because the first has removed both rows.
TEST(ProgramTextFrontEnd, MetadataRowsAreTakenOutInRecordingOrder) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {assert(node_data([node00002, 'REAL', 0, 'NULL', 0, 'NULL', 'DERIVED', [0], [1, 0], 1, 0, 1.5, 'VARIABLE', [n_1]]))}]
        puts [fe::call {assert(node_data([node00001, 'FLAG', 0, 'NULL', 0, 'NULL', 'INPUT', [0], [2, 0], 2, 0, 1, 'STATE', [n_2]]))}]
        puts [fe::call {make_constant_list(c, Rows)}]
        puts [fe::call {make_constant_list(tcl, Rows)}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "exit\n"
              "Rows = ['{\"node00002\", REAL, 0, NULL, 0, NULL, DERIVED, {0}, {1, 0}, 1, 0,  1.5, VARIABLE, {n_1}}',"
              "'{\"node00001\", FLAG, 0, NULL, 0, NULL, INPUT, {0}, {2, 0}, 2, 0, 1, STATE, {n_2}}']\n"
              "exit\n"
              "Rows = []\nexit\n");
}

}  // namespace
}  // namespace eng::testing
