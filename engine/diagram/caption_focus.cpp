#include "diagram/caption_focus.h"

#include "diagram/session_access.h"
#include "frontend/canvas_editing.h"
#include "terms/fact_store.h"

namespace eng {

namespace {

const Atom has_focus_a("has_focus");

}  // namespace

bool give_focus(const Term& component) {
    for (const Term& window : windows_showing_models()) force_edit(window, component);
    facts().retractall(Term::compound(has_focus_a, {Term::var()}));
    facts().assertz(Term::compound(has_focus_a, {component.deref()}));
    return true;
}

void end_caption_editing() {
    const Term focus = Term::var();
    TrailScope undo;
    if (has_focus(focus) && !focus.deref().is_atom(Atom("{}"))) give_focus(Term::atom("{}"));
}

bool has_focus(const Term& component, Cont k) {
    return facts().enumerate(Term::compound(has_focus_a, {component}), k);
}

bool has_focus(const Term& component) { return facts().first(Term::compound(has_focus_a, {component})); }

}  // namespace eng
