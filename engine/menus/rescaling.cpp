/*
 * Applies one translation to the stored shapes of a model's contents, either to rescale them or to
 * mirror them. A translation is a list of x offset, y offset, x factor and y factor. Both entry
 * points work down into nested submodels: a rescale goes into those whose enlarged boxes leave
 * them drawn too large, a flip into components that have an internal extent of their own.
 */
#include "menus/rescaling.h"

#include <utility>
#include <vector>

#include "diagram/canvas_growth.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "editing/submodel_settings.h"
#include "interaction/snapping.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/session_windows.h"

namespace eng {

namespace {

// A nested submodel drawn above this scale is rescaled with its parent.
constexpr double fatness_limit = 1.005;

// Gathers the pairs before the caller acts on them, because flip_innards replaces shapes of the
// same element while it goes through the result. Returning false from the callback asks get_shape
// for the next solution.
std::vector<std::pair<Term, Term>> shapes_of(const Term& element) {
    std::vector<std::pair<Term, Term>> shapes;
    const Term key = Term::var(), value = Term::var();
    get_shape(element, key, value, [&] {
        shapes.emplace_back(key.deref(), value.deref());
        return false;
    });
    return shapes;
}

std::optional<Term> translated(const Term& points, const Term& translation) {
    const Term out = Term::var();
    if (!translate(points, translation, out)) return std::nullopt;
    return out.deref();
}

bool is_key(const Term& key, const char* name) { return key.is_atom(Atom(name)); }

bool is_class(const Term& element, const char* cls) {
    const Term kind = Term::var();
    return find_type(element, kind) && kind.deref().is_atom(Atom(cls));
}

bool numbers(const Term& list, std::size_t n, std::vector<Term>& out) {
    out.clear();
    if (!list_to_vector(list, out) || out.size() != n) return false;
    for (const Term& x : out)
        if (!x.deref().is_number()) return false;
    return true;
}

double value_of(const Term& x) { return x.is_int() ? static_cast<double>(x.as_int()) : x.as_float(); }

// Two integers stay an integer, so whole coordinates do not turn into floats: 10 and 390 give 400,
// while 10 and 390.5 give 400.5.
Term sum(const Term& a, const Term& b) {
    if (a.is_int() && b.is_int()) return Term::integer(a.as_int() + b.as_int());
    return Term::flt(value_of(a) + value_of(b));
}

void reroute_drawn(const std::vector<Term>& comps, const char* cls) {
    for (const Term& c : comps)
        if (appears(c) && is_class(c, cls)) update_link_route(c);
}

// The mirror of a box: both corners mapped, left and top kept first.
std::optional<Term> flipped_box(const Term& box, const Term& translation, bool horizontal) {
    // A factor of -1 puts the two edges in the wrong order. With offset 400, [50, 20, 90, 60] maps
    // to [350, 20, 310, 60], and exchanging the first and third numbers gives [310, 20, 350, 60].
    // A value that is not four numbers is mapped without reordering.
    std::vector<Term> xs;
    if (!numbers(box, 4, xs)) return translated(box, translation);
    const std::optional<Term> mapped = translated(box, translation);
    std::vector<Term> m;
    if (!mapped || !list_to_vector(*mapped, m) || m.size() != 4) return std::nullopt;
    if (horizontal) return Term::list({m[2], m[1], m[0], m[3]});
    return Term::list({m[0], m[3], m[2], m[1]});
}

}  // namespace

bool refatten(const Term& model, const Term& ratio) {
    const Term r = ratio.deref();
    if (!r.is_number() || value_of(r) <= 0) return true;
    const Term zero = Term::integer(0);
    // With no offset the scaling is about the origin, and the same list serves the extent and the
    // boxes, so the two stay in proportion.
    const Term t = Term::list({zero, zero, r, r});
    const Term extent = Term::var();
    if (get_shape(model, Term::atom("internal_extent"), extent))
        if (std::optional<Term> bigger = translated(extent.deref(), t))
            change_shape(model, Term::atom("internal_extent"), *bigger);
    refatten_toplevels(model, r);
    move_boxes(model, t);
    resnap(model, Term::integer(0));
    const std::vector<Term> comps = drawing_contents_of(model);
    reroute_drawn(comps, "flow");
    reroute_drawn(comps, "influence");
    // Scales are read after move_boxes, since a nested box has grown by then but its own extent
    // has not. With ratio 2, a submodel at 0.8 now stands at 1.6 and is rescaled by 1.6.
    for (const Term& c : comps) {
        if (is_class(c, "submodel"))
            if (const std::optional<double> f = fatness_for(c); f && *f > fatness_limit) refatten(c, Term::flt(*f));
        redisplay_border(c);
    }
    return true;
}

bool flip_innards(const Term& model, const Term& direction) {
    const bool horizontal = direction.deref().is_atom(Atom("flip_h"));
    if (!horizontal && !direction.deref().is_atom(Atom("flip_v"))) return false;
    const Term extent = Term::var();
    if (!get_shape(model, Term::atom("internal_extent"), extent)) return false;
    std::vector<Term> e;
    if (!numbers(extent.deref(), 4, e)) return false;
    const Term zero = Term::integer(0), one = Term::integer(1), minus = Term::integer(-1);
    // Sends x to left + right - x, or y likewise: in an extent from 10 to 390, 10 becomes 390 and
    // 50 becomes 350.
    const Term t = horizontal ? Term::list({sum(e[0], e[2]), zero, minus, one})
                              : Term::list({zero, sum(e[1], e[3]), one, minus});
    for (const Term& c : drawing_contents_of(model)) {
        for (const auto& [key, value] : shapes_of(c)) {
            std::optional<Term> moved;
            if (is_key(key, "internal_extent")) {
                // The result says nothing, being false with or without changes. The nested box
                // itself is mirrored through its own bounding_box entry.
                flip_innards(c, direction);
                for (const Term& w : windows_showing(c)) redraw_window(w);
                continue;
            }
            if (is_key(key, "bounding_box") || is_key(key, "bowtie"))
                moved = flipped_box(value, t, horizontal);
            else if (is_key(key, "centre") || is_key(key, "course"))
                moved = translated(value, t);
            if (moved) change_shape(c, key, *moved);
        }
    }
    return false;
}

}  // namespace eng
