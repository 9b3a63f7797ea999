#include "session/drawing_style.h"

#include "editing/session_services.h"
#include "terms/fact_store.h"
#include "terms/goals.h"

namespace eng {

namespace {

const Atom style_is("drawing_style_is"), sd("sd");

}  // namespace

bool change_style(const Term& style) {
    if (!style.is_atom()) return false;
    facts().retractall(Term::compound(style_is, {Term::var()}));
    facts().assertz(Term::compound(style_is, {style}));
    return true;
}

void provide_drawing_style() {
    hooks::current_style.fill([] {
        const Term style = Term::var();
        return facts().first(Term::compound(style_is, {style})) && style.is_atom() ? style.as_atom() : sd;
    });
    register_goal("change_style", 1, [](const Term& g) { return change_style(g.arg(0)); });
}

}  // namespace eng
