// Wrapping and dissolving end to end: the probe, driven by the test front
// end, wraps rate and its function node into a new submodel W, which cuts
// rate's influence on a variable v at W's border, then deletes W as the
// dialog's deletion does, which dissolves it and joins the influence back.
#include "submodel_border_fixture.h"

namespace eng::testing {
namespace {

// A connection entry names the destination first, then the source, then the arc. Wrapping keeps
// arc00002 as the outer piece, now starting at node00006, and adds arc00101 from node00001 to the
// new border node00101; continues(arc00101,arc00002) ties the two together. arc00000 lies wholly
// between the wrapped nodes and is not logged. Deleting node00006 moves its contents back to
// node00000 rather than removing them, and the final empty list shows that arc00002 no longer
// follows another arc.
TEST(SubmodelWrappingFrontEnd, AWrappedInfluenceIsCutAtTheNewBorderAndJoinedWhenTheSubmodelGoes) {
    // PrefValue is replaced so that any preference asked for during the run is answered with 1.
    // clear_log separates the set-up from the encapsulate entries. The set-up uses fe::call
    // without printing, so a step that failed there would show only as wrong output later. The
    // name 'B1' starts with the B that the fixture's ExpandMessage returns for border_abbrev. The
    // second sent prints nothing, so the deletion asked for no abbreviation.
    EXPECT_EQ(run_beside_submodel(R"TCL(
        proc PrefValue {name key} { return 1 }
        fe::call {(node00006 is_new_part_of node00000, node00006 has_new_class submodel, node00006 has_new_graphical_attribute bounding_box of [50, 50, 150, 150])}
        fe::call {(node00007 is_new_part_of node00000, node00007 has_new_class variable, node00007 has_new_graphical_attribute centre of [600, 100])}
        fe::call {(arc00002 is_new_connector from node00001 to node00007, arc00002 has_new_type influence)}
        clear_log
        show {encapsulate(node00000, [node00001, node00002], node00006)}
        drain
        sent
        show {(arc00002 is_connector from F to T, arc00002 follows P, node00006 has_link_equivalences L)}
        show {delete_by_dlg(node00006)}
        drain
        sent
        show {(arc00002 is_connector from F to T, node00001 is_part_of C)}
        show {findall(P, arc00002 follows P, L)}
    )TCL"),
              "exit\n"
              "  remove(subsystem(node00000,node00001))\n"
              "  remove(connection(node00007,node00001,arc00002))\n"
              "  remove(subsystem(node00000,node00002))\n"
              "  add(subsystem(node00006,node00001))\n"
              "  add(is_node(node00101))\n"
              "  add(subsystem(node00006,node00101))\n"
              "  add(node_class(node00101,border))\n"
              "  add(node_refinement(node00101,name,'B1'))\n"
              "  add(connection(node00007,node00006,arc00002))\n"
              "  add(is_arc(arc00101))\n"
              "  add(connection(node00101,node00001,arc00101))\n"
              "  add(continues(arc00101,arc00002))\n"
              "  add(arc_type(arc00101,influence))\n"
              "  add(subsystem(node00006,node00002))\n"
              "  > ExpandMessage border_abbrev\n"
              "exit F node00006 T node00007 P arc00101 L {[arc00101-arc00002]}\n"
              "exit\n"
              "  remove(subsystem(node00006,node00001))\n"
              "  remove(subsystem(node00006,node00002))\n"
              "  remove(subsystem(node00006,node00101))\n"
              "  remove(connection(node00007,node00006,arc00002))\n"
              "  remove(continues(arc00101,arc00002))\n"
              "  remove(arc_type(arc00101,influence))\n"
              "  remove(connection(node00101,node00001,arc00101))\n"
              "  remove(is_arc(arc00101))\n"
              "  remove(node_class(node00101,border))\n"
              "  remove(node_refinement(node00101,name,'B1'))\n"
              "  remove(is_node(node00101))\n"
              "  remove(node_class(node00006,submodel))\n"
              "  remove(graphical_info(node00006,bounding_box,[50,50,150,150]))\n"
              "  remove(subsystem(node00000,node00006))\n"
              "  remove(is_node(node00006))\n"
              "  add(subsystem(node00000,node00001))\n"
              "  add(subsystem(node00000,node00002))\n"
              "  add(connection(node00007,node00001,arc00002))\n"
              "exit F node00001 T node00007 C node00000\n"
              "exit P _ L {[]}\n");
}

}  // namespace
}  // namespace eng::testing
