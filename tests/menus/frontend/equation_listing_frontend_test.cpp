// The equation listing end to end: the probe builds a model through the
// vocabulary and sends its listing; the test front end shows each command
// of the stream as it arrives.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Pond holds the compartment Fish (equation 100, bounds 0 and 500, filled
// by the flow spawn from a cloud and emptied, from a ghost of Fish, by the
// flow catch), the variable rate (an equation), size (a parameter without
// param_type, with a ghost), stock (a file parameter), and the submodels
// inner (holding depth and, nested in it, deep) and shore, an array of 3
// that the relation home from Fish makes a satellite.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc equationlisting_addsubmodel {args} { puts "S $args" }
    proc equationlisting_addvariable {args} { puts "  V $args" }
    proc update {args} { return "" }
    proc ExpandMessage {key} { return "$key %s" }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of 'Pond')}
        {has_new_graphical_attribute(node00000, bounding_box of [0, 0, 800, 600])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, compartment)}
        {has_new_class_refinement(node00001, name of 'Fish')}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00011, node00000)} {has_new_class(node00011, function)}
        {has_new_class_refinement(node00011, value of 100)} {has_new_class_refinement(node00011, units of 1)}
        {has_new_class_refinement(node00011, min_val of 0)} {has_new_class_refinement(node00011, max_val of 500)}
        {is_new_connector(arc00011, from(node00011) to node00001)} {has_new_type(arc00011, influence)}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of rate)}
        {has_new_graphical_attribute(node00002, centre of [200, 100])}
        {is_new_part_of(node00012, node00000)} {has_new_class(node00012, function)}
        {has_new_class_refinement(node00012, value of 0.1)} {has_new_class_refinement(node00012, units of 1/day)}
        {has_new_class_refinement(node00012, min_val of 0)}
        {is_new_connector(arc00012, from(node00012) to node00002)} {has_new_type(arc00012, influence)}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, name of size)}
        {has_new_class_refinement(node00003, units of array(array(1, 4), 3))}
        {has_new_graphical_attribute(node00003, centre of [300, 100])}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of stock)} {has_new_class_refinement(node00004, units of kg)}
        {has_new_class_refinement(node00004, param_type of file)}
        {has_new_graphical_attribute(node00004, centre of [400, 100])}
        {is_new_part_of(node00005, node00000)} {has_new_class(node00005, cloud)}
        {has_new_graphical_attribute(node00005, centre of [20, 100])}
        {is_new_connector(arc00001, from(node00005) to node00001)} {has_new_type(arc00001, flow)}
        {has_new_attribute(arc00001, name of spawn)} {has_new_graphical_attribute(arc00001, curve of [0, 0])}
        {is_new_part_of(node00013, arc00001)} {has_new_class(node00013, function)}
        {has_new_class_refinement(node00013, value of 5)} {has_new_class_refinement(node00013, units of 1/day)}
        {has_new_graphical_attribute(node00013, along of 500)}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, submodel)}
        {has_new_class_refinement(node00006, name of inner)} {has_new_class_refinement(node00006, step of 2)}
        {has_new_graphical_attribute(node00006, bounding_box of [500, 300, 700, 500])}
        {is_new_part_of(node00007, node00006)} {has_new_class(node00007, variable)}
        {has_new_class_refinement(node00007, name of depth)}
        {has_new_graphical_attribute(node00007, centre of [50, 50])}
        {is_new_part_of(node00017, node00006)} {has_new_class(node00017, function)}
        {has_new_class_refinement(node00017, value of 'a{b} [c]')} {has_new_class_refinement(node00017, units of m)}
        {is_new_connector(arc00017, from(node00017) to node00007)} {has_new_type(arc00017, influence)}
        {is_new_part_of(node00008, node00006)} {has_new_class(node00008, submodel)}
        {has_new_class_refinement(node00008, name of deep)}
        {has_new_graphical_attribute(node00008, bounding_box of [100, 100, 150, 150])}
        {is_new_part_of(node00021, node00000)} {has_new_class(node00021, compartment)}
        {has_new_class_refinement(node00021, name of 'Fish')}
        {has_new_graphical_attribute(node00021, centre of [150, 50])}
        {is_new_part_of(node00022, node00000)} {has_new_class(node00022, cloud)}
        {has_new_graphical_attribute(node00022, centre of [150, 150])}
        {is_new_connector(arc00002, from(node00021) to node00022)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, name of catch)} {has_new_graphical_attribute(arc00002, curve of [0, 0])}
        {is_new_connector(arc00003, from(node00001) to node00021)} {has_new_type(arc00003, influence)}
        {is_new_part_of(node00023, node00000)} {has_new_class(node00023, variable)}
        {has_new_class_refinement(node00023, name of size)} {has_new_class_refinement(node00023, units of 1)}
        {has_new_graphical_attribute(node00023, centre of [20, 150])}
        {is_new_connector(arc00004, from(node00003) to node00023)} {has_new_type(arc00004, influence)}
        {is_new_part_of(node00009, node00000)} {has_new_class(node00009, submodel)}
        {has_new_class_refinement(node00009, name of shore)}
        {has_new_class_refinement(node00009, multiplication_spec of [count = [3]])}
        {is_new_connector(arc00005, from(node00001) to node00009)} {has_new_type(arc00005, relation)}
        {has_new_attribute(arc00005, name of home)}
        {has_new_graphical_attribute(node00009, bounding_box of [100, 300, 300, 500])}
    }
    proc show {goal} {
        set fe::bindings {}
        regsub -all {_[0-9]+} "[fe::call $goal] [join $fe::bindings]" _ line
        puts $line
    }
)TCL";

