/*
 * Works out which submodel's coordinates a pointer position is read in. When multi_object_mode
 * holds, update_context climbs with check_exits until the point lies within a drawing area, then
 * passes that node and translation to check_entries, which descends and saves the level reached as
 * the start for the next event. Otherwise the saved translation is simply applied. A node and its
 * translation are replaced together, because a translation is only valid for its own node.
 */
#include "interaction/drag_frames.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/hit_tests.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "interaction/canvas_press.h"
#include "interaction/window_areas.h"
#include "model/drawing_containment.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/unify.h"

namespace eng {

namespace {

using lookups::first_value;

std::optional<Term> translated(const Term& point, const Term& translation) {
    return first_value([&](const Term& p) { return translate(point, translation, p); });
}

// The point lies strictly outside the box on some axis.
bool outside(const std::vector<Term>& p, const std::vector<Term>& box) {
    // For the box 0, 0, 100, 50 the point 100, 50 is not outside, while 120, 50 is, by its first
    // coordinate alone.
    return geometry::below(p[0], box[0]) || geometry::above(p[0], box[2]) || geometry::below(p[1], box[1]) ||
           geometry::above(p[1], box[3]);
}

bool shown_as_own_model(const Term& window, const Term& node) {
    TrailScope undo;
    return shows_model(window, node);
}

}  // namespace

bool check_exits(const Term& window, const Term& node, const Term& translation, const Term& window_point,
                 const Term& outer, const Term& outer_translation) {
    Term n = node.deref(), t = translation.deref();
    for (;;) {
        const std::optional<Term> p = translated(window_point, t);
        const std::optional<Term> e =
            first_value([&](const Term& extent) { return get_shape(n, Term::atom("internal_extent"), extent); });
        if (!p || !e) return false;
        const std::optional<std::vector<Term>> xy = geometry::coordinates(*p, 2), box = geometry::coordinates(*e, 4);
        if (!xy || !box) return false;
        if (!outside(*xy, *box)) return unify(outer, n) && unify(outer_translation, t);
        // The window's own model is the top of the climb. This is tested only after the point is
        // found outside, so a point within that model still succeeds above.
        if (shown_as_own_model(window, n)) return false;
        // The step back and the holder are both worked out from the current n before either
        // variable is replaced.
        const std::optional<Term> t2 =
            first_value([&](const Term& back) { return subtract_from_translation(t, n, back); });
        const std::optional<Term> n2 = lookups::drawn_in(n);
        if (!t2 || !n2) return false;
        t = *t2;
        n = *n2;
    }
}

bool check_entries(const Term& node, const Term& translation, const Term& window_point, const Term& model_point,
                   const Term& context) {
    const std::optional<Term> current = first_value([](const Term& window) { return find_current(window); });
    Term n = node.deref(), t = translation.deref();
    for (;;) {
        const std::optional<Term> p = translated(window_point, t);
        if (!p) return false;
        // Each round starts at n with depth 0, so only submodels drawn directly at that level are
        // candidates. Without a current window none is entered.
        const std::optional<Term> entered =
            current ? first_value([&](const Term& sub) { return targets(*current, n, *p, Term::integer(0), sub); })
                    : std::nullopt;
        // This stays empty when no submodel was hit, when multi-level mode is off or when no inner
        // translation is found; in each case n is the level that gets saved.
        const std::optional<Term> t2 =
            entered && multi_level_mode()
                ? first_value([&](const Term& inner) { return add_to_translation(t, *entered, inner); })
                : std::nullopt;
        if (!t2) {
            save_params(t, Term::integer(0), n);
            return unify(model_point, *p) && unify(context, n);
        }
        t = *t2;
        n = *entered;
    }
}

bool update_context(const Term& window, const Term& window_point, const Term& model_point, const Term& context) {
    const std::optional<Term> translation = first_value([](const Term& t) { return get_translation(t); });
    if (!translation) return false;
    if (multi_object_mode()) {
        // The climb gives two results but first_value returns one term, so they travel as a
        // two-element list that is split again below.
        const std::optional<Term> exit = first_value([&](const Term& found) {
            const Term n = Term::var(), outer = Term::var(), outer_t = Term::var();
            return get_current_node(n) && check_exits(window, n, *translation, window_point, outer, outer_t) &&
                   unify(found, Term::list({outer, outer_t}));
        });
        const std::optional<std::vector<Term>> level = exit ? geometry::elements(*exit, 2) : std::nullopt;
        // A failed climb ends here, before check_entries can save a level.
        return level && check_entries((*level)[0], (*level)[1], window_point, model_point, context);
    }
    const Term what =
        first_value([](const Term& moving) { return get_moving_obj(moving); }).value_or(Term::atom("none"));
    const std::optional<Term> p = translated(window_point, *translation);
    return p && unify(model_point, *p) && unify(context, what);
}

}  // namespace eng
