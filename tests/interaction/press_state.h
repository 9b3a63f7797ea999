// The session facts a press reads and leaves, cleared around each press
// test: the fact store outlives a test, and a highlight, a window or a
// suspended display left by one test would change what the next one sees.
#pragma once

#include <utility>

#include "terms/fact_store.h"

namespace eng::testing {

inline void clear_press_state() {
    const std::pair<const char*, unsigned> facts_of_a_press[] = {
        {"suspend_display", 0},     {"lit_obj_is", 2},         {"phase_is", 1},
        {"mode_is", 1},             {"adding_object_is", 1},   {"instant_link", 1},
        {"model_in", 2},            {"current_window_is", 1},  {"display_depth", 3},
        {"grid_pitch_is", 2},       {"has_focus", 1},          {"incomplete", 1},
        {"original_click_are", 2},  {"start_coords_are", 2},   {"current_coords_are", 2},
        {"border_offsets_are", 4},  {"line_start_obj_is", 1},  {"moving_obj_is", 1},
        {"current_depth_is", 1},    {"current_node_is", 1},    {"translation_is", 1},
        {"menu_submodel_will_be", 3}, {"clicked_obj_is", 1},   {"currently_moving_set", 1},
        {"ghostly_move", 2}};
    for (const auto& [name, arity] : facts_of_a_press) facts().clear(Atom(name), arity);
}

}  // namespace eng::testing
