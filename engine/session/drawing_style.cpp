/*
 * Keeps the style as one fact in the store, replaced whole by a change.
 */
#include "session/drawing_style.h"

#include "editing/session_services.h"
#include "session/session_facts.h"
#include "terms/fact_store.h"

namespace eng {

namespace {

const Atom style_is("style_is"), sd("sd");

}  // namespace

void change_style(const Term& style) { set_single_fact(style_is, {style}); }

Term session_style() {
    const Term style = Term::var();
    // A match binds the variable, so deref yields the stored value.
    return facts().first(Term::compound(style_is, {style})) ? style.deref() : Term(sd);
}

void provide_drawing_style() {
    hooks::current_style.fill([] { return session_style(); });
}

}  // namespace eng
