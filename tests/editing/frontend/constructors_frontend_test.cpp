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
// classes, none (the empty text) for the others and an error for event;
// the keys of a window's title, model and unsaved, are their own texts.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    proc drain { } { while {[fe::call {fetch_update(E)}] eq "exit"} { puts "  [lindex $fe::bindings 1]" } }
    proc clear_log { } { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc sent { } { foreach c $::sent { puts "  > $c" }; set ::sent {} }
    array set abbrev {compartment C flow F influence I function Fn submodel S desktop Model border B
                      alarm Al condition Co state St squirt Sq cloud Cl}
    proc ExpandMessage {key} {
        lappend ::sent [list ExpandMessage $key]
        if {$key in {model unsaved}} { return $key }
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
    # A new desktop's window is opened under the name proposed, then redrawn:
    # cleared, and its empty model drawn.
    proc MainWindowDraw {top name args} { lappend ::sent [list MainWindowDraw $top $name {*}$args]; return $name }
    proc ClearWindow {win} { return "" }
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

// Runs one script behind the prelude and gives back everything it printed. fe::finish is appended
// here, so a script must not call it itself, and it must end in a line break, as these raw strings
// do; otherwise fe::finish would become an argument of the script's last command.
std::string run(const std::string& script) {
    // The prelude goes first because the script uses its procs. It also sets hidden and
    // colour_error to 0 and empties ::sent after fe::start, so commands sent during the start do
    // not show up in a test's list.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // EXPECT_EQ is needed rather than ASSERT_EQ, which returns without a value and cannot be used
    // in a function returning a string. It also lets the output go back to the caller after a bad
    // status, so the comparison there shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The counter belongs to the prefix, not to the parent: node00000 gets C1 and node00001 then gets
// C2, though it holds no C1. The next candidate, C3, is taken in node00000, so 100 is added and
// C103 is used. Counting goes on from there to C104, which is accepted because the node bearing
// that name lies inside node00002 and not directly in node00000; the next caption is C105. Node
// names follow the same pattern: node00001 exists, so the first new node is node00101 and the
// second node00102.
TEST(ConstructorsFrontEnd, CaptionsCountPerPrefixAndSkipByHundredsPastTakenOnes) {
    // node00101 in the refused call is the node made by the first show. The log is cleared just
    // before the two refusals, so the third fail, from anything_done, speaks for them alone.
    // ::sent is not reset, so the final list covers the whole script; its last two
    // compartment_abbrev entries come from the refused calls and show that the caption is worked
    // out before the store says no. The desktop is given Model1 although node00000 was renamed to
    // Model1 one line earlier.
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
        puts "-- the rule's parts by their own names"
        show {get_abbrev(flow, A)}
        show {get_abbrev(variable, A)}
        show {unique_name_for_new(node00000, compartment, C)}
        show {unique_name_for_new(node00000, border, C)}
        puts "-- refused by the store after the caption: an existing node, a parent outside the model"
        clear_log
        show {make_node(node00000, compartment, node00101)}
        show {make_node(nowhere, compartment, N)}
        show {anything_done}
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
              "-- the rule's parts by their own names\n"
              "exit A 'F'\n"
              "fail\n"
              "exit C 'C105'\n"
              "exit C 'B1'\n"
              "-- refused by the store after the caption: an existing node, a parent outside the model\n"
              "fail\nfail\nfail\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage variable_abbrev\n"
              "  > ExpandMessage event_abbrev\n"
              "  > ExpandMessage desktop_abbrev\n"
              "  > ExpandMessage flow_abbrev\n"
              "  > ExpandMessage variable_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage border_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n"
              "  > ExpandMessage compartment_abbrev\n");
}

// I1 is already the name of arc00009, so the influence gets I101, even though arc00009 is a
// relation: a caption clashes across link types. Unlike make_node, new_line refuses before it asks
// for a caption. The sent list holds one influence_abbrev, for the link that was made, and none
// for the four refused ones. They use up no arc name either, as the next link is arc00002. The
// connection facts put the finishing node first, so a line from node00002 to node00003 is logged
// as connection(node00003,node00002,arc00001).
TEST(ConstructorsFrontEnd, ALinkGetsOnlyItsCaptionAndARefusedOneStoresNothing) {
    // ::sent and the log are cleared after the setup, so its captions and facts do not count. Each
    // drain before an anything_done matters too, since entries left over from a successful call
    // would make it answer exit. add_line_attributes fails because arc00002 already has exclusive,
    // and the z pair that precedes it in the list leaves no trace. change_class fails when the
    // class given is not the node's present one, here cloud for a compartment; with Old unbound it
    // reports the old class and logs a removal followed by an addition.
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
        show {add_line_attributes(arc00002, [[z, 1], [exclusive, 0]])}
        show {anything_done}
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
              "fail\nfail\n"
              "-- change of class\n"
              "fail\nfail\n"
              "exit Old compartment\n"
              "  remove(node_class(node00002,compartment))\n"
              "  add(node_class(node00002,submodel))\n"
              "  > ExpandMessage influence_abbrev\n"
              "  > ExpandMessage relation_abbrev\n");
}

// A node's function node is placed beside it, in the same parent, and joined by an influence that
// runs from the function node to its host. A link's function node is placed inside the link
// itself, as in subsystem(arc00005,node00105), with an along value of 550 and no influence.
// Default units depend on the host: 1 for a compartment, boolean for an alarm, cond_spec for a
// condition and no entry for a variable. For a flow they come from its ends: units 1 give 1/day,
// while two clouds, or ends that disagree, give no units entry.
TEST(ConstructorsFrontEnd, InStyleSdEachHostGetsItsFunctionNodeWithDefaultUnits) {
    // The baseline and longhand facts come first because the later unit checks draw on them: mtr
    // stands for m, so a squirt between two states of mtr gets m/1. The states' function nodes are
    // given units with has_new, but the one of node00010 needs has_changed, as a compartment's
    // function node is made with units 1. The steps not drained still use up names: the states
    // take node00107 and node00108 and the compartment node00110, which is why the last flow's
    // function node is node00111 with caption Fn11. units_match_context answers an empty list for
    // a match and a mismatched_dimensions term otherwise.
    EXPECT_EQ(run(R"TCL(
        fe::call {(assertz(baseline(m, m)), assertz(baseline(s, s)), assertz(longhand(mtr, m)))}
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        foreach {n class} {1 compartment 2 variable 3 alarm 4 condition 5 compartment 6 cloud 7 cloud 8 state 9 state 10 compartment} {
            fe::call "make_node(node00000, $class, node[format %05d $n])"
        }
        clear_log
        puts "-- compartment"
        show {add_implicit_function(node00001, F)}
        drain
        puts "-- variable, alarm, condition"
        foreach n {2 3 4} { show "add_implicit_function(node0000$n, F)"; drain }
        puts "-- flows between compartments of units 1 and between clouds"
        show {new_line(flow, [], node00001, node00005, L)}
        drain
        show {new_line(flow, [], node00006, node00007, L)}
        drain
        puts "-- a squirt between states of units mtr"
        fe::call {(add_implicit_function(node00008, F), F has_new_class_refinement units of mtr)}
        fe::call {(add_implicit_function(node00009, F), F has_new_class_refinement units of mtr)}
        show {(new_line(squirt, [], node00008, node00009, L), implicit_function(L, F), F has_class_refinement units of U)}
        puts "-- a flow between incompatible ends"
        fe::call {(add_implicit_function(node00010, F), F has_changed_class_refinement units of s)}
        clear_log
        show {(new_line(flow, [], node00001, node00010, L), implicit_function(L, F))}
        drain
        show {units_match_context(arc00011, 1/day, [], R)}
        show {(implicit_function(arc00005, F), units_match_context(F, 1/day, [], R))}
    )TCL"),
              "-- compartment\n"
              "exit F node00101\n"
              "  add(is_node(node00101))\n"
              "  add(subsystem(node00000,node00101))\n"
              "  add(node_class(node00101,function))\n"
              "  add(node_refinement(node00101,name,'Fn1'))\n"
              "  add(is_arc(arc00001))\n"
              "  add(connection(node00001,node00101,arc00001))\n"
              "  add(arc_type(arc00001,influence))\n"
              "  add(arc_info(arc00001,name,'I1'))\n"
              "  add(node_refinement(node00101,units,1))\n"
              "-- variable, alarm, condition\n"
              "exit F node00102\n"
              "  add(is_node(node00102))\n"
              "  add(subsystem(node00000,node00102))\n"
              "  add(node_class(node00102,function))\n"
              "  add(node_refinement(node00102,name,'Fn2'))\n"
              "  add(is_arc(arc00002))\n"
              "  add(connection(node00002,node00102,arc00002))\n"
              "  add(arc_type(arc00002,influence))\n"
              "  add(arc_info(arc00002,name,'I2'))\n"
              "exit F node00103\n"
              "  add(is_node(node00103))\n"
              "  add(subsystem(node00000,node00103))\n"
              "  add(node_class(node00103,function))\n"
              "  add(node_refinement(node00103,name,'Fn3'))\n"
              "  add(is_arc(arc00003))\n"
              "  add(connection(node00003,node00103,arc00003))\n"
              "  add(arc_type(arc00003,influence))\n"
              "  add(arc_info(arc00003,name,'I3'))\n"
              "  add(node_refinement(node00103,units,boolean))\n"
              "exit F node00104\n"
              "  add(is_node(node00104))\n"
              "  add(subsystem(node00000,node00104))\n"
              "  add(node_class(node00104,function))\n"
              "  add(node_refinement(node00104,name,'Fn4'))\n"
              "  add(is_arc(arc00004))\n"
              "  add(connection(node00004,node00104,arc00004))\n"
              "  add(arc_type(arc00004,influence))\n"
              "  add(arc_info(arc00004,name,'I4'))\n"
              "  add(node_refinement(node00104,units,cond_spec))\n"
              "-- flows between compartments of units 1 and between clouds\n"
              "exit L arc00005\n"
              "  add(is_arc(arc00005))\n"
              "  add(connection(node00005,node00001,arc00005))\n"
              "  add(arc_type(arc00005,flow))\n"
              "  add(arc_info(arc00005,name,'F1'))\n"
              "  add(is_node(node00105))\n"
              "  add(subsystem(arc00005,node00105))\n"
              "  add(node_class(node00105,function))\n"
              "  add(node_refinement(node00105,name,'Fn5'))\n"
              "  add(graphical_info(node00105,along,550))\n"
              "  add(node_refinement(node00105,units,1/day))\n"
              "exit L arc00006\n"
              "  add(is_arc(arc00006))\n"
              "  add(connection(node00007,node00006,arc00006))\n"
              "  add(arc_type(arc00006,flow))\n"
              "  add(arc_info(arc00006,name,'F2'))\n"
              "  add(is_node(node00106))\n"
              "  add(subsystem(arc00006,node00106))\n"
              "  add(node_class(node00106,function))\n"
              "  add(node_refinement(node00106,name,'Fn6'))\n"
              "  add(graphical_info(node00106,along,550))\n"
              "-- a squirt between states of units mtr\n"
              "exit L arc00009 F node00109 U m/1\n"
              "-- a flow between incompatible ends\n"
              "exit L arc00011 F node00111\n"
              "  add(is_arc(arc00011))\n"
              "  add(connection(node00010,node00001,arc00011))\n"
              "  add(arc_type(arc00011,flow))\n"
              "  add(arc_info(arc00011,name,'F3'))\n"
              "  add(is_node(node00111))\n"
              "  add(subsystem(arc00011,node00111))\n"
              "  add(node_class(node00111,function))\n"
              "  add(node_refinement(node00111,name,'Fn11'))\n"
              "  add(graphical_info(node00111,along,550))\n"
              "exit R mismatched_dimensions(s,s,1,1)\n"
              "exit F node00105 R {[]}\n");
}

// With the style set to plain, add_implicit_function succeeds without making a node, so F stays
// unbound and prints as an underscore. For a submodel it writes a references list derived from the
// parent's: the entry at position n, counted from 0, becomes ancestor(n), and obsolete stays as it
// is. From [local(a), obsolete, ancestor(0)], position 0 gives ancestor(0) and position 2 gives
// ancestor(2).
TEST(ConstructorsFrontEnd, InAnotherStyleOnlySubmodelsInheritReferences) {
    // The parent's references must be in place before the submodel is made, as its list is built
    // from them. The log is cleared after change_style, so the drain shows what the two shows
    // added: four facts for the compartment, and four plus the references for the submodel. The
    // third level applies the rule to a list already in its result form, and ancestor(0),
    // obsolete, ancestor(2) comes out unchanged.
    EXPECT_EQ(run(R"TCL(
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        fe::call {node00000 has_new_model_refinement references of [local(a), obsolete, ancestor(0)]}
        show {change_style(plain)}
        clear_log
        show {(make_node(node00000, compartment, C), add_implicit_function(C, F))}
        show {(make_node(node00000, submodel, S), add_implicit_function(S, F))}
        drain
        show {(make_node(node00002, submodel, T), add_implicit_function(T, F), T has_model_refinement references of R)}
    )TCL"),
              "exit\n"
              "exit C node00001 F _\n"
              "exit S node00002 F _\n"
              "  add(is_node(node00001))\n"
              "  add(subsystem(node00000,node00001))\n"
              "  add(node_class(node00001,compartment))\n"
              "  add(node_refinement(node00001,name,'C1'))\n"
              "  add(is_node(node00002))\n"
              "  add(subsystem(node00000,node00002))\n"
              "  add(node_class(node00002,submodel))\n"
              "  add(node_refinement(node00002,name,'S1'))\n"
              "  add(node_attribute(node00002,references,[ancestor(0),obsolete,ancestor(2)]))\n"
              "exit T node00003 F _ R {[ancestor(0),obsolete,ancestor(2)]}\n");
}

// oblitterfry refuses node00001 because it still holds node00002, and accepts node00002, which
// holds nothing. Its removals run from class and name to the place in the parent, with is_node
// last. make_border_node refuses compartment, which is not a link type, before asking for a
// caption: border_abbrev is sent once, for the influence. An along value runs from 0 at the middle
// of the right side through 250 at the bottom and 500 at the left to 750 at the top, with y
// growing downwards.
TEST(ConstructorsFrontEnd, BorderNodesAndLeafRemovalRefuseWithoutTrace) {
    // The goal in the loop is in double quotes so that Tcl fills in $point; its own square
    // brackets then need backslashes, or Tcl would run them as commands. The corner shows that
    // along follows the true angle from the centre, not the distance along the border: [0, 0] lies
    // 400 left of and 240 above the centre [400, 240], an angle of about 211 degrees, and 211/360
    // of 1000 is 586. In the other direction the x for 750 is not exactly 150, and the text
    // comparison holds it to every printed digit.
    EXPECT_EQ(run(R"TCL(
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        fe::call {(make_node(node00000, submodel, node00001), make_node(node00001, variable, node00002))}
        clear_log
        set ::sent {}
        show {oblitterfry(node00001)}
        show {make_border_node(compartment, node00001, N)}
        show {anything_done}
        show {make_border_node(influence, node00001, N)}
        drain
        show {oblitterfry(node00002)}
        drain
        foreach point {{400, 479} {799, 240} {1, 240} {400, 1} {0, 0}} {
            show "along_of_point(\[0, 0, 800, 480\], \[$point\], A)"
        }
        show {point_of_along([0, 0, 800, 480], 0, P)}
        show {point_of_along([100, 100, 200, 300], 750, P)}
        sent
    )TCL"),
              "fail\nfail\nfail\n"
              "exit N node00101\n"
              "  add(is_node(node00101))\n"
              "  add(subsystem(node00001,node00101))\n"
              "  add(node_class(node00101,border))\n"
              "  add(node_refinement(node00101,name,'B1'))\n"
              "exit\n"
              "  remove(node_class(node00002,variable))\n"
              "  remove(node_refinement(node00002,name,variable1))\n"
              "  remove(subsystem(node00001,node00002))\n"
              "  remove(is_node(node00002))\n"
              "exit A 250\n"
              "exit A 0\n"
              "exit A 500\n"
              "exit A 750\n"
              "exit A 586\n"
              "exit P {[ 800.0, 240.0]}\n"
              "exit P {[ 150.00035196153, 100.0]}\n"
              "  > ExpandMessage border_abbrev\n");
}

// make_desktop sends MakeDesktopNode and waits; the proc calls back into the engine with
// tk_make_desktop_node while that first goal is still open. The inner goal makes the node and the
// window and stores both names in the Tcl variable fromProlog through AttackGlobalVariable. This
// must happen before the inner call returns, because the proc then hands the variable back as its
// own answer, from which N and W are bound. A nested fe::call must therefore work while another
// goal is pending.
TEST(ConstructorsFrontEnd, DesktopNodesAreMadeWhileMakeDesktopNodeIsPending) {
    // The hidden flag is read when MakeDesktopNode runs, so it must be set before make_desktop is
    // called and put back to 0 before the next visible one. A hidden desktop gets a name from a
    // separate series, dummy00001, and no MainWindowDraw, and neither shows_model nor
    // get_display_depth knows it. Visible windows 1 and 2 are followed by the failed
    // new_window_for, which consumes 3, so the next desktop opens as .mswindow00004. The last step
    // calls make_desktop_node directly; the error raised by CanvasDefBG reaches the caller and the
    // log stays empty.
    const std::string output = run(R"TCL(
        show {make_desktop(N, W)}
        sent
        puts "-- the making of the model is its undo ring's starting state"
        show {anything_done}
        show {findall(K-V, saved_state(node00000, K, V), L)}
        foreach kind {ghost_link influence variable flow compartment submodel caption text sections} {
            show "get_display_depth('.mswindow00001', $kind, D)"
        }
        show {(shows_model(W, node00000), find_current(C))}
        show {suspend_display}
        show {findall(K-S-A, box_size_is(node00000, K, S, A, 0), L)}
        show {(autosave_file_is(node00000, F), translation_info(node00000, H))}
        puts "-- a second visible desktop"
        show {(make_desktop(N, W), N has_class_refinement name of C)}
        clear_log
        set ::sent {}
        puts "-- a hidden desktop"
        set ::hidden 1
        show {(make_desktop(N, W), N has_class_refinement name of C)}
        sent
        show {suspend_display}
        show {shows_model(dummy00001, M)}
        show {get_display_depth(dummy00001, ghost_link, D)}
        clear_log
        puts "-- a window needs a drawing area; each attempt uses up a number"
        show {(node00009 is_new_part_of root, new_window_for(node00009, node00009, W, [], 0))}
        set ::hidden 0
        show {make_desktop(N, W)}
        clear_log
        puts "-- a front-end error leaves no model facts"
        set ::colour_error 1
        show {make_desktop_node(N, W)}
        show {anything_done}
    )TCL");
    // The autosave path starts with a directory that differs between machines, so everything up to
    // prefs/ is replaced. The pattern excludes quotes and so cannot run past the end of one quoted
    // name. In the MainWindowDraw line, the title joins the caption with the texts of the keys
    // model and unsaved, and the trailing values agree with the depths queried afterwards: 0 for
    // ghost_link, 32 for the seven kinds from influence to text, and showAll for sections.
    EXPECT_EQ(std::regex_replace(output, std::regex("'/[^']*/prefs/"), "'PREFS/"),
              "exit N node00000 W '.mswindow00001'\n"
              "  > MakeDesktopNode\n"
              "  > ExpandMessage desktop_abbrev\n"
              "  > CanvasDefBG\n"
              "  > ExpandMessage unsaved\n"
              "  > ExpandMessage model\n"
              "  > MainWindowDraw node00000 .mswindow00001 {Model1 (model: unsaved)} 0 0 800 480 {{#e0e0e0}} 1 1 0 "
              "32 32 32 32 32 32 32 showAll\n"
              "  > fromProlog {node00000 .mswindow00001}\n"
              "-- the making of the model is its undo ring's starting state\n"
              "fail\n"
              "exit K _ V _ L {[first-1,last-1,current-1]}\n"
              "exit D 0\n"
              "exit D 32\nexit D 32\nexit D 32\nexit D 32\nexit D 32\nexit D 32\nexit D 32\n"
              "exit D showAll\n"
              "exit W '.mswindow00001' C '.mswindow00001'\n"
              "fail\n"
              "exit K _ S _ A _ L {[compartment-50-s,state-50-s,function-50-c,variable-50-s,cloud-50-c,"
              "submodel-50-nw,channel-50-s,flow-50-s,influence-50-c,ghost_link-50-c,relation-50-c,text-50-c]}\n"
              "exit F {'PREFS/Model1.vrx'} H {[top_level_is(node00000)]}\n"
              "-- a second visible desktop\n"
              "exit N node00001 W '.mswindow00002' C 'Model2'\n"
              "-- a hidden desktop\n"
              "exit N node00002 W dummy00001 C 'Model3'\n"
              "  > MakeDesktopNode\n"
              "  > ExpandMessage desktop_abbrev\n"
              "  > CanvasDefBG\n"
              "  > fromProlog {node00002 dummy00001}\n"
              "exit\n"
              "fail\n"
              "fail\n"
              "-- a window needs a drawing area; each attempt uses up a number\n"
              "fail\n"
              "exit N node00003 W '.mswindow00004'\n"
              "-- a front-end error leaves no model facts\n"
              "{no canvas} calling make_desktop_node(N, W).\n"
              "fail\n");
}

// The submodel is made first and the file is loaded into it, so a failed load has to take the
// submodel back as well: after the junk file and after the error, anything_done answers fail.
// CloseProgressBox is sent in both cases, so the box does not stay open. Names used by an attempt
// are not all given back, however: the junk file is tried as node00006 and top.frag3, after
// top.frag1 and top.frag2. The fragment's caption is built from the parent's name, top, and
// replaces the one that submodel_abbrev was asked for.
TEST(ConstructorsFrontEnd, FragmentsLoadBlindUnderTheProgressBoxAndAFailureLeavesNothing) {
    // This LoadFile stands in for unpacking: it looks at the extension alone, so the content of
    // packed.vrl does not matter. For .vrl it writes model.pl into the given folder and answers
    // yes; for other files it answers the empty text, and the file itself is then read as model
    // text. Node names in a file are local to it: its node00001 is loaded as node00002, because
    // node00001 is already the new submodel. FillProgressBox is recorded for decode_mime alone,
    // which keeps other progress steps out of the expected list.
    const std::string output = run(R"TCL(
        proc LoadFile {model folder file} {
            lappend ::sent [list LoadFile $model [string map [list $fe::tmpdir TMP] $folder] [file tail $file]]
            if {[file extension $file] ne ".vrl"} { return "" }
            file mkdir $folder
            set f [open $folder/model.pl w]
            puts $f {source(program='RYN',version= 10.5,date=d). roots([node00001]). node(node00001,variable,[],[],[]).}
            close $f
            return yes
        }
        proc write {name text} { set f [open $fe::tmpdir/$name w]; puts $f $text; close $f }
        write packed.vrl zip
        write plain.pl "roots(\[node00001\]).\nnode(node00001,compartment,\[\],\[\],\[\])."
        write junk.txt "this is ) not model text"
        fe::call {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement name of top)}
        clear_log
        show "make_blind_level(node00000, '$fe::tmpdir/packed.vrl', S)"
        sent
        drain
        show "(make_blind_level(node00000, '$fe::tmpdir/plain.pl', S), S has_class_refinement name of C, X is_part_of S, X has_class K)"
        clear_log
        set ::sent {}
        puts "-- not model text"
        show "make_blind_level(node00000, '$fe::tmpdir/junk.txt', S)"
        sent
        show {anything_done}
        puts "-- an error answer to LoadFile passes on, the box closed"
        proc LoadFile {model folder file} { error "cannot unpack" }
        show "make_blind_level(node00000, '$fe::tmpdir/packed.vrl', S)"
        sent
        show {anything_done}
    )TCL");
    // LoadFile already shortens the folder it records, but the error line quotes the whole goal
    // with the real temporary path, so that is replaced here. The last command list has no
    // LoadFile entry because the redefined proc raises its error without recording the call. In
    // the second answer X is a function node, although plain.pl lists just a compartment: loading
    // that text also gave the compartment its function node.
    EXPECT_EQ(std::regex_replace(output, std::regex("'/[^']*/tmp/"), "'TMP/"),
              "exit S node00001\n"
              "  > ExpandMessage submodel_abbrev\n"
              "  > OpenProgressBox .\n"
              "  > FillProgressBox decode_mime {}\n"
              "  > LoadFile node00001 TMP/top.frag1 packed.vrl\n"
              "  > CloseProgressBox\n"
              "  add(is_node(node00001))\n"
              "  add(subsystem(node00000,node00001))\n"
              "  add(node_class(node00001,submodel))\n"
              "  add(node_refinement(node00001,name,'top.frag1'))\n"
              "  add(is_node(node00002))\n"
              "  add(subsystem(node00001,node00002))\n"
              "  add(node_class(node00002,variable))\n"
              "  add(node_attribute(node00001,c_new,0))\n"
              "exit S node00003 C 'top.frag2' X node00005 K function\n"
              "-- not model text\n"
              "fail\n"
              "  > ExpandMessage submodel_abbrev\n"
              "  > OpenProgressBox .\n"
              "  > FillProgressBox decode_mime {}\n"
              "  > LoadFile node00006 TMP/top.frag3 junk.txt\n"
              "  > CloseProgressBox\n"
              "fail\n"
              "-- an error answer to LoadFile passes on, the box closed\n"
              "{cannot unpack} calling make_blind_level(node00000, 'TMP/packed.vrl', S).\n"
              "  > ExpandMessage submodel_abbrev\n"
              "  > OpenProgressBox .\n"
              "  > FillProgressBox decode_mime {}\n"
              "  > CloseProgressBox\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
