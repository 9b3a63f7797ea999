// Input links end to end: the probe, driven by the test front end, answers
// the readings, links, paths and index meanings under their own names; the
// first reading alone changes nothing, while listing every reading numbers
// the role arrow in the destination's references as a logged change; an
// enumeration seen differently at the two ends is asked about once.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The template variables of a findall stay unbound and print with numbers, so output is normalised
// before it is compared. Ids such as node00003 have no underscore and pass through unchanged.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// T (node00000) holds A (node00001, standing 4 times, enumeration colour)
// and B (node00002), joined by the relation r (arc00002).  x (node00003,
// function node node00004, units m) in A influences y (node00005,
// function node node00006) in B through the borders node00007 and
// node00008 (arc00003, arc00004, arc00005); the event ev (node00009) in
// B influences y too (arc00006).
const std::string prelude = R"TCL(
    proc probe_bindings {args} { if {[llength $args]} { puts "bindings: $args" }; return "" }
    fe::start $ENGINE
    proc drain {} { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc quiet {goal} {
        rename probe_bindings shown_bindings
        proc probe_bindings {args} { return "" }
        set answer [fe::call $goal]
        rename probe_bindings {}
        rename shown_bindings probe_bindings
        return $answer
    }
    foreach goal {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement name of 'T')}
        {(node00001 is_new_part_of node00000, node00001 has_new_class submodel, node00001 has_new_class_refinement name of 'A')}
        {(node00001 has_new_class_refinement multiplication_spec of [count = [4]], node00001 has_new_class_refinement enum_types of [colour-[red]])}
        {(node00002 is_new_part_of node00000, node00002 has_new_class submodel, node00002 has_new_class_refinement name of 'B')}
        {(node00003 is_new_part_of node00001, node00003 has_new_class variable, node00003 has_new_class_refinement name of x)}
        {(node00004 is_new_part_of node00001, node00004 has_new_class function, node00004 has_new_class_refinement units of m)}
        {(arc00000 is_new_connector from node00004 to node00003, arc00000 has_new_type influence)}
        {(node00005 is_new_part_of node00002, node00005 has_new_class variable, node00005 has_new_class_refinement name of y)}
        {(node00006 is_new_part_of node00002, node00006 has_new_class function)}
        {(arc00001 is_new_connector from node00006 to node00005, arc00001 has_new_type influence)}
        {(arc00002 is_new_connector from node00001 to node00002, arc00002 has_new_type relation, arc00002 has_new_attribute name of r)}
        {(node00007 is_new_part_of node00001, node00007 has_new_class border, node00008 is_new_part_of node00002, node00008 has_new_class border)}
        {(arc00003 is_new_connector from node00003 to node00007, arc00003 has_new_type influence)}
        {(arc00004 is_new_connector from node00001 to node00002, arc00004 has_new_type influence)}
        {(arc00005 is_new_connector from node00008 to node00006, arc00005 has_new_type influence)}
        {(arc00004 now_follows arc00003, arc00005 now_follows arc00004)}
        {(node00009 is_new_part_of node00002, node00009 has_new_class event, node00009 has_new_class_refinement name of ev)}
        {(arc00006 is_new_connector from node00009 to node00006, arc00006 has_new_type influence)}
    } {
        if {[quiet $goal] ne "exit"} { puts "not built: $goal" }
    }
    rename probe_bindings shown_bindings
    proc probe_bindings {args} { return "" }
    drain
    rename probe_bindings {}
    rename shown_bindings probe_bindings
)TCL";

// A plain call stops at the first reading, where D is [4], the count of node00001, and no role is
// used. The findall forces the search on to a second reading through arc00002, with D empty and N
// 0. Reaching it stores [local(arc00002)] as the references of node00002, and 0 is that entry's
// position in the list.
TEST(InputLinksFrontEnd, TheFirstReadingChangesNothingAndEveryReadingNumbersTheArrow) {
    // anything_done has to be asked between the single reading and the findall, because the
    // findall itself writes to the log. The second fetch_update must fail, which shows that
    // exactly one change was logged.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {get_unit_conversion(node00004, node00006, D, R, N, L)}]
        puts "logged: [fe::call anything_done]"
        puts [fe::call {findall(N/L/D/R, get_unit_conversion(node00004, node00006, D, R, N, L), All)}]
        puts [fe::call {fetch_update(E)}]
        puts [fe::call {fetch_update(E)}]
        fe::finish
    )TCL", true);
    EXPECT_EQ(unnumbered(run.output),
              "bindings: D {[4]} R none N none L in_base\nexit\n"
              "logged: fail\n"
              "bindings: N _ L _ D _ R _ All {[none/in_base/[4]/none,0/in_base/[]/arc00002]}\nexit\n"
              "bindings: E {add(node_attribute(node00002,references,[local(arc00002)]))}\nexit\n"
              "fail\n");
}

