// Double clicks on elements end to end: the probe under the test front end
// double-clicks an influence, a relation and a text box in window w1 of
// the top-level model m, the front end answering RelationCheck and
// TextCheckAndSet from the test's replies, and reads back what was stored
// and whether the move was closed (AlterModel).  m holds the grid
// population G (x feeding y through the influence xy), the submodels A, B
// and C with the relations ab and cb into B, and the text box note.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Each script sets the global reply before it calls double, since the two dialog procs hand back
// whatever it holds, and a reply left over would answer the next dialog too. They print their
// arguments without the first, then AlterModel prints its own line, so the output shows the order
// of dialog, closing of the move and answer. attributes prints only the keys get_av_pair answers
// for, so an element with none of them gives just the two-space indent. The tests name nodes and
// arcs by the identifiers written in the build, so a new element must leave those as they are.
const std::string prelude = R"TCL(
    set reply {}
    proc RelationCheck {args} { puts "RelationCheck [lrange $args 1 end]"; return $::reply }
    proc TextCheckAndSet {args} { puts "TextCheckAndSet [lrange $args 1 end]"; return $::reply }
    proc AlterModel {args} { puts "AlterModel"; return "" }
    proc attributes {element keys} {
        set out {}
        foreach key $keys {
            fe::record_bindings
            set fe::last_bindings {}
            if {[fe::call "get_av_pair($element, 2, $key, V)"] eq "exit"} {
                lappend out "$key=[lindex $fe::last_bindings 1]"
            }
        }
        puts "  [join $out {, }]"
    }
    foreach name {UpdateAbility ExpandMessage ColorSymbol w1} { fe::stub $name "" }
    fe::record_bindings
    proc double {element} { puts "[fe::call "doubleclick_obj(1, 1, $element)"]" }
    fe::start $ENGINE
    fe::quietly {
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, name of 'G')}
        {has_new_class_refinement(node00001, multiplication_spec of [type = population, interpretation = rect_grid(4, 4)])}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of x)}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of y)}
        {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
        {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, name of xy)}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, text)}
        {has_new_class_refinement(node00006, name of note)}
        {has_new_graphical_attribute(node00006, centre of [300, 40])}
        {is_new_part_of(node00007, node00000)} {has_new_class(node00007, submodel)}
        {has_new_class_refinement(node00007, name of 'A')}
        {is_new_part_of(node00008, node00000)} {has_new_class(node00008, submodel)}
        {has_new_class_refinement(node00008, name of 'B')}
        {is_new_part_of(node00009, node00000)} {has_new_class(node00009, submodel)}
        {has_new_class_refinement(node00009, name of 'C')}
        {is_new_connector(arc00004, from(node00007) to node00008)} {has_new_type(arc00004, relation)}
        {has_new_attribute(arc00004, name of ab)}
        {is_new_connector(arc00005, from(node00009) to node00008)} {has_new_type(arc00005, relation)}
        {has_new_attribute(arc00005, name of cb)} {has_new_attribute(arc00005, can_lookup of 1)}
        {create_window(w1, node00000)}
        {make_current(w1)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    }
)TCL";

// Joins prelude, script and fe::finish into one Tcl program, so each call starts its own engine
// and model and nothing stored by one test reaches another.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // A nonzero status is recorded without stopping the test, so the caller still compares the
    // output and shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// A reply is the accept flag, the comment, then one value per row in the order shown. Only rows
