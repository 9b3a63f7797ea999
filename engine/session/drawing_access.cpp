/*
 * Runs at start-up and gives each hook a lambda that forwards its arguments unchanged to a session
 * function and hands back what that returns, if anything. The lambdas capture nothing, so no state
 * is held here and the order of the fills does not matter.
 */
#include "session/drawing_access.h"

#include "diagram/session_access.h"
#include "session/box_sizes.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng {

void provide_drawing_access() {
    hooks::shows_model.fill([](const Term& window, const Term& model, Cont k) { return shows_model(window, model, k); });
    hooks::display_suspended.fill([] { return suspend_display(); });
    hooks::destroy_window.fill([](const Term& window) { destroy_window(window); });
    hooks::find_current.fill([](const Term& window) { return find_current(window); });
    hooks::get_display_depth.fill(
        [](const Term& window, const Term& key, const Term& value) { return get_display_depth(window, key, value); });
    hooks::depth_list_is.fill([](const Term& layers) { return depth_list_is(layers); });
    hooks::get_translation.fill([](const Term& translation) { return get_translation(translation); });
    hooks::get_mode.fill([](const Term& mode) { return get_mode(mode); });
    hooks::get_model_file.fill([](const Term& model, const Term& file) { return get_model_file(model, file); });
    hooks::get_box_size.fill(
        [](const Term& element, const Term& kind, const Term& size) { return get_box_size(element, kind, size); });
    hooks::get_text_offset.fill([](const Term& element, const Term& kind, const Term& anchor, const Term& offset) {
        return get_text_offset(element, kind, anchor, offset);
    });
    // The argument called level is stored as the highlight's kind. The call also notes that the
    // object's colour may change, so the drawing need not.
    hooks::set_highlit_obj.fill([](const Term& level, const Term& element) { set_highlit_obj(level, element); });
    hooks::add_incomplete.fill([](const Term& part) { add_incomplete(part); });
    // The form with a continuation is used: k returning false asks for the next part, while the
    // one-argument form would stop at the first.
    hooks::get_incomplete.fill([](const Term& part, Cont k) { return get_incomplete(part, k); });
    hooks::clear_incomplete.fill([] { clear_incomplete(); });
}

}  // namespace eng
