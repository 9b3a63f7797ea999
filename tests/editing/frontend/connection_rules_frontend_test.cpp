// Link sections and connection rules end to end: the probe, driven by the
// test front end, answers each relation under its own name; the read-only
// relations leave the change log empty, and remove_equivs/1 answers fail
// with its removals logged.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Model T holds compartment c (node00001), cloud cl (node00002) joined by
// the flow arc00000, and submodel S (node00003, named S) with variable u,
// a border node and u's function node; the influence arc00001 from c
// enters S and is continued by arc00002 to the function node.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// probe_bindings prints nothing for a goal without variables, so such a goal shows its answer
// alone. A setup goal that does not answer exit prints "not built", which breaks the output
// comparison. The now_follows goal stands last because it joins two arcs made by earlier goals.
// quiet_drain then empties the log, so the tests see just their own changes. It must move the
// printing proc aside before defining the silent one, and delete the silent one before moving the
// first back, since Tcl refuses to rename onto an existing command.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { if {[llength $args]} { puts "bindings: $args" }; return "" }
    fe::start $ENGINE
    proc drain {} { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc quiet_drain {} {
        rename probe_bindings shown_bindings
        proc probe_bindings {args} { return "" }
        drain
        rename probe_bindings {}
        rename shown_bindings probe_bindings
    }
    foreach goal {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        {(node00001 is_new_part_of node00000, node00001 has_new_class compartment)}
        {(node00002 is_new_part_of node00000, node00002 has_new_class cloud)}
        {(node00003 is_new_part_of node00000, node00003 has_new_class submodel, node00003 has_new_class_refinement name of 'S')}
        {(node00004 is_new_part_of node00003, node00004 has_new_class variable)}
        {(node00005 is_new_part_of node00003, node00005 has_new_class border)}
        {(node00006 is_new_part_of node00003, node00006 has_new_class function)}
        {(node00000 has_new_graphical_attribute bounding_box of [0, 0, 400, 400], node00003 has_new_graphical_attribute bounding_box of [0, 0, 100, 100])}
        {(node00001 has_new_graphical_attribute centre of [10, 10], node00002 has_new_graphical_attribute centre of [50, 10], node00004 has_new_graphical_attribute centre of [20, 20])}
        {(arc00000 is_new_connector from node00001 to node00002, arc00000 has_new_type flow, arc00000 has_new_graphical_attribute curve of [0, 0])}
        {(arc00001 is_new_connector from node00001 to node00003, arc00001 has_new_type influence, arc00001 has_new_graphical_attribute curve of [0, 0])}
        {(arc00002 is_new_connector from node00005 to node00006, arc00002 has_new_type influence, arc00002 has_new_graphical_attribute curve of [0, 0])}
        {(arc00003 is_new_connector from node00006 to node00004, arc00003 has_new_type influence)}
        {arc00002 now_follows arc00001}
    } {
        if {[fe::call $goal] ne "exit"} { puts "not built: $goal" }
    }
    quiet_drain
)TCL";

