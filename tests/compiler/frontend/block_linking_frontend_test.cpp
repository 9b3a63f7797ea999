// The linking, search and step goals end to end through the probe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Replaces the handler for answers with one that prints the bindings, starts the engine named by
// ENGINE, and stubs the progress box so that calls to it are recorded instead of opening a window.
// Each script below is appended to this text.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { puts "bindings: $args"; return "" }
    fe::start $ENGINE
    fe::stub FillProgressBox ""
)TCL";

// The transcript with every variable written as _.
std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

// a needs b and b needs a, and since dependencies are the blocks themselves, the linked term
// contains itself. The writer puts '<cycle>' where the dependencies would recur, so the text ends.
// The open step of b takes the default 3. In the last goal f(B) is used twice without recurring,
// so it is written in full both times.
TEST(BlockLinkingFrontEnd, ACycleOfBlocksIsLinkedAndItsBindingWrittenFinitely) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {set_free_phases([make(a,[b],[],1,[]),make(b,[a],[],_,[])], 3, L)}]
        puts [lrange [lindex $fe::calls end] 0 2]
        puts [fe::call {(A = f(B), C = g(A, A, B))}]
        fe::finish
    )TCL", true);
    // A term that shares a part without recurring is written as ever.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: L {[make(a,[make(b,[make(a,'<cycle>',[],[_,1,_,_|_],[])]-[],[],[_,3,_,_|_],[])]-[],[],"
              "[_,1,_,_|_],[]),make(b,[make(a,'<cycle>',[],[_,1,_,_|_],[])]-[],[],[_,3,_,_|_],[])]}\n"
              "exit\n"
              "FillProgressBox pl_xref {}\n"
              "bindings: A f(_) B _ C g(f(_),f(_),_)\n"
              "exit\n");
}

// Linking, sorting and searching run in one goal because the steps are set by binding the shared
// blocks. c needs nothing and falls to -2 although its raw step was 3; b, which needs time, gets
// 1, and so does a, which needs b. Both searches start from a and reach c through b.
TEST(BlockLinkingFrontEnd, StepsAndTheSearchRunOnLinkedBlocks) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {(set_free_phases([make(a,[b],[],3,[]),make(b,[c,time],[],1,[]),make(c,[],[],3,[x])], 3, L), L = [A,B,C], A = make(_,_,_,[eval,_,SA|_],_), B = make(_,_,_,[eval,_,SB|_],_), C = make(_,_,_,[eval,_,SC|_],_), sort_assignments(L, 3, no), findall(T, find_antecedent([A], =, 2, C, make(T,_,_,_,_)), Ts), findall(T, find_antecedent([A], outside_loop, 1, []-SA, make(T,_,_,_,_)), Us))}]
        fe::finish
    )TCL", true);
    // The linked blocks are printed earlier on the same line, so the check is limited to its end.
    EXPECT_THAT(unnumbered(run.output), ::testing::EndsWith("SA 1 SB 1 SC -2 T _ Ts {[c]} Us {[c]}\nexit\n"));
}

// Puts goals that succeed next to close variants that fail. The info list of the block in both
// outside_loop goals has 2 in its third place: the goal with 2 fails and the one with 1 succeeds.
// A missing cleared(y) raises an error, but a missing this_step(y) just fails.
TEST(BlockLinkingFrontEnd, EachRelationAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {handle_key_functors(later(x), D, K)}
            {convert_form(make(x,[y],[sm(s,this,P,vm_loop(pop,[],[],E))],_,[]), 4, B, K)}
            {unfinished_in(B, t)}
            {insert_enum_phases([vm_spec_pair(s,2)], [[sm(s,this,P,vm_loop(pop,[],[],E))]])}
            {insert_enum_phases([], [[sm(s,this,P,vm_loop(pop,[],[],E))]])}
            {open_separately(sm(s,this,P,fm_loop([i],[],A,E)))}
            {open_separately(sm(s,this,P,progen))}
            {remove_non_loopers([cond_section(c),sm(s,this,P,progen)], L)}
            {outside_loop(make(x,[]-[],[],[eval,1,2,_|_],[a]), []-2)}
            {outside_loop(make(x,[]-[],[],[eval,1,2,_|_],[a]), []-1)}
            {goes_this_step(make(x,[]-[],[],[eval,1,S,_|_],[]), -2, no)}
            {check_this_step(make(x,[time]-[],[],[eval,1,S,_|_],[]), -2, no)}
            {set_free_phases([make(x,[cleared(y)],[],1,[])], 3, L)}
            {set_free_phases([make(x,[this_step(y)],[],1,[])], 3, L)}
            {sort_assignments([], -3, no)}
        } { puts [fe::call $goal] }
        fe::finish
    )TCL", true);
    // An answer prints its bindings followed by exit, a failure prints fail, and an error prints
    // the error term with the goal that raised it. goes_this_step binds the open step to -2, while
    // check_this_step succeeds on a block that needs time and leaves the step open.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: D later(make(x,_,_,_,_)) K {[nodep(make(x,_,_,_,_))]}\nexit\n"
              "bindings: P _ E _ B {make(x,[earlier(make(can_enter(s),_,_,_,_)),make(y,_,_,_,_)]-[],"
              "[sm(s,this,_,vm_loop(pop,[],[],_))],[_,4,_,_|_],[])} "
              "K {[make(can_enter(s),_,_,_,_),make(y,_,_,_,_)]}\nexit\n"
              "bindings: B make(t,_,_,_,_)\nexit\n"
              "bindings: P _ E 2\nexit\n"
              "fail\n"
              "bindings: P _ A _ E _\nexit\n"
              "fail\n"
              "bindings: P _ L {[cond_section(c)]}\nexit\n"
              "fail\n"
              "bindings: \nexit\n"
              "bindings: S -2\nexit\n"
              "bindings: S _\nexit\n"
              "{cond_not_found(cleared(y))} calling set_free_phases([make(x,[cleared(y)],[],1,[])], 3, L).\n"
              "fail\n"
              "{error(domain_error(step,-3),_)} calling sort_assignments([], -3, no).\n");
}

}  // namespace
}  // namespace eng::testing
