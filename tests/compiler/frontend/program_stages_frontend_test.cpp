// The ordering stage of a program file end to end through the probe: the
// update blocks and all blocks ordered, and the circle that keeps a block
// unplaced reported by its targets.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

const std::string prelude = R"TCL(
    proc probe_bindings {args} {
        set shown {}
        foreach {name value} $args { if {$name in {U All}} { lappend shown $name $value } }
        puts "bindings: $shown"
        return ""
    }
    fe::start $ENGINE
    fe::stub FillProgressBox ""
)TCL";

std::string unnumbered(const std::string& text) { return std::regex_replace(text, std::regex("_[0-9]+"), "_"); }

TEST(ProgramStagesFrontEnd, UpdatesAndAllBlocksAreOrderedAndACircleIsReportedInItsOrder) {
    const auto run = run_front_end(prelude + R"TCL(
        set marked {mark_update_insts(A, _), mark_update_insts(B, _), mark_update_insts(C, _), mark_update_insts(D, _)}
        puts [fe::call "(set_free_phases(\[make(u,\[e\],\[\],1,\[assign(u,u)\]),make(e,\[\],\[\],1,\[assign(e,1)\]),\
            make(d,\[e\],\[\],1,\[assign(d,2)\]),make(f,\[\],\[\],1,\[assign(f,3)\])\], 2, L), L = \[A,B,C,D\],\
            $marked, order_program_blocks(2, L, \[A\], U, All))"]
        puts [fe::call "(set_free_phases(\[make(a,\[c\],\[\],1,\[x\]),make(b,\[a\],\[\],1,\[x\]),make(c,\[b\],\[\],1,\[x\]),\
            make(d,\[\],\[\],1,\[x\])\], 2, L), L = \[A,B,C,D\], $marked, order_program_blocks(2, L, \[\], _, _))"]
        fe::finish
    )TCL", true);
    // The update u is placed by the first ordering, so the second leaves it
    // out; a needs c, c needs b and b needs a.
    EXPECT_EQ(unnumbered(run.output),
              "bindings: U {[make(none,[]-_,_,_,[check_phase(-2,[])]),"
              "make(u,[make(e,[]-[],[],[eval,1,-2,-2|_],[assign(e,1)])]-[],[],[update,1,-2,-2|_],[assign(u,u)]),"
              "make(none,[]-_,_,_,[finish_level])]} "
              "All {[make(none,[]-_,_,_,[check_phase(-2,[])]),make(e,[]-[],[],[eval,1,-2,-2|_],[assign(e,1)]),"
              "make(d,[make(e,[]-[],[],[eval,1,-2,-2|_],[assign(e,1)])]-[],[],[eval,1,-2,-2|_],[assign(d,2)]),"
              "make(f,[]-[],[],[eval,1,-2,-2|_],[assign(f,3)]),make(none,[]-_,_,_,[finish_level])]}\n"
              "exit\n"
              "{circular_evaluation([a,b,c])} calling (set_free_phases([make(a,[c],[],1,[x]),make(b,[a],[],1,[x]),"
              "make(c,[b],[],1,[x]), make(d,[],[],1,[x])], 2, L), L = [A,B,C,D], mark_update_insts(A, _), "
              "mark_update_insts(B, _), mark_update_insts(C, _), mark_update_insts(D, _), "
              "order_program_blocks(2, L, [], _, _)).\n");
}

}  // namespace
}  // namespace eng::testing
