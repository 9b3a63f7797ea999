/*
 * Opens a window for a model in a fixed order. The name, drawing area and background are gathered
 * first, so a model lacking one of them fails before the front end is asked for anything. Once the
 * window is open, its path is bound and the session records are updated; an exception on the way
 * closes the window again if commands had already gone out.
 */
#include "interaction/model_windows.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "diagram/node_drawing.h"
#include "diagram/window_titles.h"
#include "editing/model_lookups.h"
#include "editing/session_services.h"
#include "frontend/protocol.h"
#include "frontend/session_commands.h"
#include "model/graphics_vocabulary.h"
#include "session/save_status.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "support/unique_names.h"
#include "terms/unify.h"

namespace eng {

namespace {

// The window's background: [Colour | Images].
std::optional<Term> window_colours(const Term& model) {
    const Term colour = Term::var(), images = Term::var();
    TrailScope undo;
    if (!get_window_colour(model, colour, images)) return std::nullopt;
    // The images become the tail of the list, not a nested element: colour c with images [a, b]
    // gives [c, a, b]. The copy outlives the bindings that the scope undoes.
    const std::vector<Term> first{colour.deref()};
    return copy_term(Term::list(first, images.deref()));
}

// Runs while another exception is being handled, so it swallows its own and lets the caller
// rethrow the first.
void close_half_opened_window(const Term& window) noexcept {
    try {
        const SpareRoomInUse room;
        destroy_window(window);
        tk_kill_window(window);
    } catch (...) {
    }
}

}  // namespace

bool window_size_for(const Term& model, const Term& extent, const Term& one) {
    // Bindings are kept only when both steps succeed: if One is already 2, the call fails and
    // Extent is left as it was.
    TrailScope undo;
    if (!has_graphical_attribute(model, Term::compound("of", {Term::atom("internal_extent"), extent})) ||
        !unify(one, Term::integer(1)))
        return false;
    undo.keep();
    return true;
}

bool new_window_for(const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag) {
    // The test accepts every candidate, so the number alone must keep names apart; it stays used
    // up even if a later step fails.
    const std::optional<Term> name =
        unique_name(Term::atom(".mswindow"), Term::integer(5), [](const Term&) { return true; });
    if (!name) return false;
    const std::optional<Term> extent =
        lookups::first_value([&](const Term& e) { return window_size_for(model, e, Term::integer(1)); });
    if (!extent) return false;
    const std::optional<Term> colours = window_colours(model);
    if (!colours) return false;
    const Term made = Term::var();
    // Taken before add_window, so the handler can compare: an equal count means no command went
    // out and there is no window to close.
    const std::uint64_t sent = commands_sent();
    try {
        if (!add_window(*name, top, model, *extent, made, *colours, Term::integer(1), depths, flag)) return false;
        if (!unify(window, made)) return false;
        create_window(window, model);
        make_current(window);
        set_save_status(model, Term::atom("safe"));
        return true;
    } catch (...) {
        // The front end opened the window under the name proposed, but
        // memory ran out before the engine took it in: the window goes
        // again.
        if (commands_sent() != sent) close_half_opened_window(*name);
        throw;
    }
}

void provide_model_windows() {
    hooks::new_window_for.fill(
        [](const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag) {
            return new_window_for(model, top, window, depths, flag);
        });
}

}  // namespace eng
