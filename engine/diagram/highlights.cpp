/*
 * Chooses a component's colour from its highlight record and, failing that, from whether it draws
 * complete, then sends it to the windows. The records live behind hooks. Colour changes go through
 * change_color, which also tells the drawn-colour notes what key was sent, so the check at the end
 * of a goal can compare it with get_flash.
 */
#include "diagram/highlights.h"

#include <optional>

#include "diagram/completeness.h"
#include "diagram/drawing_styles.h"
#include "diagram/drawn_colours.h"
#include "diagram/session_access.h"
#include "frontend/window_commands.h"
#include "model/hosts_and_ghosts.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom unchanged_a("unchanged"), normal_a("normal"), incomplete_a("incomplete");

// The colour key of each highlight level, 0 to 3.
std::optional<Term> level_key(const Term& level) {
    static const Atom keys[] = {Atom("select"), Atom("highlight"), Atom("target"), Atom("affect")};
    const Term& l = level.deref();
    // The range test above keeps this index inside the table; level 2, for example, gives
    // `target`.
    if (!l.is_int() || l.as_int() < 0 || l.as_int() > 3) return std::nullopt;
    return Term(keys[l.as_int()]);
}

Term normal_colour(const Term& component) {
    return Term(draws_complete(component) ? normal_a : incomplete_a);
}

}  // namespace

// The level of the component's highlight record, if it has one.
std::optional<Term> recorded_level(const Term& component) {
    const Term level = Term::var();
    TrailScope undo;
    if (!hooks::get_highlit_obj(level, component, [] { return true; })) return std::nullopt;
    return copy_term(level);
}

bool highlight(const Term& component, const Term& level) {
    hooks::set_highlit_obj(level, component);
    const auto key = level_key(level);
    if (!key) return false;
    change_color(component, *key);
    // While the display is suspended change_color sends nothing, so the note must stay for a later
    // check.
    if (!hooks::display_suspended()) colour_settled(component);
    return true;
}

bool normalize(const Term& component) {
    // The level is read first because forgetting the record needs it; a component without one
    // fails here, its colour untouched.
    const auto level = recorded_level(component);
    if (!level) return false;
    change_color(component, normal_colour(component));
    hooks::forget_highlit_obj(*level, component);
    return true;
}

bool update_color(const Term& component) {
    if (!appears(component)) return false;
    // This runs for a lit component too, which then keeps its highlight colour as the call fails.
    check_complete(component);
    if (recorded_level(component)) return false;
    change_color(component, normal_colour(component));
    if (!hooks::display_suspended()) colour_settled(component);
    return true;
}

bool change_color(const Term& component, const Term& key) {
    // Returning before recoloured_with_key leaves the old key noted, so the difference can still
    // be found later.
    if (hooks::display_suspended()) return true;
    const Term style = Term::var();
    if (!draw_style_for(component, style)) return true;
    for (const Term& window : windows_showing_models())
        tk_change_color(window, component, style, Term(unchanged_a), key);
    recoloured_with_key(component, key);
    return true;
}

bool normal_colour_for(const Term& component, const Term& key) { return unify(key, normal_colour(component)); }

bool get_flash(const Term& component, const Term& key) {
    // A recorded level outside 0 to 3 has no key and falls through to the normal colour.
    if (const auto level = recorded_level(component))
        if (const auto lit = level_key(*level)) return unify(key, *lit);
    return normal_colour_for(component, key);
}

}  // namespace eng
