/*
 * Switches the editing mode and brings the tool box, the text editing of the windows and the
 * canvas cursor into line with it. menu_select and mode_select both check their argument, pass
 * through update_mode, set the tool box and then reset the interaction phase. The current mode is
 * kept in the session, and other code reaches these functions through hooks.
 */
#include "menus/editing_modes.h"

#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/front_end_settings.h"
#include "diagram/highlights.h"
#include "frontend/canvas_editing.h"
#include "interaction/menu_hooks.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_start_services.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/order.h"

namespace eng {

namespace {

// Every element that carries a highlight record, in record order.  Taken
// before any is cleared: clearing recolours through the front end, which
// may run goals of its own.
std::vector<Term> highlighted_elements() {
    std::vector<Term> elements;
    const Term level = Term::var(), element = Term::var();
    get_highlit_obj(level, element, [&] {
        elements.push_back(element.deref());
        return false;
    });
    return elements;
}

std::vector<Term> windows_showing_models() {
    std::vector<Term> windows;
    const Term window = Term::var(), model = Term::var();
    shows_model(window, model, [&] {
        windows.push_back(window.deref());
        return false;
    });
    return windows;
}

}  // namespace

bool menu_select(const Term& cls) {
    // Checked before anything changes, so a refused class leaves mode, tool box and phase as they
    // were.
    if (!cls.deref().is_atom()) return false;
    const Term add = Term::atom("add");
    update_mode(add);
    display_mode(add);
    set_adding_object(cls);
    initialize_phase();
    return true;
}

bool mode_select(const Term& mode) {
    if (!mode.deref().is_atom()) return false;
    update_mode(mode);
    display_menu(Term::atom("none"));
    initialize_phase();
    return true;
}

void update_mode(const Term& mode) {
    const Term old = Term::var();
    // With no mode recorded yet there is nothing to compare with, so the clearing and the early
    // return are both skipped and the mode is set in full.
    if (get_mode(old)) {
        if (!mode.deref().is_atom(Atom("move")))
            for (const Term& element : highlighted_elements()) normalize(element);
        give_focus(Term::atom("{}"));
        // This test comes after the clearing on purpose of effect: choosing `select` while in
        // `select` still drops the highlights and ends caption editing, but windows and cursor are
        // left alone.
        if (identical(old, mode)) return;
    }
    set_mode(mode);
    const bool editable = mode.deref().is_atom(Atom("select"));
    for (const Term& window : windows_showing_models()) {
        if (editable)
            enable_text_editing_in(window);
        else
            disable_text_editing_in(window);
    }
    set_cursor_for(mode);
}

Term cursor_word(const Term& mode) {
    const Term& m = mode.deref();
    if (m.is_atom(Atom("add"))) return Term::atom("target");
    if (m.is_atom(Atom("move"))) return Term::atom("hand2");
    if (m.is_atom(Atom("ghost"))) return Term::compound("sqb", {Term::atom("GetGhostCursor")});
    if (m.is_atom(Atom("snap"))) return Term::atom("question_arrow");
    return Term::atom("arrow");
}

void set_cursor_for(const Term& mode) { cursor_is(cursor_word(mode)); }

void provide_editing_modes() {
    hooks::menu_select.fill(menu_select);
    hooks::mode_select.fill(mode_select);
    hooks::update_mode.fill(update_mode);
    hooks::set_cursor_for.fill(set_cursor_for);
}

}  // namespace eng