// The bindings are printed while the call runs and the goal with its answer once it returns, so a
// bindings line stands above the goal it belongs to. A goal that fails has no bindings line. The
// closing anything_done can answer fail only because the prelude drained what building the model
// had logged.
TEST(ConnectionRulesFrontEnd, ReadOnlyRelationsAnswerUnderTheirOwnNamesAndLogNothing) {
    // The braces keep Tcl from touching the goals: [node00003] reaches the probe as a list instead
    // of being run as a command.
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {continues_in(arc00001, W)}
            {continues_in(arc00002, W)}
            {continues_from(arc00003, W)}
            {findall(N, next_section_of(arc00001, N), Ns)}
            {get_action_point(arc00001, node00006, A)}
            {findall(S, get_possible_start(node00001, S), Ss)}
            {findall(T-F, can_connect(squirt, T, F), Rows)}
            {can_start(flow, node00001)}
            {can_start(flow, node00002)}
            {can_finish(influence, node00001, node00004)}
            {can_finish(influence, arc00001, node00001)}
            {u_turn(influence, arc00001, node00001)}
            {findall(L, find_all_links(node00004, L), Ls)}
            {findall(L, one_end_in([node00003], L), Ls)}
            {findall(Y, status_affects(node00001, Y), Ys)}
            {findall(Y, presence_affects(arc00002, Y), Ys)}
            {start_full(influence, arc00001)}
            {finish_full(flow, arc00000)}
            {list_cross_border_specs(node00003, Specs)}
            {list_cross_border_specs(node00001, Specs)}
        } {
            puts "$goal: [fe::call $goal]"
        }
        puts "logged: [fe::call anything_done]"
        fe::finish
    )TCL", true);
    // unnumbered() cuts the digits after an underscore, because the numbers given to unbound
    // variables are not fixed; node and arc names have no underscore and stay whole. cloud-cloud
    // appears twice in Rows because findall keeps duplicates: it closes both the compartment group
    // and the state group. For arc00001 led back to node00001, where it starts, can_finish fails
    // and u_turn succeeds. A node without crossing links, such as node00001, gives an empty list
    // and exit, not fail.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: W node00003\ncontinues_in(arc00001, W): exit\n"
              "continues_in(arc00002, W): fail\n"
              "bindings: W node00003\ncontinues_from(arc00003, W): exit\n"
              "bindings: N _ Ns {[arc00002]}\nfindall(N, next_section_of(arc00001, N), Ns): exit\n"
              "bindings: A arc00002\nget_action_point(arc00001, node00006, A): exit\n"
              "bindings: S _ Ss {[arc00001,arc00002]}\nfindall(S, get_possible_start(node00001, S), Ss): exit\n"
              "bindings: T _ F _ Rows "
              "{[compartment-compartment,compartment-cloud,cloud-compartment,cloud-cloud,state-state,state-cloud,"
              "cloud-state,cloud-cloud]}\nfindall(T-F, can_connect(squirt, T, F), Rows): exit\n"
              "can_start(flow, node00001): exit\n"
              "can_start(flow, node00002): fail\n"
              "can_finish(influence, node00001, node00004): fail\n"
              "can_finish(influence, arc00001, node00001): fail\n"
              "u_turn(influence, arc00001, node00001): exit\n"
              "bindings: L _ Ls {[arc00002]}\nfindall(L, find_all_links(node00004, L), Ls): exit\n"
              "bindings: L _ Ls {[arc00001]}\nfindall(L, one_end_in([node00003], L), Ls): exit\n"
              "bindings: Y _ Ys {[arc00001,arc00002]}\nfindall(Y, status_affects(node00001, Y), Ys): exit\n"
              "bindings: Y _ Ys {[node00004]}\nfindall(Y, presence_affects(arc00002, Y), Ys): exit\n"
              "start_full(influence, arc00001): fail\n"
              "finish_full(flow, arc00000): fail\n"
              "bindings: Specs {[influence-arc00001-[99,111,109,112,97,114,116,109,101,110,116,32,32]-1-arc00002-"
              "[102,117,110,99,116,105,111,110,32,32]]}\nlist_cross_border_specs(node00003, Specs): exit\n"
              "bindings: Specs {[]}\nlist_cross_border_specs(node00001, Specs): exit\n"
              "logged: fail\n");
}

// The goal's failure does not take the removal back: the log still holds it, and later queries see
// the model without the continuation.
TEST(ConnectionRulesFrontEnd, RemovingContinuationsAnswersFailWithEachRemovalLogged) {
    // drain prints here, unlike quiet_drain in the prelude, so each removal shows as one bindings
    // line. The last fetch_update fails and prints nothing.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {remove_equivs(arc00001-_)}]
        drain
        puts [fe::call {continues_in(arc00001, W)}]
        puts [fe::call {findall(N, next_section_of(arc00001, N), Ns)}]
        fe::finish
    )TCL", true);
    // One removal is expected, as arc00001 has the single continuation arc00002. continues_in
    // still gives node00003 afterwards, so its answer does not hang on the removed fact, while
    // next_section_of finds no solution and findall turns that into an empty list with exit.
    EXPECT_EQ(unnumbered(run.output),
              "fail\n"
              "bindings: E remove(continues(arc00001,arc00002))\n"
              "bindings: W node00003\nexit\n"
              "bindings: N _ Ns {[]}\nexit\n");
}

}  // namespace
}  // namespace eng::testing
