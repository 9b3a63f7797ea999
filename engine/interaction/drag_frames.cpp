#include "interaction/drag_frames.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/hit_tests.h"
#include "diagram/view_translations.h"
#include "interaction/canvas_press.h"
#include "interaction/window_areas.h"
#include "model/drawing_containment.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/unify.h"

namespace eng {

namespace {

// The first answer of a relation for one variable, copied out.
template <class Relation>
std::optional<Term> first_of(const Term& var, Relation&& relation) {
    TrailScope undo;
    if (!relation()) return std::nullopt;
    return copy_term(var);
}

std::optional<Term> translated(const Term& point, const Term& translation) {
    const Term p = Term::var();
    return first_of(p, [&] { return translate(point, translation, p); });
}

// The point lies strictly outside the box on some axis.
bool outside(const std::vector<Term>& p, const std::vector<Term>& box) {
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
        const Term extent = Term::var();
        const std::optional<Term> e = first_of(extent, [&] { return get_shape(n, Term::atom("internal_extent"), extent); });
        if (!p || !e) return false;
        const std::optional<std::vector<Term>> xy = geometry::coordinates(*p, 2), box = geometry::coordinates(*e, 4);
        if (!xy || !box) return false;
        if (!outside(*xy, *box)) return unify(outer, n) && unify(outer_translation, t);
        if (shown_as_own_model(window, n)) return false;
        const Term back = Term::var(), container = Term::var();
        const std::optional<Term> t2 = first_of(back, [&] { return subtract_from_translation(t, n, back); });
        const std::optional<Term> n2 = first_of(container, [&] { return find_all_comps(container, n); });
        if (!t2 || !n2) return false;
        t = *t2;
        n = *n2;
    }
}

bool check_entries(const Term& node, const Term& translation, const Term& window_point, const Term& model_point,
                   const Term& context) {
    const Term window = Term::var();
    const std::optional<Term> current = first_of(window, [&] { return find_current(window); });
    Term n = node.deref(), t = translation.deref();
    for (;;) {
        const std::optional<Term> p = translated(window_point, t);
        if (!p) return false;
        const Term sub = Term::var();
        const std::optional<Term> entered =
            current ? first_of(sub, [&] { return targets(*current, n, *p, Term::integer(0), sub); }) : std::nullopt;
        const Term inner = Term::var();
        const std::optional<Term> t2 =
            entered && multi_level_mode()
                ? first_of(inner, [&] { return add_to_translation(t, *entered, inner); })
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
    const Term t = Term::var();
    const std::optional<Term> translation = first_of(t, [&] { return get_translation(t); });
    if (!translation) return false;
    if (multi_object_mode()) {
        const Term n = Term::var(), outer = Term::var(), outer_t = Term::var(), found = Term::list({outer, outer_t});
        const std::optional<Term> exit = first_of(found, [&] {
            return get_current_node(n) && check_exits(window, n, *translation, window_point, outer, outer_t);
        });
        const std::optional<std::vector<Term>> level = exit ? geometry::elements(*exit, 2) : std::nullopt;
        return level && check_entries((*level)[0], (*level)[1], window_point, model_point, context);
    }
    const Term moving = Term::var();
    const Term what = first_of(moving, [&] { return get_moving_obj(moving); }).value_or(Term::atom("none"));
    const std::optional<Term> p = translated(window_point, *translation);
    return p && unify(model_point, *p) && unify(context, what);
}

}  // namespace eng