// Submodels come depth first in the order of the store's parts, each with
// its number, path, step and kind; entries are sorted by class, then
// caption; a ghost gets none; a flow from a ghost of Fish counts for Fish;
// every field is one word whatever it holds.
TEST(EquationListingFrontEnd, EachSubmodelHeadsItsSortedEntriesDepthFirst) {
    const auto run = run_front_end(prelude + R"TCL(
        show {(listed_submodels(node00000, L), display_submodels(1, L))}
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "S node00000 1 Pond null {}\n"
              "  V node00001 compartment Fish {100 (real)} {Minimum = 0, Maximum = 500} {[spawn]} {[catch]}\n"
              "  V arc00001 flow spawn {5 (1/day)} {} null null\n"
              "  V node00002 variable rate { 0.1 (1/day)} {Minimum = 0} null null\n"
              "  V node00003 variable size {Variable parameter (3x4 of real)} {} null null\n"
              "  V node00004 variable stock {Fixed parameter (kg)} {} null null\n"
              "S node00009 2 shore null {list_satellite_sm shore}\n"
              "S node00006 3 inner 2 {}\n"
              "  V node00007 variable depth {a{b} [c] (m)} {} null null\n"
              "S node00008 4 inner/deep null {}\n"
              "exit L [node00000,node00009,node00006,node00008]\n");
}

TEST(EquationListingFrontEnd, EachPartAnswersUnderItsOwnName) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {submodelpath(node00000, P)} {submodelpath(node00008, P)} {submodel_type(node00006, T)}
            {make_min_max_line(node00012, B)} {make_min_max_line(node00017, B)}
            {(get_flows(node00001, in, I), get_flows(node00001, out, O), get_flows(node00005, in, N))}
            {mysetof(C, write_eqn_term(node00006, key(C, _, _, _), _, _, _), L)}
            {mysetof(X, write_eqn_term(node00008, X, _, _, _), L)}
            {findall(R-B, role_from_base(node00006, R, B), L)} {findall(R-B, role_from_base(node00009, R, B), L)}
        } { show $goal }
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit P 'Pond'\n"
              "exit P 'inner/deep'\n"
              "exit T ''\n"
              "exit B 'Minimum = 0'\n"
              "exit B ''\n"
              "exit I [spawn] O [catch] N []\n"
              "exit C _ L [variable]\n"
              "exit X _ L []\n"
              "exit R _ B _ L []\n"
              "exit R _ B _ L [home-'Fish']\n");
}

