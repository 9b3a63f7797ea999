/*
 * Defines the hook objects through which model editing calls on the session and its windows, and
 * get_style, which unifies its argument with the answer of current_style. Each hook is built with
 * a text name that can differ from its C++ identifier, as "shows_model" does for windows_showing.
 */
#include "editing/session_services.h"

#include "terms/unify.h"

namespace eng::hooks {

Hook<Term()> current_style("get_style");
Hook<void(const Term& model)> set_initial_box_sizes("set_initial_box_sizes");
Hook<std::pair<int64_t, int64_t>()> initial_window_size("get_initial_window_size");
Hook<void(const Term& window, const Term& model)> create_window("create_window");
Hook<void(const Term& window, const Term& kind, const Term& depth)> set_display_depth("set_display_depth");
Hook<void()> suspend_display("suspend_display");
Hook<void(const Term& model, const Term& name)> new_autosave("new_autosave");
Hook<std::vector<Term>(const Term& model)> windows_showing("shows_model");
Hook<void(const Term& level, const Term& element)> forget_highlit_obj("forget_highlit_obj");
Hook<void(const Term& window)> delete_window("delete_window");
Hook<bool(const Term& element, const Term& key, const Term& value)> set_shape("set_shape");
Hook<void(const Term& window)> redraw_window("redraw_window");
Hook<bool(const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag)>
    new_window_for("new_window_for");
// Unlike the hooks above, this one is also given a function, which answers that there is no
// current window.
Hook<std::optional<Term>()> current_window("find_current", [] { return std::optional<Term>(); });
// The function given here does nothing, which keeps the rule that this hook never raises.
Hook<void(const Term& model, const std::optional<Term>& window, const std::optional<Term>& current_before)>
    withdraw_desktop("withdraw_desktop", [](const Term&, const std::optional<Term>&, const std::optional<Term>&) {});

}  // namespace eng::hooks

namespace eng {

bool get_style(const Term& style) { return unify(style, hooks::current_style()); }

}  // namespace eng