// These goals read the model the prelude built, so the expected ids, names and counts follow from
// its node and arc list; a change there must be carried through here.
TEST(InputLinksFrontEnd, LinksPathsAndMeaningsAnswerUnderTheirOwnNames) {
    // The goals are braced so that Tcl passes their brackets and quotes on untouched. Printing the
    // goal beside its answer tells apart the ones that bind nothing.
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {findall(I, get_all_links(node00006, continuous, I, _), Is)}
            {list_evt_captions(node00006, C)}
            {abs_path_name(node00003, root, P)}
            {abs_path_name(node00004, node00002, P)}
            {list_local_index_meanings(node00002, M)}
            {list_index_meanings(node00004, M)}
            {source_locn_name(-4, L)}
            {source_locn_name(-5, L)}
            {insert_mem_list('"colour"', node00003, Def)}
            {counts_as_outside(node00004)}
            {findall(A, valid_input(node00006, discrete, A), As)}
        } {
            puts "$goal: [fe::call $goal]"
        }
        fe::finish
    )TCL", true);
    // node00003 is listed twice as a continuous link, once directly and once through arc00002,
    // matching the two readings; the event's arc00006 turns up only under discrete. node00004 has
    // no name of its own and appears as x, the variable it feeds, and its path from node00002
    // climbs out of B and down into A. The members of colour are found from node00003 because the
    // enclosing node00001 defines them. -5 has no location name, so that goal fails rather than
    // answering a default.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: I _ Is {[ids(node00003,none),ids(node00003,arc00002)]}\n"
              "findall(I, get_all_links(node00006, continuous, I, _), Is): exit\n"
              "bindings: C {['reset...',ev]}\nlist_evt_captions(node00006, C): exit\n"
              "bindings: P 'T/A/x'\nabs_path_name(node00003, root, P): exit\n"
              "bindings: P '../A/x'\nabs_path_name(node00004, node00002, P): exit\n"
              "bindings: M {[ind_spec('\"A\" in role \"r\" for \"B\"',1,4,arc00002)]}\nlist_local_index_meanings(node00002, M): exit\n"
              "bindings: M {[ind_spec('\"A\"',1,4,none)]}\nlist_index_meanings(node00004, M): exit\n"
              "bindings: L in_offspring\nsource_locn_name(-4, L): exit\n"
              "source_locn_name(-5, L): fail\n"
              "bindings: Def {[colour,red]}\ninsert_mem_list('\"colour\"', node00003, Def): exit\n"
              "counts_as_outside(node00004): fail\n"
              "bindings: A _ As {[arc00006]}\nfindall(A, valid_input(node00006, discrete, A), As): exit\n");
}

// colour is defined on node00001, which encloses node00004, but nowhere around node00006, so the
// two ends see [colour,red] and []. The numeric dimension 4 names no enumeration and passes
// without a question.
TEST(InputLinksFrontEnd, AnEnumerationMismatchIsAskedAboutAndTheReadingDropped) {
    // The recorded calls are listed after both checks, so a single Query line also proves that the
    // second check asked nothing.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {check_ET_consistency(array(m, '"colour"'), node00004, node00006)}]
        puts [fe::call {check_ET_consistency(array(m, 4), node00004, node00006)}]
        foreach call $fe::calls { if {[lindex $call 0] eq "Query"} { puts $call } }
        fe::finish
    )TCL", true);
    // The backslashes are Tcl's quoting of quotes and brackets inside a nested list, and the raw
    // literal keeps them as they are. The newline sits in an ordinary literal because a raw one
    // would hold a backslash and an n.
    EXPECT_EQ(unnumbered(run.output),
              "fail\n"
              "exit\n"
              R"(Query {enum_type_mix x \"colour\" \[colour,red\] \[\]} warning top {} ok)" "\n");
}

}  // namespace
}  // namespace eng::testing