// File > list_eqns: the front end starts its listing under the model's
// default name with ".txt" ("untitled" without a file), then gets the
// submodels and their entries.
TEST(EquationListingFrontEnd, FileListEqnsStartsTheListingUnderTheDefaultNameThenSendsIt) {
    const auto run = run_front_end(prelude + R"TCL(
        proc equationlisting_start {args} { puts "START $args" }
        fe::call {create_window(w1, node00000)}
        show {tk_menu(w1, file, list_eqns)}
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "START untitled.txt node00000\n"
              "S node00000 1 Pond null {}\n"
              "  V node00001 compartment Fish {100 (real)} {Minimum = 0, Maximum = 500} {[spawn]} {[catch]}\n"
              "  V arc00001 flow spawn {5 (1/day)} {} null null\n"
              "  V node00002 variable rate { 0.1 (1/day)} {Minimum = 0} null null\n"
              "  V node00003 variable size {Variable parameter (3x4 of real)} {} null null\n"
              "  V node00004 variable stock {Fixed parameter (kg)} {} null null\n"
              "S node00009 2 shore null {list_satellite_sm shore}\n"
              "S node00006 3 inner 2 {}\n"
              "  V node00007 variable depth {a{b} [c] (m)} {} null null\n"
              "S node00008 4 inner/deep null {}\n"
              "exit \n");
}

// The kind of a submodel, first row that holds: named relation links
// ending at it (two roles from two bases, two roles from one base, one
// role), records, population (before a condition), a condition with and
// without a count, an array, a single submodel.  The message key and its
// arguments are shown as the front end's format receives them; the links
// come in the store's order.
TEST(EquationListingFrontEnd, ASubmodelsKindIsTheFirstRowThatHolds) {
    const auto run = run_front_end(R"TCL(
        proc probe_bindings {args} { set ::fe::bindings $args; return "" }
        proc ExpandMessage {key} { return $key }
        proc format {key args} { return "${key}([join $args |])" }
        fe::start $ENGINE
        proc sub {id name parent spec} {
            set goals [list "is_new_part_of($id, $parent)" "has_new_class($id, submodel)"\
                "has_new_class_refinement($id, name of $name)"\
                "has_new_graphical_attribute($id, bounding_box of \[0, 0, 10, 10\])"]
            if {$spec ne ""} { lappend goals "has_new_class_refinement($id, multiplication_spec of $spec)" }
            return $goals
        }
        proc var {id name parent} {
            return [list "is_new_part_of($id, $parent)" "has_new_class($id, variable)"\
                "has_new_class_refinement($id, name of $name)" "has_new_graphical_attribute($id, centre of \[5, 5\])"]
        }
        proc rel {arc from to name} {
            return [list "is_new_connector($arc, from($from) to $to)" "has_new_type($arc, relation)"\
                "has_new_attribute($arc, name of $name)"]
        }
        proc cond {id parent} { return [list "is_new_part_of($id, $parent)" "has_new_class($id, condition)"] }
        fe::build [concat [sub node00000 top root ""] [var node00001 a node00000] [var node00002 b node00000]\
            [sub node00010 assoc node00000 ""]\
            [rel arc00001 node00001 node00010 r1] [rel arc00002 node00002 node00010 r2]\
            [sub node00011 self node00000 ""]\
            [rel arc00003 node00001 node00011 r1] [rel arc00004 node00001 node00011 r2]\
            [sub node00012 sat node00000 {[type = population]}] [rel arc00005 node00001 node00012 r1]\
            [rel arc00006 node00002 node00012 r1]\
            [sub node00013 rec node00000 {[type = records]}]\
            [sub node00014 pop node00000 {[type = population]}] [cond node00024 node00014]\
            [sub node00015 unicond node00000 ""] [cond node00025 node00015]\
            [sub node00016 cond node00000 {[count = [4]]}] [cond node00026 node00016]\
            [sub node00017 multi node00000 {[count = [2, 3]]}]\
            [sub node00018 single node00000 ""]]
        foreach s {node00010 node00011 node00012 node00013 node00014 node00015 node00016 node00017 node00018} {
            set fe::bindings {}
            set answer [fe::call "submodel_type($s, T)"]
            puts "$answer [lindex $fe::bindings 1]"
        }
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit 'list_assoc_sm(assoc|b|r2|a|r1)'\n"
              "exit 'list_selfassoc_sm(self|a|r2|r1)'\n"
              "exit 'list_satellite_sm(sat|r1|b)'\n"
              "exit 'list_by_record_sm(rec)'\n"
              "exit 'list_pop_sm(pop)'\n"
              "exit 'list_unicond_sm(unicond)'\n"
              "exit 'list_cond_sm(cond|[4])'\n"
              "exit 'list_multi_sm(multi|[2,3])'\n"
              "exit ''\n");
}

}  // namespace
}  // namespace eng::testing
