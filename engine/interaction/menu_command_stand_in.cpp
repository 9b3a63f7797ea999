/*
 * Fills five menu hooks with plain versions of the commands. The class and mode choices write
 * session state and then reset the phase, while undo and redo turn the window into the top-level
 * model it belongs to and step that model.
 */
#include "interaction/menu_command_stand_in.h"

#include <optional>

#include "interaction/menu_hooks.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_redo.h"

namespace eng {

namespace {

// Empty when any link in the chain from window to model to top-level model is absent. The atom
// test comes first, so an unbound window never reaches shows_model.
std::optional<Term> top_shown_in(const Term& window) {
    const Term model = Term::var();
    if (!window.deref().is_atom() || !shows_model(window, model)) return std::nullopt;
    const std::optional<Atom> m = vocabulary::atom_of(model);
    const std::optional<Atom> top = m ? toplevel_model(*m) : std::nullopt;
    if (!top) return std::nullopt;
    return Term(*top);
}

}  // namespace

bool menu_select_stand_in(const Term& cls) {
    // Tested before anything is set, so a refused class leaves mode, class and phase as they were.
    if (!cls.deref().is_atom()) return false;
    set_mode(Term::atom("add"));
    set_adding_object(cls);
    initialize_phase();
    return true;
}

bool mode_select_stand_in(const Term& mode) {
    if (!mode.deref().is_atom()) return false;
    set_mode(mode);
    initialize_phase();
    return true;
}

bool menu_handle_stand_in(const Term&, const Term&, const Term&) { return false; }

bool undo_edit_stand_in(const Term& window, const Term&) {
    const std::optional<Term> top = top_shown_in(window);
    // Without a top-level model no step is tried; otherwise the result is that of go_back.
    return top && go_back(*top);
}

bool redo_edit_stand_in(const Term& window, const Term&) {
    const std::optional<Term> top = top_shown_in(window);
    return top && go_forward(*top);
}

void provide_menu_command_stand_in() {
    hooks::menu_select.fill(menu_select_stand_in);
    hooks::mode_select.fill(mode_select_stand_in);
    hooks::menu_handle.fill(menu_handle_stand_in);
    hooks::undo_edit.fill(undo_edit_stand_in);
    hooks::redo_edit.fill(redo_edit_stand_in);
}

}  // namespace eng
