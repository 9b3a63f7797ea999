// Links across borders and severed links end to end: the probe, driven by
// the test front end, draws an influence from a variable into a submodel
// with link_ends/4, then severs its outer section; each step is shown with
// its answer, the drained change log and the commands the front end saw.
#include "submodel_border_fixture.h"

namespace eng::testing {
namespace {

TEST(BorderLinksFrontEnd, ADrawnInfluenceIntoASubmodelIsSeveredIntoAVariableOnItsBorder) {
    EXPECT_EQ(run_beside_submodel(R"TCL(
        show {link_ends(influence, node00001, node00005, Acting)}
        drain
        sent
        puts "-- the drawing places the border node and routes both sections"
        fe::call {(node00101 has_new_graphical_attribute along of 500, arc00101 has_new_graphical_attribute curve of [0, 0])}
        fe::call {arc00102 has_new_graphical_attribute curve of [0, 0]}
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
              "  add(node_attribute(node00003,c_new,0))\n"
              "  > ExpandMessage influence_abbrev\n"
              "  > ExpandMessage border_abbrev\n"
              "  > ExpandMessage influence_abbrev\n"
              "-- the drawing places the border node and routes both sections\n"
              "exit\n"
              "  remove(graphical_info(node00101,along,500))\n"
              "  remove(node_class(node00101,border))\n"
              "  remove(node_refinement(node00101,name,'B1'))\n"
              "  remove(continues(arc00101,arc00102))\n"
              "  add(node_class(node00101,variable))\n"
              "  add(node_refinement(node00101,name,rate))\n"
              "  add(node_refinement(node00101,units,kg))\n"
              "  add(graphical_info(node00101,centre,[10,150]))\n"
              "exit K _ V _ G {[centre-[10,150]]} C variable\n"
              "exit N rate U kg\n"
              "exit F node00101 T node00005\n");
}

}  // namespace
}  // namespace eng::testing
