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

bool has_focus(const Term& component, Cont k) {
    return facts().enumerate(Term::compound(has_focus_a, {component}), k);
}

bool has_focus(const Term& component) { return facts().first(Term::compound(has_focus_a, {component})); }

}  // namespace eng
