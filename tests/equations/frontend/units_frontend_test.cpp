// The unit goals end to end: the probe, driven by the test front end, over
// the test units library, each record added at the front of its relation
// as the library loader adds it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each line of the library is taken as one whole fact. Its closing full stop has to go, because
// the text is put inside asserta(...). As asserta adds at the front, the last line of a relation
// becomes its first answer. A line that is not accepted prints "not loaded:", which run_goals
// keeps, so it shows up as a mismatch in the test.
const std::string prelude = std::string(R"TCL(
    proc probe_bindings {args} { puts "bindings: $args"; return "" }
    fe::start $ENGINE
    set library [open [file join )TCL") + tcl_word(EQUATIONS_TEST_DATA) + R"TCL( Functions units.pl]]
    fconfigure $library -encoding utf-8
    foreach line [split [read $library] \n] {
        if {$line eq "" || [string index $line 0] eq "%"} continue
        if {[fe::call "asserta([string trimright $line .])"] ne "exit"} { puts "not loaded: $line" }
    }
    close $library
)TCL";

// Returns what the goals print without the bare exit lines and the empty bindings lines. The
// filter covers the goals under test too, so a goal that succeeds shows only its bindings here,
// while fail and error lines remain.
std::string run_goals(const std::string& goals) {
    std::string script = prelude;
    script += "foreach goal {" + goals + "} { puts [fe::call $goal] }\nfe::finish\n";
    const FrontEndRun run = run_front_end(script, true);
    // The lines printed while the library loaded come first; keep the rest.
    const std::string& out = run.output;
    std::string kept;
    std::size_t at = 0;
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        // The newline is kept as part of the line, since the comparison below includes it. A last
        // line without one is taken to the end of the text, and at then moves to the end so that
        // the loop stops.
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? out.size() : end + 1;
        if (line != "bindings: \n" && line != "exit\n") kept += line;
    }
    // Unbound variables print with their numbers, which vary.
    return std::regex_replace(kept, std::regex("_[0-9]+"), "_");
}

// findall leaves its own variables unbound, hence the U _ and B _ before each list.
TEST(UnitsFrontEnd, UnitFactsAreGoalsAndTheLastLoadedComesFirst) {
    EXPECT_EQ(run_goals(R"({findall(U-B, baseline(U, B), L)}
                           {findall(U, unit_definition(U, _), L)}
                           {longhand(metres, M)})"),
              "bindings: U _ B _ L {[kg-kg,s-s,m-m]}\n"
              "bindings: U _ L {[day,min,ha]}\n"
              "bindings: M m\n");
}

// The micro prefix is listed under two characters that look alike, the micro sign (C2 B5 in UTF-8)
// and the Greek letter mu (CE BC). kmin is split into k and min, which gives 1000*(60*s). Names
// are matched whatever their case: both 'Metres' and 'METRES' lead to m.
TEST(UnitsFrontEnd, NameRelationsGiveEveryAnswerUnderFindall) {
    EXPECT_EQ(run_goals(R"({findall(S, unit_prefixes(_, _, S), L)}
                           {findall(F, unit_prefixes(F, kilo, _), L)}
                           {findall(E, unit_expansion(kmin, E), L)}
                           {findall(M, defined_as_unit('Metres', M), L)}
                           {findall(M, stands_for(min, M), L)}
                           {standard_name('METRES', S)})"),
              "bindings: S _ L {[da,d,h,c,k,m,'M','\xc2\xb5','\xce\xbc','G',n,'T',p,'P',f,'E',a,'Z',z,'Y',y]}\n"
              "bindings: F _ L {[1000]}\n"
              "bindings: E _ L {[1000*(60*s)]}\n"
              "bindings: M _ L {[m]}\n"
              "bindings: M _ L {[60*s]}\n"
              "bindings: S m\n");
}

// Units that cannot be converted, such as m to s, make the goal fail, but a missing square root
// raises. For 1/km/m the sorted units are 1/m/m and the factor is 1/1000, because one km is 1000
// m. For ha the root is m and the factor 10000.0 is given as it is, not as its own root. min has
// two answers: s with 60.0, then an unbound base with min itself.
TEST(UnitsFrontEnd, AlgebraGoalsAnswerWithTheirBindingsOrRaise) {
    const std::string out = run_goals(R"({get_conversion(v, km, m, C)}
                                         {get_conversion(v, m, s, C)}
                                         {check_and_report_units(m^0.5, B, F)}
                                         {findall(B-F, check_and_report_units(min, B, F), L)}
                                         {sort_units((1/km)/m, M, F)}
                                         {extract_units_root(ha, 2, R, F)}
                                         {extract_units_root(m*s, 2, R, F)}
                                         {findall(R, add_conversion(m, *, s, R, _, _), L)}
                                         {default_tick_is(U)})");
    // Floats reach the front end as command words write them, after a blank.
    EXPECT_EQ(out,
              "bindings: C {v*( 1000.0/ 1.0)}\n"
              "fail\n"
              "bindings: B _ F {'with non-integer exponent 0.5'}\n"
              "bindings: B _ F _ L {[s- 60.0,_-min]}\n"
              "bindings: M 1/m/m F {1/(1*( 1000.0/ 1.0))}\n"
              "bindings: R m F { 10000.0}\n"
              "{no_nth_root_for_units(m*s,2)} calling extract_units_root(m*s, 2, R, F).\n"
              "bindings: R _ L {[s*m,_]}\n"
              "bindings: U day\n");
}

}  // namespace
}  // namespace eng::testing
