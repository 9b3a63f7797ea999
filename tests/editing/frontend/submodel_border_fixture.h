// A submodel beside a variable, for the end-to-end tests of links across
// its border: the probe under the test front end, with helpers that show
// each goal's answer and bindings, the drained change log and the commands
// the front end saw.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {

// T (node00000, area 800 x 480, the default box sizes) holds rate (node00001, at (100, 100);
// function node node00002 with units kg) and the submodel S (node00003,
// box [300, 100, 500, 300], area 400 x 300), which holds u (node00004,
// function node node00005).
inline const std::string submodel_border_prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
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
        {set_initial_box_sizes(node00000)}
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

inline std::string run_beside_submodel(const std::string& script) {
    const FrontEndRun result = run_front_end(submodel_border_prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

}  // namespace eng::testing
