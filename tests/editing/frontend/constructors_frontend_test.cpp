// The constructors end to end: the probe, driven by the test front end,
// makes components, links, function nodes, border nodes, top-level models
// and fragments; each test compares the answers, the drained change log
// and the front-end commands the constructors sent.
#include <gtest/gtest.h>

#include <regex>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `show GOAL` prints the answer and its bindings; `drain` prints and
// empties the change log; `sent` prints and forgets the commands recorded
// by the front end's procs.  The catalogue has an abbreviation for some
// classes, none (the empty text) for the others and an error for event.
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
    array set abbrev {compartment C flow F influence I function Fn submodel S desktop Model border B
                      alarm Al condition Co state St squirt Sq cloud Cl}
    proc ExpandMessage {key} {
        lappend ::sent [list ExpandMessage $key]
        set class [string range $key 0 end-7]
        if {$class eq "event"} { error "catalogue unreadable" }
        if {[info exists ::abbrev($class)]} { return $::abbrev($class) }
        return ""
    }
    set colour_error 0
    proc CanvasDefBG {} {
        lappend ::sent CanvasDefBG
        if {$::colour_error} { error "no canvas" }
        return "#e0e0e0"
    }
    set hidden 0
    proc MakeDesktopNode {} {
        lappend ::sent MakeDesktopNode
        fe::call "tk_make_desktop_node($::hidden)"
        return $::fromProlog
    }
    proc AttackGlobalVariable {name key value} {
        if {$name eq "fromProlog"} { lappend ::sent [list fromProlog $value] }
        set ::$name $value
    }
    proc OpenProgressBox {win} { lappend ::sent [list OpenProgressBox $win]; return "" }
    proc FillProgressBox {key arguments percent} {
        if {$key in {decode_mime}} { lappend ::sent [list FillProgressBox $key $arguments] }
        return ""
    }
    proc CloseProgressBox { } { lappend ::sent CloseProgressBox; return "" }
    proc GetSystemName {path} { return "\"$path\"." }
    fe::start $ENGINE
    set ::sent {}
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

TEST(ConstructorsFrontEnd, CaptionsCountPerPrefixAndSkipByHundredsPastTakenOnes) {
    EXPECT_EQ(run(R"TCL(
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        fe::call {(node00001 is_new_part_of root, node00001 has_new_class submodel)}
        fe::call {(node00002 is_new_part_of node00000, node00002 has_new_class submodel)}
        show {(make_node(node00000, compartment, N), N has_class_refinement name of C)}
        show {(make_node(node00001, compartment, N), N has_class_refinement name of C)}
        puts "-- C3 taken in the parent (a cloud), C4 only in a nested submodel"
        fe::call {(node00009 is_new_part_of node00000, node00009 has_new_class cloud, node00009 has_new_class_refinement name of 'C3')}
        fe::call {(node00008 is_new_part_of node00002, node00008 has_new_class variable, node00008 has_new_class_refinement name of 'C104')}
        show {(make_node(node00000, compartment, N), N has_class_refinement name of C)}
        show {(make_node(node00000, compartment, N), N has_class_refinement name of C)}
        puts "-- no text: the class name; an error answer passes on"
        show {(make_node(node00000, variable, N), N has_class_refinement name of C)}
        show {make_node(node00000, event, N)}
        puts "-- a desktop takes its first candidate untested"
        fe::call {node00000 has_changed_class_refinement name of 'Model1'}
        show {(make_node(root, desktop, N), N has_class_refinement name of C)}
        sent
    )TCL"),
              "exit N node00101 C 'C1'\n"
              "exit N node00102 C 'C2'\n"
              "-- C3 taken in the parent (a cloud), C4 only in a nested submodel\n"
              "exit N node00103 C 'C103'\n"
              "exit N node00104 C 'C104'\n"
              "-- no text: the class name; an error answer passes on\n"
              "exit N node00105 C variable1\n"
              "{catalogue unreadable} calling make_node(node00000, event, N).\n"
              "-- a desktop takes its first candidate untested\n"
              "exit N node00106 C 'Model1'\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage variable_abbrev\n"
              "  > ExpandMessage event_abbrev\n"
              "  > ExpandMessage desktop_abbrev\n");
}

TEST(ConstructorsFrontEnd, ALinkGetsOnlyItsCaptionAndARefusedOneStoresNothing) {
    EXPECT_EQ(run(R"TCL(
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00001 is_new_part_of node00000, node00001 has_new_class submodel)}
        fe::call {(make_node(node00000, compartment, node00002), make_node(node00000, compartment, node00003), make_node(node00001, compartment, node00004))}
        fe::call {(arc00009 is_new_connector from node00002 to node00003, arc00009 has_new_type relation, arc00009 has_new_attribute name of 'I1')}
        clear_log
        set ::sent {}
        show {(new_line(influence, [], node00002, node00003, L), findall(K-V, get_av_pair(L, 2, K, V), Ps))}
        drain
        puts "-- refused: name given, ends in two containers, a key twice, no link type"
        show {new_line(influence, [[name, x]], node00002, node00003, L)}
        show {new_line(influence, [], node00002, node00004, L)}
        show {new_line(influence, [[a, 1], [a, 2]], node00002, node00003, L)}
        show {new_line(compartment, [], node00002, node00003, L)}
        show {anything_done}
        puts "-- attributes after the caption, in order; no text: the type's name"
        show {(new_line(relation, [[exclusive, 1], [comment, c]], node00003, node00002, L), findall(K-V, get_av_pair(L, 2, K, V), Ps))}
        drain
        puts "-- change of class"
        show {change_class(node00002, cloud, compartment)}
        show {anything_done}
        show {change_class(node00002, Old, submodel)}
        drain
        sent
    )TCL"),
              "exit L arc00001 K _ V _ Ps {[name-'I101']}\n"
              "  add(is_arc(arc00001))\n"
              "  add(connection(node00003,node00002,arc00001))\n"
              "  add(arc_type(arc00001,influence))\n"
              "  add(arc_info(arc00001,name,'I101'))\n"
              "-- refused: name given, ends in two containers, a key twice, no link type\n"
              "fail\nfail\nfail\nfail\nfail\n"
              "-- attributes after the caption, in order; no text: the type's name\n"
              "exit L arc00002 K _ V _ Ps {[name-relation1,exclusive-1,comment-c]}\n"
              "  add(is_arc(arc00002))\n"
              "  add(connection(node00002,node00003,arc00002))\n"
              "  add(arc_type(arc00002,relation))\n"
              "  add(arc_info(arc00002,name,relation1))\n"
              "  add(arc_info(arc00002,exclusive,1))\n"
              "  add(arc_info(arc00002,comment,c))\n"
              "-- change of class\n"
              "fail\nfail\n"
              "exit Old compartment\n"
              "  remove(node_class(node00002,compartment))\n"
              "  add(node_class(node00002,submodel))\n"
              "  > ExpandMessage influence_abbrev\n"
              "  > ExpandMessage relation_abbrev\n");
}

}  // namespace
}  // namespace eng::testing