// that differ from what was shown reach the two role lists, and a flag of 0 leaves the stored
// values alone and closes no move.
TEST(DoubleClickFrontEnd, AnInfluencesRoleRowsAreShownSortedAndSwitchedRowsStoredAsBothLists) {
    // The rows start as 0 0 0 1 and the reply gives 1 1 0 0: without_role goes from 1 to 0 and
    // suppressed_roles gets an entry, in_8_nbrs goes from 0 to 1 and enabled_roles gets one. The
    // second dialog shows 1 1 0 0, rebuilt from those lists; its reply 0 0 1 1 comes with flag 0,
    // so the same attributes are read back.
    EXPECT_EQ(run(R"TCL(
        set reply {1 {said so} 1 1 0 0}
        double arc00003
        attributes arc00003 {use_sofar suppressed_roles enabled_roles comment}
        set reply {0 {} 0 0 1 1}
        double arc00003
        attributes arc00003 {use_sofar suppressed_roles enabled_roles comment}
    )TCL"),
              "RelationCheck xy influence {{use_sofar} {in_8_nbrs} {up_hierarchy} {without_role}} {{0} {0} {0} {1}} {}\n"
              "AlterModel\n"
              "exit\n"
              "  use_sofar=1, suppressed_roles=[none], enabled_roles=[-2], comment='said so'\n"
              "RelationCheck xy influence {{use_sofar} {in_8_nbrs} {up_hierarchy} {without_role}} {{1} {1} {0} {0}} {said so}\n"
              "exit\n"
              "  use_sofar=1, suppressed_roles=[none], enabled_roles=[-2], comment='said so'\n");
}

// A refused reply makes the double click itself fail, before AlterModel is called, unlike a
// cancel, which ends in exit.
TEST(DoubleClickFrontEnd, RepliesThatDoNotFitTheRowsFailWithNothingStored) {
    // The first reply has two values for four rows; the second has all four, but its flag is 2,
    // neither accept nor cancel. The second dialog still shows 0 0 0 1 and an empty comment, so
    // the first left nothing behind, and the blank last line means none of the four keys is
    // stored.
    EXPECT_EQ(run(R"TCL(
        foreach r {{1 {} 1 1} {2 {} 1 1 1 1}} {
            set reply $r
            double arc00003
        }
        attributes arc00003 {use_sofar suppressed_roles enabled_roles comment}
    )TCL"),
              "RelationCheck xy influence {{use_sofar} {in_8_nbrs} {up_hierarchy} {without_role}} {{0} {0} {0} {1}} {}\n"
              "fail\n"
              "RelationCheck xy influence {{use_sofar} {in_8_nbrs} {up_hierarchy} {without_role}} {{0} {0} {0} {1}} {}\n"
              "fail\n"
              "  \n");
}

// Both relations end at B, and accepting can_lookup on one takes it from the other.
TEST(DoubleClickFrontEnd, CanLookupMakesTheRelationTheFirstRoleAndItsCommentIsStored) {
    // The build gives cb can_lookup 1. The reply 0 1 for ab stores exclusive=0 and can_lookup=1
    // there, and cb then reads 0: its value is overwritten, not removed, or attributes would leave
    // the key out.
    EXPECT_EQ(run(R"TCL(
        set reply {1 {look here} 0 1}
        double arc00004
        attributes arc00004 {exclusive can_lookup comment}
        attributes arc00005 {can_lookup}
    )TCL"),
              "RelationCheck ab relation {{exclusive} {can_lookup}} {{0} {0}} {}\n"
              "AlterModel\n"
              "exit\n"
              "  exclusive=0, can_lookup=1, comment='look here'\n"
              "  can_lookup=0\n");
}

// The second dialog doubles as a check of the first, because it must offer the offset just
// accepted.
TEST(DoubleClickFrontEnd, ATextBoxOffsetIsReplacedWhenAcceptedAndKeptWhenCancelled) {
    // The build gives note a centre but no offset, yet the first dialog already offers 100 and 0.
    // Accepting 120 5 closes the move and stores them; the 7 7 that comes with flag 0 is dropped,
    // no AlterModel is printed, and get_shape still answers [120,5].
    EXPECT_EQ(run(R"TCL(
        set reply {1 120 5}
        double node00006
        set reply {0 7 7}
        double node00006
        fe::record_bindings
        fe::call "get_shape(node00006, caption_offset, O)"
        puts $fe::last_bindings
    )TCL"),
              "TextCheckAndSet note {{100} {0}}\n"
              "AlterModel\n"
              "exit\n"
              "TextCheckAndSet note {{120} {5}}\n"
              "exit\n"
              "O {[120,5]}\n");
}

}  // namespace
}  // namespace eng::testing
