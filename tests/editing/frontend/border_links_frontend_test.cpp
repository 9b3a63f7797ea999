// Links across borders and severed links end to end: the probe, driven by
// the test front end, draws an influence from a variable into a submodel
// with link_ends/4, then severs its outer section; each step is shown with
// its answer, the drained change log and the commands the front end saw.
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

TEST(BorderLinksFrontEnd, ADrawnInfluenceIntoASubmodelIsSeveredIntoAVariableOnItsBorder) {
    EXPECT_EQ(run(R"TCL(
        show {link_ends(influence, node00001, node00005, Acting)}
        drain
        sent
        puts "-- the drawing places the border node and routes the outer section"
        fe::call {(node00101 has_new_graphical_attribute along of 500, arc00101 has_new_graphical_attribute curve of [0, 0])}
        clear_log
        show {sever_links(arc00101, node00003)}
        drain
        sent
        show {(findall(K-V, node00101 has_graphical_attribute K of V, G), node00101 has_class C)}
        show {(node00101 has_class_refinement name of N, node00101 has_class_refinement units of U)}
        show {arc00102 is_connector from F to T}
    )TCL"),
              "exit Acting arc00102\n"
              "  add(is_arc(arc00101))\n"
              "  add(connection(node00003,node00001,arc00101))\n"
              "  add(arc_type(arc00101,influence))\n"
              "  add(arc_info(arc00101,name,'I1'))\n"
              "  add(is_node(node00101))\n"
              "  add(subsystem(node00003,node00101))\n"
              "  add(node_class(node00101,border))\n"
              "  add(node_refinement(node00101,name,'B1'))\n"
              "  add(is_arc(arc00102))\n"
              "  add(connection(node00005,node00101,arc00102))\n"
              "  add(arc_type(arc00102,influence))\n"
              "  add(arc_info(arc00102,name,'I2'))\n"
              "  add(continues(arc00101,arc00102))\n"
              "  > ExpandMessage influence_abbrev\n"
              "  > ExpandMessage border_abbrev\n"
              "  > ExpandMessage influence_abbrev\n"
              "-- the drawing places the border node and routes the outer section\n"
              "exit\n"
              "  remove(graphical_info(node00101,along,500))\n"
              "  remove(node_class(node00101,border))\n"
              "  remove(node_refinement(node00101,name,'B1'))\n"
              "  remove(continues(arc00101,arc00102))\n"
              "  add(node_class(node00101,variable))\n"
              "  add(node_refinement(node00101,name,rate))\n"
              "  add(node_refinement(node00101,units,kg))\n"
              "  add(graphical_info(node00101,centre,[20,150]))\n"
              "exit K _ V _ G {[centre-[20,150]]} C variable\n"
              "exit N rate U kg\n"
              "exit F node00101 T node00005\n");
}

}  // namespace
}  // namespace eng::testing
