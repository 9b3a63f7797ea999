/*
 * Finds the style an element is drawn in and the box it occupies, and turns a position round a
 * submodel into a point on its outline. The style is taken from the element's base, but the
 * geometry is read from the element itself, so a ghost is drawn like its base at its own place.
 * The rules for the box are tried in order, and the one for border nodes relies on the outline
 * calculation.
 */
#include "diagram/drawing_forms.h"

#include <optional>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_styles.h"
#include "diagram/link_routes.h"
#include "diagram/outline_crossings.h"
#include "diagram/session_access.h"
#include "editing/model_lookups.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom text_a("text"), submodel_a("submodel"), centre_a("centre"), bounding_box_a("bounding_box"),
    internal_extent_a("internal_extent"), along_a("along"), in_a("in"), out_a("out"), cos_a("cos"), sin_a("sin");

// The turn a position around an outline stands for; the constant is the
// one the stored positions were made with, not 2 pi.
const Term full_turn = Term::flt(6.28319);

std::optional<Term> shape_of(const Term& element, Atom key) {
    return first_value([&](const Term& v) { return get_shape(element, Term(key), v); });
}

// Needs a list of exactly two elements, because the result of the split is used unchecked;
// centre_point tests this before handing a centre on.
Term point_box(const Term& p) {
    const auto xy = elements(p, 2);
    return box((*xy)[0], (*xy)[1], (*xy)[0], (*xy)[1]);
}

std::optional<Term> centre_point(const Term& element) {
    std::optional<Term> centre = shape_of(element, centre_a);
    if (!centre || !coordinates(*centre, 2)) return std::nullopt;
    return centre;
}

// The form of a drawn node round its centre, in the box of its style.
std::optional<Term> box_round_centre(const Term& element, const Term& style, const Term& centre) {
    // The size is asked for the element in the style of its base. Without a size, or for a style
    // that has no box row, there is no form.
    const std::optional<Term> size =
        first_value([&](const Term& s) { return hooks::get_box_size(element, style, s); });
    if (!size) return std::nullopt;
    const auto c = elements(centre, 2);
    return style.is_atom() ? bounding_box(style.as_atom(), (*c)[0], (*c)[1], *size) : std::nullopt;
}

std::optional<Term> border_point(const Term& node) {
    if (!border_node(node)) return std::nullopt;
    const std::optional<Term> parent = first_value([&](const Term& p) { return has_part(p, node); });
    const std::optional<Term> along = shape_of(node, along_a);
    if (!parent || !along) return std::nullopt;
    // The inner side is fixed here, so the point is measured on the parent's internal_extent and
    // moves when that box changes.
    return first_value([&](const Term& p) { return around_border(*parent, Term(in_a), *along, p); });
}

// The rules in order; the first that gives a box holds.
std::optional<Term> form_of(const Term& element, const Term& style) {
    // The bow tie comes first, so it wins over a stored centre. A rule whose geometry is missing
    // falls through to the next: a submodel without a bounding_box can still get a box round its
    // centre.
    if (auto tie = first_value([&](const Term& b) { return get_bowtie(element, b); })) return tie;
    if (style.is_atom(text_a))
        if (auto centre = centre_point(element)) return point_box(*centre);
    if (style.is_atom(submodel_a))
        if (auto stored = shape_of(element, bounding_box_a)) return stored;
    if (auto centre = centre_point(element)) return box_round_centre(element, style, *centre);
    if (auto p = border_point(element)) return point_box(*p);
    return std::nullopt;
}

}  // namespace

bool get_drawing_form(const Term& element, const Term& style, const Term& form) {
    if (!element.deref().is_atom()) return false;
    // The first answers of find_base/2, find_type/2 and use_style_for/2, read
    // directly: a drag asks for several hundred forms a motion.
    const std::optional<Atom> base = base_of(element.deref().as_atom());
    const std::optional<Atom> type = base ? kind_of(*base) : std::nullopt;
    if (!type) return false;
    const Term drawn_as(style_of_kind(*type));
    const std::optional<Term> box = form_of(element.deref(), drawn_as);
    // Style and form must both match for the bindings to stay. If the style unifies and the form
    // does not, leaving the scope undoes the style's binding as well.
    TrailScope undo;
    if (!box || !unify(style, drawn_as) || !unify(form, *box)) return false;
    undo.keep();
    return true;
}

bool around_border(const Term& submodel, const Term& side, const Term& along, const Term& point) {
    const Term& s = side.deref();
    if (!(s.is_atom(in_a) || s.is_atom(out_a)) || !gnumber(along)) return false;
    const std::optional<Term> outline = shape_of(submodel, s.is_atom(in_a) ? internal_extent_a : bounding_box_a);
    const std::optional<Term> centre =
        outline ? first_value([&](const Term& m) { return middle(*outline, m); }) : std::nullopt;
    if (!centre) return false;
    // Along = 250 gives 6.28319 * 250 / 1000, about 1.5708, a quarter turn that points towards +y.
    // Values outside 0 to 1000 are not refused; they simply turn further or backwards.
    const Term angle = divided(times(full_turn, along), Term::integer(1000));
    const auto c = elements(*centre, 2);
    // The aim lies one unit from the middle, so it carries only the direction; the distance to the
    // outline is left to crossing_point.
    const Term aim = geometry::point(plus((*c)[0], value(Term::compound(cos_a, {angle}))),
                                     plus((*c)[1], value(Term::compound(sin_a, {angle}))));
    return crossing_point(submodel, *centre, aim, Term(submodel_a), *outline, Term::integer(0), point);
}

}  // namespace eng
