/*
 * Reads a menu item's text as a term and, by name and arity, passes its arguments to one of two
 * handlers. Each handler stores the new setting before it refreshes the display, so the drawing
 * comes after the change.
 */
#include "menus/window_menu.h"

#include <optional>

#include "diagram/window_drawing.h"
#include "equations/equation_reader.h"
#include "interaction/halo.h"
#include "session/session_state.h"
#include "session/session_windows.h"

namespace eng {

void window_menu(const Term& window, const Term& item) {
    const Term& text = item.deref();
    if (!text.is_atom()) return;
    const std::optional<EquationReading> reading = get_term(text.name().text());
    if (!reading || !reading->error.deref().is_nil()) return;
    const Term& term = reading->term.deref();
    if (term.is_compound(Atom("detail"), 3))
        window_detail(window, term.arg(0), term.arg(1), term.arg(2));
    else if (term.is_compound(Atom("halo"), 2))
        window_halo(window, term.arg(0), term.arg(1));
}

void window_detail(const Term& window, const Term& kind, const Term& depth, const Term& redraw) {
    set_display_depth(window, kind, depth);
    // An atom, an unbound variable or a nonzero integer still redraws; with 0 the new depth is
    // stored but nothing is drawn here.
    const Term& r = redraw.deref();
    if (r.is_int() && r.as_int() == 0) return;
    redraw_window(window);
}

void window_halo(const Term& window, const Term& direction, const Term& steps) {
    set_halo(window, direction, steps);
    update_halo(window);
}

}  // namespace eng
