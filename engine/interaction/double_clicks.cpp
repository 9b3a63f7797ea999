/*
 * Turns a double click into an element's own action or into the dialog of the innermost submodel
 * under the pointer. A fact in the store links the two reports of one click: doubleclick_obj
 * writes it, and doubleclick consumes it and stops, so the element's report has to come first.
 */
#include "interaction/double_clicks.h"

#include <optional>

#include "diagram/hit_tests.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "interaction/element_double_click.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

namespace hooks {
Hook<bool(const Term& window, const Term& model)> set_properties("set_properties");
}  // namespace hooks

namespace {

const Atom doing_double_at_a("doing_double_at");

Term doing_double_at(const Term& x, const Term& y) { return Term::compound(doing_double_at_a, {x, y}); }

}  // namespace

bool doubleclick(const Term& x, const Term& y) {
    // Both coordinates must match: a record for 10, 20 absorbs a canvas click at 10, 20 but not
    // one at 11, 20. Retracting it lets a later click at the same point be handled normally.
    if (facts().retract(doing_double_at(x, y))) return true;
    if (!get_mode(Term::atom("select"))) return true;
    const std::optional<Term> window = lookups::first_value([](const Term& w) { return find_current(w); });
    if (!window) return false;
    const std::optional<Term> model = lookups::first_value([&](const Term& m) { return shows_model(*window, m); });
    if (!model) return false;
    const Term identity = Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)});
    return doubleclick_in(*window, *model, Term::list({x, y}), identity, Term::integer(0));
}

bool doubleclick_in(const Term& window, const Term& model, const Term& point, const Term& translation,
                    const Term& depth) {
    // The point stays in window coordinates through the whole descent and is translated afresh
    // with each level's own translation.
    const std::optional<Term> at = lookups::first_value([&](const Term& p) { return translate(point, translation, p); });
    if (!at) return false;
    const std::optional<Term> target =
        lookups::first_value([&](const Term& sub) { return targets(window, model, *at, depth, sub); });
    if (!target) return hooks::set_properties(window, model);
    const std::optional<Term> inner =
        lookups::first_value([&](const Term& t) { return add_to_translation(translation, *target, t); });
    const Term& d = depth.deref();
    if (!inner || !d.is_int()) return false;
    return doubleclick_in(window, *target, point, *inner, Term::integer(d.as_int() + 1));
}

bool doubleclick_obj(const Term& x, const Term& y, const Term& object) {
    // A record left by an earlier click would otherwise absorb a later canvas click at its point.
    facts().retractall(doing_double_at(Term::var(), Term::var()));
    facts().assertz(doing_double_at(x, y));
    return doubleclick_on(object);
}

}  // namespace eng
