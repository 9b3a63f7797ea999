/*
 * Defines the hooks through which the drawing reaches the editing session, plus one helper that
 * collects windows. The hooks are objects at namespace scope, each built with a name, and carry no
 * behaviour of their own here; what they do comes from whoever fills them at start-up.
 */
#include "diagram/session_access.h"

namespace eng::hooks {

Hook<bool(const Term& window, const Term& model, Cont k)> shows_model("shows_model");
Hook<bool()> display_suspended("suspend_display");
Hook<void(const Term& window)> destroy_window("destroy_window");
Hook<bool(const Term& window)> find_current("find_current");
Hook<bool(const Term& window, const Term& key, const Term& value)> get_display_depth("get_display_depth");
Hook<bool(const Term& layers)> depth_list_is("depth_list_is");
Hook<bool(const Term& translation)> get_translation("get_translation");
Hook<bool(const Term& mode)> get_mode("get_mode");
Hook<bool(const Term& model, const Term& file)> get_model_file("get_model_file");
Hook<bool(const Term& element, const Term& kind, const Term& size)> get_box_size("get_box_size");
Hook<bool(const Term& element, const Term& kind, const Term& anchor, const Term& offset)> get_text_offset(
    "get_text_offset");
Hook<void(const Term& level, const Term& element)> set_highlit_obj("set_highlit_obj");
Hook<void(const Term& part)> add_incomplete("add_incomplete");
Hook<bool(const Term& part, Cont k)> get_incomplete("get_incomplete");
Hook<void()> clear_incomplete("clear_incomplete");

}  // namespace eng::hooks

namespace eng {

// Leaves both arguments open and gathers the windows before the caller acts on any.
std::vector<Term> windows_showing_models() {
    std::vector<Term> windows;
    const Term window = Term::var(), model = Term::var();
    hooks::shows_model(window, model, [&] {
        // The bound value is stored, not the shared variable; returning false then asks for the
        // next pair.
        windows.push_back(window.deref());
        return false;
    });
    return windows;
}

}  // namespace eng
