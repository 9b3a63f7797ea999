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
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/order.h"

namespace eng {
namespace {

// A hidden window lives in the engine alone: the front end never opened it.
bool is_hidden(const Term& window) {
    const Term& w = window.deref();
    return w.is_atom() && w.as_atom().text().starts_with("dummy");
}

}  // namespace

void withdraw_desktop(const Term& model, const std::optional<Term>& window,
                      const std::optional<Term>& current_before) noexcept {
    const SpareRoomInUse room;
    bool whole = true;
    const auto step = [&](auto&& work) { whole &= run_on_spare_room(work); };
    // The window the front end may still show, should its closing not
    // run through.
    Atom window_left;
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
            else if (!run_on_spare_room([&] { delete_window(w); }) && w.deref().is_atom())
                window_left = w.deref().as_atom();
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
    // The log goes last, and only once nothing else of the model is left;
    // what is left of it is owed, withdrawn before the next goal from the
    // front end acts on the models.
    whole &= window_left == Atom();
    if (!whole && model.deref().is_atom()) {
        owe_work(OwedWork::desktop_withdrawal, model.deref().as_atom(), window_left);
        return;
    }
    step([&] { forget_autosave(model); });
}

namespace {

// What is left of a withdrawn model goes: the window made for it closed
// (unless its closing went out and it is only to be forgotten), then the
// model with every window that shows it, its log last.
void finish_withdrawal(Atom model, Atom window) {
    if (window != Atom() && !work_owed(OwedWork::window_to_forget, window)) delete_window(Term(window));
    finish_closed_model(Term(model));
}

}  // namespace

void provide_desktop_withdrawal() {
    hooks::withdraw_desktop.fill(
        [](const Term& model, const std::optional<Term>& window, const std::optional<Term>& current_before) {
            withdraw_desktop(model, window, current_before);
        });
    finish_owed_work_by(OwedWork::desktop_withdrawal, finish_withdrawal);
}

}  // namespace eng
