#include "session/desktop_withdrawal.h"

#include <vector>

#include "diagram/window_drawing.h"
#include "editing/deletion.h"
#include "editing/session_services.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/box_sizes.h"
#include "session/closed_models.h"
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

// A step cut short by a refused allocation is tried once more, since
// what it took has been let go of; whether it went through.
template <class Step>
bool as_far_as_it_goes(Step&& step) noexcept {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            step();
            return true;
        } catch (...) {
        }
    }
    return false;
}

}  // namespace

void withdraw_desktop(const Term& model, const std::optional<Term>& window,
                      const std::optional<Term>& current_before) noexcept {
    const SpareRoomInUse room;
    // Whatever the withdrawal cannot finish goes as the goal ends
    // (closed_models.h): the room to note the model is taken first.
    const bool noted = as_far_as_it_goes([] { make_room_to_set_aside(); });
    bool whole = true;
    const auto step = [&](auto&& work) { whole &= as_far_as_it_goes(work); };
    step([&] {
        std::vector<Term> windows = windows_recorded_for(model);
        if (window && !is_hidden(*window)) {
            bool listed = false;
            for (const Term& w : windows) listed |= identical(w, *window);
            if (!listed) windows.push_back(*window);
        }
        for (const Term& w : windows) {
            // A window the front end opened is forgotten once it has
            // heard ZapWindow; one it never heard of stays counted for
            // the model, to be closed as the goal ends.
            if (is_hidden(w))
                step([&] { destroy_window(w); });
            else
                step([&] { delete_window(w); });
            step([&] { forget_display_depths(w); });
        }
    });
    step([&] {
        if (current_before) make_current(*current_before);
    });
    // The facts the making kept leave the store, with whatever a load put
    // in the model before it ran short; their entries go with them.
    step([&] { superfast_delete(model); });
    step([&] { fast_delete(model); });
    step([&] { scrap_move(model); });
    step([&] { forget_box_sizes(model); });
    step([&] { forget_save_status(model); });
    step([&] { forget_ring(model); });
    // The log goes last, and only once nothing else of the model is left.
    if (!whole && noted) {
        set_aside_closed_model(model);
        return;
    }
    step([&] { forget_autosave(model); });
}

void provide_desktop_withdrawal() {
    hooks::withdraw_desktop.fill(
        [](const Term& model, const std::optional<Term>& window, const std::optional<Term>& current_before) {
            withdraw_desktop(model, window, current_before);
        });
}

}  // namespace eng
