// Deletion and ghost ties end to end: the probe, driven by the test front
// end, ties a ghost inside a submodel to a base outside, unties it, and is
// refused the deletion of a submodel that still has contents.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00000, area 800 x 480) holds rate (node00001, at (100, 100);
// function node node00002 with units kg) and the submodel S (node00003,
// box [300, 100, 500, 300], area 400 x 300), which holds u (node00004,
// function node node00005).
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line $bindings"]
    }
    proc drain { } { while {[fe::call {fetch_update(E)}] eq "exit"} { puts "  [lindex $fe::bindings 1]" } }
    proc clear_log { } { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc sent { } { foreach c $::sent { puts "  > $c" }; set ::sent {} }
    array set abbrev {influence I border B variable V}
    proc ExpandMessage {key} {
        lappend ::sent [list ExpandMessage $key]
        set class [string range $key 0 end-7]
        if {[info exists ::abbrev($class)]} { return $::abbrev($class) }
        return ""
    }
    fe::start $ENGINE
    foreach goal {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_graphical_attribute internal_extent of [0, 0, 800, 480])}
        {(node00001 is_new_part_of node00000, node00001 has_new_class variable, node00001 has_new_class_refinement name of rate, node00001 has_new_graphical_attribute centre of [100, 100])}
        {(node00002 is_new_part_of node00000, node00002 has_new_class function, node00002 has_new_class_refinement units of kg)}
        {(arc00000 is_new_connector from node00002 to node00001, arc00000 has_new_type influence)}
        {(node00003 is_new_part_of node00000, node00003 has_new_class submodel, node00003 has_new_class_refinement name of 'S')}
        {(node00003 has_new_graphical_attribute bounding_box of [300, 100, 500, 300], node00003 has_new_graphical_attribute internal_extent of [0, 0, 400, 300])}
        {(node00004 is_new_part_of node00003, node00004 has_new_class variable, node00004 has_new_class_refinement name of u, node00004 has_new_graphical_attribute centre of [200, 150])}
        {(node00005 is_new_part_of node00003, node00005 has_new_class function)}
        {(arc00001 is_new_connector from node00005 to node00004, arc00001 has_new_type influence)}
    } {
        if {[fe::call $goal] ne "exit"} { puts "not built: $goal" }
    }
    clear_log
    set ::sent {}
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(DeletionFrontEnd, AGhostTiedIntoASubmodelIsUntiedAndARefusedDeletionChangesNothing) {
    EXPECT_EQ(run(R"TCL(
        show {make_ghost(node00004, node00001, Acting)}
        clear_log
        sent
        show {findall(S, exists_for(S, node00001, node00004), L)}
        show {unghost(node00004)}
        drain
        show {findall(S, exists_for(S, node00001, node00004), L)}
        show {fast_delete(node00003)}
        drain
        show {(node00004 is_part_of P, node00001 is_part_of Q)}
    )TCL"),
              "exit Acting arc00102\n"
              "  > ExpandMessage influence_abbrev\n"
              "  > ExpandMessage border_abbrev\n"
              "  > ExpandMessage influence_abbrev\n"
              "exit S _ L {[arc00101,arc00102]}\n"
              "exit\n"
              "  remove(continues(arc00101,arc00102))\n"
              "  remove(arc_type(arc00101,influence))\n"
              "  remove(arc_info(arc00101,name,'I1'))\n"
              "  remove(connection(node00003,node00001,arc00101))\n"
              "  remove(is_arc(arc00101))\n"
              "  remove(arc_type(arc00102,influence))\n"
              "  remove(arc_info(arc00102,name,'I2'))\n"
              "  remove(connection(node00004,node00101,arc00102))\n"
              "  remove(is_arc(arc00102))\n"
              "  remove(node_class(node00101,border))\n"
              "  remove(node_refinement(node00101,name,'B1'))\n"
              "  remove(subsystem(node00003,node00101))\n"
              "  remove(is_node(node00101))\n"
              "exit S _ L {[]}\n"
              "fail\n"
              "exit P node00003 Q node00000\n");
}

}  // namespace
}  // namespace eng::testing
