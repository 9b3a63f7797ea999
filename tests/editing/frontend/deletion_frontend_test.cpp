// Deletion and ghost ties end to end: the probe, driven by the test front
// end, ties a ghost inside a submodel to a base outside, unties it, and is
// refused the deletion of a submodel that still has contents.
#include "submodel_border_fixture.h"

namespace eng::testing {
namespace {

TEST(DeletionFrontEnd, AGhostTiedIntoASubmodelIsUntiedAndARefusedDeletionChangesNothing) {
    EXPECT_EQ(run_beside_submodel(R"TCL(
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
              "  add(node_refinement(node00001,complete,true))\n"
              "  add(node_refinement(node00002,complete,false))\n"
              "exit S _ L {[]}\n"
              "fail\n"
              "exit P node00003 Q node00000\n");
}

}  // namespace
}  // namespace eng::testing
