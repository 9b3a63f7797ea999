// The end-to-end diagram tests' flow model, as the goals the test front end
// builds it with: T (node00001) with the default box sizes; the
// compartments S (node00002) at (100, 100) and F (node00003) at (300, 100),
// boxes [80, 85, 120, 115] and [280, 85, 320, 115]; the flow arc00001 from
// S to F with its valve node00004 at 550 and its kink at 550.
#pragma once

#include <string>

namespace eng::testing {

inline const std::string flow_model_goals = R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)} {set_initial_box_sizes(node00001)}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {set_shape(node00002, centre, [100, 100])}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, compartment)}
        {set_shape(node00003, centre, [300, 100])}
        {is_new_connector(arc00001, from(node00002) to node00003)} {has_new_type(arc00001, flow)}
        {set_shape(arc00001, curve, [550, 1000])}
        {is_new_part_of(node00004, arc00001)} {has_new_class(node00004, function)}
        {set_shape(node00004, along, 550)}
)TCL";

}  // namespace eng::testing
