// An evaluation procedure written from a hand-made instruction list, put
// in a small class (C++) or namespace (Tcl) with the few run-time routines
// it calls: g++ builds it and tclsh runs it, and for each phase asked the
// sections that must run, and only those, set their values.
#include "scratch_programs.h"
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

// Sections of phases -2, -1 (once with a new context that holds up to
// phase 3), 1 and, inside 1, a condition; a call and a conditional
// assignment of the support code; values of earlier sections used by later
// ones.
const char* const instructions =
    "[check_phase(-2, []),"
    "   assign(arr(this, a, []), 2), assign(arr(this, hist, [2]), 5),"
    " finish_level,"
    " check_phase(-1, [new_context(all, 3)]),"
    "   assign(arr(this, b, []), arr(this, a, []) * 10 + arr(this, hist, [glob(k, [])])),"
    " finish_level,"
    " check_phase(-1, []), assign(arr(this, c, []), 7), finish_level,"
    " check_phase(1, []),"
    "   assign(arr(this, d, []), arr(this, b, []) / 4 + time(1)),"
    "   check_cond(arr(this, b, []) > 0), assign(arr(this, e, []), vorela_int(arr(this, d, []))), finish_level,"
    " finish_level,"
    " insert_to_pipe(ref_to(arr(this, pipe, [])), arr(this, c, []), 3),"
    " cond_assign(arr(this, best, []), arr(this, a, []), arr(this, c, []), max, arr(this, which, []))]";

std::string body(Language language) {
    MemoryOutput out;
    do_assign_list(language, term(instructions), 4, term("[x | _]"), out);
    return out.text();
}

const char* const cxx_head = R"(#include <cstdio>
double ts[3] = {0, 0.5, 1};
double dts[3] = {1, 1, 1};
void insert_to_pipe(double* pipe, double value, int delay) { *pipe = value * delay; }
void assign_if_max(double a, double b, double* which, double* best) {
    *best = a > b ? a : b;
    *which = a > b ? 1 : 2;
}
class modeltype {
public:
    double a = -1, b = -1, c = -1, d = -1, e = -1, pipe = -1, best = -1, which = -1;
    double hist[3] = {-1, -1, -1};
    int k = 2;
    void do_evalmodel(int phase);
};
void modeltype::do_evalmodel(int phase) {
)";

const char* const cxx_main = R"(}
void show(int phase) {
    modeltype m;
    m.do_evalmodel(phase);
    std::printf("%d: %g %g %g %g %g %g %g %g %g\n", phase, m.a, m.b, m.c, m.d, m.e, m.hist[1], m.pipe, m.best, m.which);
}
int main() {
    show(-2);
    show(1);
    return 0;
}
)";

const char* const tcl_head = R"(set ts(0) 0; set ts(1) 0.5; set ts(2) 1
proc glob_element {name k} { upvar #0 $name values; return $values($k) }
proc insert_to_pipe {pipe value delay} { set $pipe [expr {$value * $delay}] }
proc assign_if_max {a b which best} {
    set $best [expr {$a > $b ? $a : $b}]
    set $which [expr {$a > $b ? 1 : 2}]
}
proc do_evalmodel {phase} {
    namespace eval ::model {
        foreach v {a b c d e pipe best which} { variable $v -1 }
        variable hist
        array set hist {1 -1 2 -1 3 -1}
    }
    set this ::model
    set k 2
)";

const char* const tcl_main = R"(    set m ::model
    puts [format "%d: %g %g %g %g %g %g %g %g %g" $phase [set ${m}::a] [set ${m}::b] [set ${m}::c] \
        [set ${m}::d] [set ${m}::e] [set ${m}::hist(2)] [set ${m}::pipe] [set ${m}::best] [set ${m}::which]]
    namespace delete ::model
}
do_evalmodel -2
do_evalmodel 1
)";

// Phase -2 runs every section; phase 1 the section of phase 1, and the one
// of phase -1 whose new context holds.  The condition holds only at -2.
const char* const expected =
    "-2: 2 25 7 6.75 6 5 21 7 2\n"
    "1: -1 -11 -1 -2.25 -1 -1 -3 -1 2\n";

using EvaluationPrograms = ProgramTextTest;

TEST_F(EvaluationPrograms, GxxBuildsTheProcedureAndItsSectionsRunByPhase) {
    ScratchPrograms scratch;
    const std::string text = body(c);
    const std::string source = scratch.saved("model.cpp", cxx_head + text + cxx_main);
    const std::string binary = scratch.path("model");
    ASSERT_EQ(scratch.output_of({"g++", "-std=c++17", "-Wall", "-o", binary, source}), "") << text;
    EXPECT_EQ(scratch.output_of({binary}), expected) << text;
}

TEST_F(EvaluationPrograms, TclshRunsTheProcedureWithTheSameValues) {
    ScratchPrograms scratch;
    const std::string text = body(tcl);
    const std::string script = scratch.saved("model.tcl", tcl_head + text + tcl_main);
    EXPECT_EQ(scratch.output_of({"tclsh", script}), expected) << text;
}

}  // namespace
}  // namespace eng::testing
