#include "interaction/snapping.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "diagram/view_translations.h"
#include "editing/model_lookups.h"
#include "interaction/collected_answers.h"
#include "interaction/grid_snapping.h"
#include "interaction/window_areas.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "session/highlight.h"
#include "session/session_windows.h"
#include "terms/lists.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom bounding_box_a("bounding_box"), internal_extent_a("internal_extent"), centre_a("centre");
const Atom caption_offset_a("caption_offset"), curve_a("curve");

std::optional<Term> shape_of(const Term& element, Atom key) {
    return lookups::first_value([&](const Term& value) { return get_shape(element, Term(key), value); });
}

std::optional<Term> translated(const Term& points, const Term& translation) {
    return lookups::first_value([&](const Term& result) { return translate(points, translation, result); });
}

std::vector<Term> components_of(const Term& model) {
    const Term part = Term::var();
    return collected_answers(part, [&](Cont k) { return find_all_comps(model, part, k); });
}

// The components of the model lit at level 0 or 1, in the order
// find_all_comps/2 gives them: a press snaps the selection, which is
// gathered from the highlights, not from the whole model.
std::vector<Term> doomed_components_of(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return {};
    std::vector<Atom> lit;
    const Term object = Term::var();
    for (int64_t level : {0, 1})
        get_highlit_obj(Term::integer(level), object, [&] {
            if (object.deref().is_atom()) lit.push_back(object.deref().as_atom());
            return false;
        });
    std::sort(lit.begin(), lit.end(), [](Atom a, Atom b) { return a.index() < b.index(); });
    lit.erase(std::unique(lit.begin(), lit.end()), lit.end());
    std::vector<Term> out;
    for (Atom c : in_drawing_order(m.as_atom(), lit)) out.emplace_back(c);
    return out;
}

Term identity() { return Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)}); }

// Box with each axis that the store's rounding would close (its two sides
// on one line) opened to Least, at least one unit, from its first side: a
// box or drawing area of no width or height has no mapping to or from its
// inner frame.  Any other box is given back as it is.
std::optional<Term> kept_open(const Term& box, const Term& least_x, const Term& least_y) {
    const std::optional<std::vector<Term>> b = geometry::coordinates(box, 4);
    if (!b) return std::nullopt;
    std::vector<Term> sides = *b;
    const Term least[2] = {geometry::larger(least_x, Term::integer(1)), geometry::larger(least_y, Term::integer(1))};
    bool opened = false;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const Term first = gnu_round(sides[axis]);
        if (!geometry::same_value(first, gnu_round(sides[axis + 2]))) continue;
        sides[axis] = first;
        sides[axis + 2] = geometry::plus(first, least[axis]);
        opened = true;
    }
    return opened ? Term::list(sides) : box;
}

// One grid step along each axis: the least size of a snapped box.
std::pair<Term, Term> grid_step() {
    const Term h = Term::var(), v = Term::var();
    TrailScope undo;
    if (!grid_pitch_is(h, v)) return {Term::integer(1), Term::integer(1)};
    return {copy_term(h.deref()), copy_term(v.deref())};
}

// The submodel's box snapped; with `all` its extent follows the box under
// the present mapping, otherwise the extent's corner goes onto the grid
// and the contents are moved back to keep their place.
bool resnap_submodel(const Term& sub, const Term& box, bool all) {
    const Term step = Term::var();
    TrailScope undo;
    if (!add_to_translation(identity(), sub, step)) return false;
    const std::optional<Term> on_grid = snap_to_grid(box);
    const auto [h, v] = grid_step();
    const std::optional<Term> snapped = on_grid ? kept_open(*on_grid, h, v) : std::nullopt;
    if (!snapped) return false;
    const std::optional<Term> inner = translated(*snapped, step);
    if (!inner) return false;
    const std::optional<std::vector<Term>> a = geometry::coordinates(*inner, 4);
    if (!a || !change_shape(sub, Term(bounding_box_a), *snapped)) return false;
    const Term one = Term::integer(1);
    if (all) {
        if (const std::optional<Term> extent = kept_open(*inner, one, one))
            change_shape(sub, Term(internal_extent_a), *extent);
    } else {
        const std::optional<Term> corner = snap_to_grid(geometry::point((*a)[0], (*a)[1]));
        const std::optional<std::vector<Term>> g = corner ? geometry::coordinates(*corner, 2) : std::nullopt;
        const std::optional<Term> before = shape_of(sub, internal_extent_a);
        if (!g || !before) return false;
        const Term dx = geometry::minus((*a)[0], (*g)[0]), dy = geometry::minus((*a)[1], (*g)[1]);
        const Term extent =
            geometry::box((*g)[0], (*g)[1], geometry::minus((*a)[2], dx), geometry::minus((*a)[3], dy));
        change_shape(sub, Term(internal_extent_a), kept_open(extent, one, one).value_or(extent));
        move_boxes(sub, Term::list({dx, dy, Term::integer(1), Term::integer(1)}));
        const Term back = geometry::point(geometry::minus(Term::integer(0), dx), geometry::minus(Term::integer(0), dy));
        for (const Term& window : windows_showing(sub)) {
            TrailScope each;
            shift_model(window, sub, back);
        }
        tweak_link_connections(sub, *before);
        resnap(sub, Term::integer(1));
    }
    redisplay_border(sub);
    return true;
}

}  // namespace

void resnap(const Term& model, const Term& which) {
    const bool all = !(which.deref().is_int() && which.deref().as_int() == 1);
    for (const Term& c : all ? components_of(model) : doomed_components_of(model)) {
        TrailScope undo;
        if (const std::optional<Term> box = shape_of(c, bounding_box_a)) {
            resnap_submodel(c, *box, all);
        } else if (!find_type(c, Term::atom("submodel"))) {
            if (align(c) && !all) hooks::make_links_follow(c);
        }
    }
}

bool align(const Term& component) {
    const std::optional<Term> centre = shape_of(component, centre_a);
    if (!centre) return false;
    const std::optional<std::vector<Term>> p = geometry::coordinates(*centre, 2);
    const std::optional<Term> snapped = snap_to_grid(*centre);
    const std::optional<std::vector<Term>> q = snapped ? geometry::coordinates(*snapped, 2) : std::nullopt;
    if (!p || !q || !change_shape(component, Term(centre_a), *snapped)) return false;
    move_display(component, geometry::point(geometry::minus((*q)[0], (*p)[0]), geometry::minus((*q)[1], (*p)[1])));
    return true;
}

void adjust_posn(const Term& component, const Term& translation) {
    std::vector<std::pair<Term, Term>> attributes;
    {
        const Term key = Term::var(), value = Term::var();
        TrailScope undo;
        get_shape(component, key, value, [&] {
            attributes.emplace_back(copy_term(key), copy_term(value));
            return false;
        });
    }
    for (const auto& [key, value] : attributes) {
        if (key.deref().is_atom(internal_extent_a) || relative_coord_attribute(key)) continue;
        std::optional<Term> moved = translated(value, translation);
        // A box brought into a frame of a far smaller scale keeps a size.
        if (moved && key.deref().is_atom(bounding_box_a))
            moved = kept_open(*moved, Term::integer(1), Term::integer(1)).value_or(*moved);
        if (moved) {
            TrailScope undo;
            change_shape(component, key, *moved);
        }
    }
}

bool relative_coord_attribute(const Term& key) {
    const Term& k = key.deref();
    return k.is_atom(caption_offset_a) || k.is_atom(curve_a);
}

void move_boxes(const Term& submodel, const Term& translation) {
    for (const Term& c : components_of(submodel)) adjust_posn(c, translation);
}

}  // namespace eng
