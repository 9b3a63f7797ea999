/*
 * Turns pointer drags into new shape settings for links and captions. Each adjust function checks
 * the element's sort, reads the setting now stored, computes the new value from the pointer and
 * hands it to change_shape, whose result it returns. A setting that is not there yet makes the
 * drag fail rather than start from a default. Moving a box is different: find_new_box only reports
 * the old and new boxes and leaves the model as it was.
 */
#include "diagram/pointer_drags.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "diagram/link_routes.h"
#include "diagram/route_approaches.h"
#include "editing/model_lookups.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom has_bowtie_a("has_bowtie"), curved_a("curved"), curve_a("curve"), along_a("along"),
    caption_offset_a("caption_offset"), start_a("start"), finish_a("finish"), abs_a("abs");

Term I(int64_t i) { return Term::integer(i); }

// Anything that does not name an element, such as an unbound variable, counts as not being of the
// sort.
bool of_sort(const Term& element, Atom sort) {
    const std::optional<Atom> a = vocabulary::atom_of(element);
    return a && element_has_sort(*a, sort);
}

std::optional<Term> shape_of(const Term& element, Atom key) {
    return first_value([&](const Term& v) { return get_shape(element, Term(key), v); });
}

std::optional<std::vector<Term>> end_centre(const Term& link, Atom end) {
    const std::optional<Term> centre =
        first_value([&](const Term& c) { return get_end_pt(link, Term(end), Term::var(), c, Term::var()); });
    return centre ? coordinates(*centre, 2) : std::nullopt;
}

}  // namespace

// Slides the bow tie to the place on the route nearest the pointer. The position is stored on the
// link's implicit function, not on the link itself.
bool adjust_bowtie(const Term& link, const Term& point) {
    if (!of_sort(link, has_bowtie_a)) return false;
    const std::optional<Term> route = first_value([&](const Term& r) { return get_link_route(link, r); });
    if (!route) return false;
    const Term distance = Term::var(), along = Term::var(), radius = Term::var();
    TrailScope undo;
    if (!closest_centre(point, *route, distance, Term::var(), along)) return false;
    // The pointer must be strictly closer to the route than this radius; further away the drag is
    // refused and the bow tie stays put.
    if (!line_dir_change_radius_is(radius) || !below(distance, radius)) return false;
    const std::optional<Term> valve = first_value([&](const Term& f) { return implicit_function(link, f); });
    if (!valve || !shape_of(*valve, along_a)) return false;
    // A place beyond last_bowtie_position is pulled back to it, while a smaller one is stored as
    // found.
    return change_shape(*valve, Term(along_a), smaller(along, I(last_bowtie_position)));
}

// Places the kink in thousandths of the way from start to finish, measured along the axis on which
// the ends lie further apart. With ends at (100, 50) and (300, 100) and the pointer at x = 150,
// the axis is x and the value is 1000 * 50 / 200 = 250.
bool adjust_kink(const Term& link, const Term& point) {
    const auto p = coordinates(point, 2);
    if (!p || !of_sort(link, has_bowtie_a)) return false;
    const auto s = end_centre(link, start_a);
    const auto f = s ? end_centre(link, finish_a) : std::nullopt;
    if (!f) return false;
    const Term across = minus((*f)[0], (*s)[0]), down = minus((*f)[1], (*s)[1]);
    const auto magnitude = [](const Term& x) { return value(Term::compound(abs_a, {x})); };
    // The comparison is strict, so equal distances use the vertical axis.
    const std::size_t axis = above(magnitude(across), magnitude(down)) ? 0 : 1;
    const Term span = axis == 0 ? across : down;
    // The longer span being 0 means both are, so the ends coincide and the division below would
    // have no meaning.
    if (same_value(span, I(0))) return false;
    const std::optional<Term> curve = shape_of(link, curve_a);
    // Taken as stored items rather than coordinates, because the second one is written back
    // untouched.
    const auto old = curve ? elements(*curve, 2) : std::nullopt;
    if (!old) return false;
    const Term k = divided(times(I(1000), minus((*p)[axis], (*s)[axis])), span);
    return change_shape(link, Term(curve_a), Term::list({k, (*old)[1]}));
}

// The pointer's movement counts double in the stored curve: [10, -4] moved by (3, 5) becomes [16,
// 6].
bool adjust_spline(const Term& link, const Term& movement) {
    const auto d = coordinates(movement, 2);
    if (!d || !of_sort(link, curved_a)) return false;
    const std::optional<Term> curve = shape_of(link, curve_a);
    const auto old = curve ? coordinates(*curve, 2) : std::nullopt;
    if (!old) return false;
    return change_shape(link, Term(curve_a), point(plus((*old)[0], times(I(2), (*d)[0])),
                                                   plus((*old)[1], times(I(2), (*d)[1]))));
}

// Picks the offset to start from and adds the movement. The result has two items even when it came
// from three, so a third item is dropped.
std::optional<Term> moved_caption_offset(const std::vector<Term>& offsets, const Term& dx, const Term& dy) {
    if (!gnumber(dx) || !gnumber(dy)) return std::nullopt;
    const auto leading_pair = [](const Term& offset, std::size_t length) -> std::optional<std::vector<Term>> {
        const auto items = elements(offset, length);
        if (!items) return std::nullopt;
        return coordinates(Term::list({(*items)[0], (*items)[1]}), 2);
    };
    // Length is the outer loop, so a pair wins over a triple listed before it: offsets [1, 2, 3]
    // and [5, 5] moved by (2, 0) give [7, 5]. Offsets whose first two items are not coordinates
    // are passed over.
    for (const std::size_t length : {2, 3})
        for (const Term& offset : offsets)
            if (const auto o = leading_pair(offset, length)) return point(plus((*o)[0], dx), plus((*o)[1], dy));
    return std::nullopt;
}

bool update_text_position(const Term& element, const Term& dx, const Term& dy) {
    std::vector<Term> offsets;
    const Term offset = Term::var();
    // Returning false asks for the next stored value, so every offset is collected; each is copied
    // because the variable is bound afresh for the next one. The change is made only after this
    // search has ended.
    get_shape(element, Term(caption_offset_a), offset, [&] {
        offsets.push_back(copy_term(offset));
        return false;
    });
    const std::optional<Term> moved = moved_caption_offset(offsets, dx, dy);
    return moved && change_shape(element, Term(caption_offset_a), *moved);
}

// Shifts all four coordinates alike, so the size is kept: [0, 0, 10, 10] moved by (5, -2) gives
// [5, -2, 15, 8].
bool find_new_box(const Term& element, const Term& dx, const Term& dy, const Term& old_box, const Term& new_box) {
    if (!gnumber(dx) || !gnumber(dy)) return false;
    const std::optional<Term> form =
        first_value([&](const Term& f) { return get_drawing_form(element, Term::var(), f); });
    const auto b = form ? coordinates(*form, 4) : std::nullopt;
    if (!b) return false;
    // Old and new box are bound as a pair: if the second does not unify, the first is released
    // again.
    TrailScope undo;
    if (!unify(old_box, *form) ||
        !unify(new_box, box(plus((*b)[0], dx), plus((*b)[1], dy), plus((*b)[2], dx), plus((*b)[3], dy))))
        return false;
    undo.keep();
    return true;
}

}  // namespace eng
