// The editing basics end to end: the probe, driven by the test front end,
// answers each relation under its own name; a refused property edit leaves
// the change log empty.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The raw string is left open-ended: a test appends its own script, which must end with
// fe::finish. Bindings are printed while a call is still running, so their line comes before the
// answer that puts writes. The drain loop relies on this too: it prints nothing itself, and its
// entries appear as "bindings: E ..." lines.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { if {[llength $args]} { puts "bindings: $args" }; return "" }
    fe::start $ENGINE
    # Every pending change-log entry, one call each.
    proc drain {} { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
)TCL";

// Unbound variables print as an underscore and a number that the tests should not depend on, so
// array(_12,_7) becomes array(_,_). Whether two variables were the same one is lost as well.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// The drain after the replacement matters: with those entries still pending, anything_done could
// not show that the refused edit logged nothing. my_assert gives node00009 a name without making
// it a node; add_parameter then fails, and get_av_pair still reads y.
TEST(EditingBasicsFrontEnd, PropertiesAreReplacedThroughTheLogAndARefusalLeavesNone) {
    const auto run = run_front_end(prelude + R"TCL(
        fe::call {(node00000 is_new_part_of root, node00001 is_new_part_of node00000, node00001 has_new_class variable, node00001 has_new_class_refinement name of y)}
        drain
        puts "-- replace"
        puts [fe::call {add_parameter(node00001, 0, name, x)}]
        drain
        puts "-- refused"
        fe::call {my_assert(node_refinement(node00009, name, y))}
        puts [fe::call {add_parameter(node00009, 0, name, x)}]
        puts [fe::call {anything_done}]
        puts [fe::call {get_av_pair(node00009, L, name, V)}]
        puts [fe::call {add_parameter(node00001, 3, name, x)}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "bindings: E add(is_node(node00000))\n"
              "bindings: E add(subsystem(root,node00000))\n"
              "bindings: E add(is_node(node00001))\n"
              "bindings: E add(subsystem(node00000,node00001))\n"
              "bindings: E add(node_class(node00001,variable))\n"
              "bindings: E add(node_refinement(node00001,name,y))\n"
              "-- replace\n"
              "exit\n"
              "bindings: E remove(node_refinement(node00001,name,y))\n"
              "bindings: E add(node_refinement(node00001,name,x))\n"
              "-- refused\n"
              "fail\n"
              "fail\n"
              "bindings: L 0 V y\n"
              "exit\n"
              "fail\n");
}

// All goals run in one engine, so the baselines asserted first for m, s and g hold for the later
// unit checks.
TEST(EditingBasicsFrontEnd, ArrayTypesAndUnitChecksAnswerUnderTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        fe::call {(assertz(baseline(m, m)), assertz(baseline(s, s)), assertz(baseline(g, g)))}
        foreach goal {
            {build_array(kg, [3, var], T)}
            {analyze_array(array(kg, var), B, S)}
            {get_solo_list_depth({[x]}, T)}
            {get_solo_list_depth([3], T)}
            {check_unit(array(m, 3), array(km, 4), 2, E)}
            {check_unit(m, km, 3, E)}
            {check_unit(m, s, 2, [])}
            {check_unit(m, km, 2, [])}
            {add_brackets(x, list(array(m, 4)), B)}
            {add_brackets(N, _, [{x}])}
            {match_all_units([m, km, s], E)}
            {match_all_units([], E)}
            {(node00000 is_new_part_of root, add_parameter(node00000, 1, c_new, 0), add_parameter(node00000, 0, name, top), findall(L-K, get_av_pair(node00000, L, K, _), Ps))}
        } {
            puts [fe::call $goal]
        }
        fe::finish
    )TCL", true);
    // Outer braces are Tcl list quoting, so B {{[x]}} stands for the value {[x]}. For m against
    // km, check_unit with 3 reports needs_conversion, while with 2 it accepts an empty report. The
    // last goal stores c_new before name, yet the pairs come back as 0-name, 1-c_new.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: T array(list(kg),3)\nexit\n"
              "bindings: B kg S {[var]}\nexit\n"
              "bindings: T list(array(_,_))\nexit\n"
              "fail\n"
              "bindings: E {mismatched_arrays(array(km,4),[4],[3])}\nexit\n"
              "bindings: E needs_conversion(km,km,m)\nexit\n"
              "fail\n"
              "exit\n"
              "bindings: B {{[x]}}\nexit\n"
              "bindings: N x\nexit\n"
              "bindings: E mismatched_dimensions(s,s,km,m)\nexit\n"
              "fail\n"
              "bindings: L _ K _ Ps {[0-name,1-c_new]}\nexit\n");
}

}  // namespace
}  // namespace eng::testing
