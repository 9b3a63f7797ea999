#include "diagram/caption_focus.h"

#include "diagram/session_access.h"
#include "frontend/canvas_editing.h"
#include "model/gone_elements.h"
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

// A focus on a component that is gone reads as none: there is no caption
// left to commit.
bool has_focus(const Term& component, Cont k) {
    return facts().enumerate(Term::compound(has_focus_a, {component}),
                             [&] { return !names_gone_element(component) && k(); });
}

bool has_focus(const Term& component) {
    return has_focus(component, [] { return true; });
}

}  // namespace eng
