#include "session/desktop_withdrawal.h"

#include <vector>

#include "diagram/window_drawing.h"
#include "editing/deletion.h"
#include "editing/session_services.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/box_sizes.h"
#include "session/save_status.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "terms/order.h"

namespace eng {
namespace {

// A hidden window lives in the engine alone: the front end never opened it.
bool is_hidden(const Term& window) {
    const Term& w = window.deref();
    return w.is_atom() && w.as_atom().text().starts_with("dummy");
}

template <class Step>
void as_far_as_it_goes(Step&& step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

void withdraw_desktop(const Term& model, const std::optional<Term>& window,
                      const std::optional<Term>& current_before) noexcept {
    const SpareRoomInUse room;
    as_far_as_it_goes([&] {
        std::vector<Term> windows = windows_recorded_for(model);
        if (window && !is_hidden(*window)) {
            bool listed = false;
            for (const Term& w : windows) listed |= identical(w, *window);
            if (!listed) windows.push_back(*window);
        }
        for (const Term& w : windows) {
            if (is_hidden(w)) {
                destroy_window(w);
            } else {
                as_far_as_it_goes([&] { delete_window(w); });
                destroy_window(w);
            }
            forget_display_depths(w);
        }
    });
    as_far_as_it_goes([&] {
        if (current_before) make_current(*current_before);
    });
    // The facts the making kept leave the store, with whatever a load put
    // in the model before it ran short; their entries go with them.
    as_far_as_it_goes([&] { superfast_delete(model); });
    as_far_as_it_goes([&] { fast_delete(model); });
    as_far_as_it_goes([&] { scrap_move(model); });
    as_far_as_it_goes([&] { forget_box_sizes(model); });
    as_far_as_it_goes([&] { forget_save_status(model); });
    as_far_as_it_goes([&] { forget_ring(model); });
    as_far_as_it_goes([&] { forget_autosave(model); });
}

void provide_desktop_withdrawal() {
    hooks::withdraw_desktop.fill(
        [](const Term& model, const std::optional<Term>& window, const std::optional<Term>& current_before) {
            withdraw_desktop(model, window, current_before);
        });
}

}  // namespace eng
