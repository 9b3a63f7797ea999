// Interface files end to end: the probe writes the interface of a submodel
// as the save command will, the file is shown whole, and reading it back
// onto the unchanged submodel changes nothing and asks nothing.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// T (node00000) holds the submodels P (node00001) and S (node00002) and the
// cloud CL (node00003); S holds the submodel S3 (node00004), the
// compartment Q (node00005) and the border nodes node00006 and node00007.
// The relation link1 runs P, S, S3; the flow F runs CL, S, Q; the relation
// rel2 from P ends at S, which numbers it.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc show {goal} {
        set fe::bindings {}
        puts [string trimright "[fe::call $goal] $fe::bindings"]
    }
    proc drain { } { while {[fe::call {fetch_update(E)}] eq "exit"} { puts "  [lindex $fe::bindings 1]" } }
    proc clear_log { } { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc GetSystemName {path} { lappend ::sent [list GetSystemName $path]; return "\"[file join $::dir [file tail $path]]\"." }
    proc bytes {name} {
        set f [open [file join $::dir $name] rb]
        set b [read $f]
        close $f
        return $b
    }
    fe::start $ENGINE
    # The front end's scratch folders exist once the engine has started.
    set dir [file join $fe::tmpdir interface]
    file mkdir $dir
    foreach goal {
        {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        {(node00001 is_new_part_of node00000, node00001 has_new_class submodel, node00001 has_new_class_refinement name of 'P')}
        {(node00002 is_new_part_of node00000, node00002 has_new_class submodel, node00002 has_new_class_refinement name of 'S')}
        {(node00003 is_new_part_of node00000, node00003 has_new_class cloud, node00003 has_new_class_refinement name of 'CL')}
        {(node00004 is_new_part_of node00002, node00004 has_new_class submodel, node00004 has_new_class_refinement name of 'S3')}
        {(node00005 is_new_part_of node00002, node00005 has_new_class compartment, node00005 has_new_class_refinement name of 'Q')}
        {(node00006 is_new_part_of node00002, node00006 has_new_class border, node00007 is_new_part_of node00002, node00007 has_new_class border)}
        {(arc00000 is_new_connector from node00001 to node00002, arc00000 has_new_type relation, arc00000 has_new_attribute name of link1)}
        {(arc00001 is_new_connector from node00006 to node00004, arc00001 has_new_type relation, arc00001 now_follows arc00000)}
        {(arc00002 is_new_connector from node00003 to node00002, arc00002 has_new_type flow, arc00002 has_new_attribute name of 'F')}
        {(arc00003 is_new_connector from node00007 to node00005, arc00003 has_new_type flow, arc00003 now_follows arc00002)}
        {(arc00004 is_new_connector from node00001 to node00002, arc00004 has_new_type relation, arc00004 has_new_attribute name of rel2)}
        {node00002 has_new_model_refinement references of [local(arc00004), obsolete]}
    } {
        if {[fe::call $goal] ne "exit"} { puts "not built: $goal" }
    }
    clear_log
    set ::sent {}
)TCL";

TEST(InterfaceRecordsFrontEnd, TheWrittenFileReadsBackOntoTheSameSubmodelWithoutAChange) {
    const FrontEndRun result = run_front_end(prelude + R"TCL(
        show {write_interface(s, node00002)}
        puts -nonewline [bytes s]
        puts "-- read back"
        set ::sent {}
        show {read_interface(s, node00002)}
        drain
        foreach c $::sent { if {[lindex $c 0] ne "GetSystemName"} { puts "  > $c" } }
        fe::finish
    )TCL", true);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output,
              "exit\n"
              "interface_spec_for('S',[]).\n"
              "references([rel2,'/disused/']).\n"
              "\n"
              "section(relation,in).\n"
              "link('P','S3',link1).\n"
              "\n"
              "section(relation,out).\n"
              "\n"
              "section(flow,in).\n"
              "link('F','Q',control(any,in)).\n"
              "\n"
              "section(flow,out).\n"
              "\n"
              "section(influence,in).\n"
              "\n"
              "section(influence,out).\n"
              "-- read back\n"
              "exit\n");
}

}  // namespace
}  // namespace eng::testing
