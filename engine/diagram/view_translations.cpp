/*
 * Computes how coordinates change between a window and the models nested in it, and applies the
 * result to points. A translation is built one submodel at a time from the two boxes that submodel
 * stores, and translate_between chains such steps inward from the identity. translate and
 * untranslate share one walk over the point list and differ only in the formula. Boxes are read
 * afresh at each call, so a translation kept by a caller goes stale when a box on its way changes.
 */
#include "diagram/view_translations.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

const Atom bounding_box_a("bounding_box"), internal_extent_a("internal_extent"), hide_contents_a("hide_contents");

// The value is copied before the scope closes: undo then unbinds v, so returning v itself would
// lose the value.
std::optional<Term> stored(const Term& element, Atom key) {
    const Term v = Term::var();
    TrailScope undo;
    if (!get_shape(element, Term(key), v)) return std::nullopt;
    return copy_term(v);
}

// A model without the key, or whose value is no number, counts as showing its contents.
bool hides_contents(Atom model) {
    const std::optional<Term> hidden = stored(Term(model), hide_contents_a);
    return hidden && geometry::gnumber(*hidden) && same_value(*hidden, Term::integer(1));
}

// The translation and the submodel's two boxes, for one step either way.
struct Step {
    std::vector<Term> t, box, extent;
};

std::optional<Step> step_of(const Term& translation, const Term& box, const Term& extent) {
    auto t = elements(translation, 4);
    auto b = elements(box, 4);
    auto i = elements(extent, 4);
    if (!t || !b || !i) return std::nullopt;
    return Step{*t, *b, *i};
}

// Each scale grows by extent size over box size, and the offsets bring the centre of the box onto
// the centre of the extent. From [0, 0, 1, 1] with box [10, 10, 30, 20] and extent [0, 0, 200,
// 50], Sx is 200 / 20 = 10, Sy is 50 / 10 = 5, Dx is 20 - 100 / 10 = 10 and Dy is 15 - 25 / 5 =
// 10.
std::optional<Term> step_in(const Term& translation, const Term& box, const Term& extent) {
    const std::optional<Step> s = step_of(translation, box, extent);
    if (!s) return std::nullopt;
    const auto& [t, b, i] = *s;
    const Term two = Term::integer(2);
    const Term sx = divided(times(t[2], minus(i[2], i[0])), minus(b[2], b[0]));
    const Term sy = divided(times(t[3], minus(i[3], i[1])), minus(b[3], b[1]));
    const Term dx = minus(plus(t[0], divided(divided(plus(b[0], b[2]), two), t[2])),
                          divided(divided(plus(i[0], i[2]), two), sx));
    const Term dy = minus(plus(t[1], divided(divided(plus(b[1], b[3]), two), t[3])),
                          divided(divided(plus(i[1], i[3]), two), sy));
    return Term::list({dx, dy, sx, sy});
}

// Reverses step_in when both axes give the same scale: [10, 10, 10, 5] with the box and extent of
// the example above yields 1 on each axis and so [0, 0, 1, 1]. When they differ, the offsets are
// worked out from the smaller one, which keeps the centre in place but not the edges on both axes.
std::optional<Term> step_out(const Term& translation, const Term& box, const Term& extent) {
    const std::optional<Step> s = step_of(translation, box, extent);
    if (!s) return std::nullopt;
    const auto& [t, b, i] = *s;
    const Term two = Term::integer(2);
    const Term scale = smaller(divided(times(t[2], minus(b[2], b[0])), minus(i[2], i[0])),
                               divided(times(t[3], minus(b[3], b[1])), minus(i[3], i[1])));
    const Term dx = minus(plus(t[0], divided(divided(plus(i[0], i[2]), two), t[2])),
                          divided(divided(plus(b[0], b[2]), two), scale));
    const Term dy = minus(plus(t[1], divided(divided(plus(i[1], i[3]), two), t[3])),
                          divided(divided(plus(b[1], b[3]), two), scale));
    return Term::list({dx, dy, scale, scale});
}

using Step1 = std::optional<Term> (*)(const Term&, const Term&, const Term&);

bool step_by_submodel(Step1 step, const Term& translation, const Term& submodel, const Term& result) {
    const std::optional<Term> box = stored(submodel, bounding_box_a);
    const std::optional<Term> extent = box ? stored(submodel, internal_extent_a) : std::nullopt;
    if (!extent) return false;
    const std::optional<Term> next = step(translation, *box, *extent);
    return next && unify(result, *next);
}

// One point through a translation [Dx, Dy, Sx, Sy].
using PointMap = Term (*)(const Term& c, const Term& d, const Term& s);
Term into_frame(const Term& c, const Term& d, const Term& s) { return times(minus(c, d), s); }
Term out_of_frame(const Term& c, const Term& d, const Term& s) { return plus(divided(c, s), d); }

// The point lists of the header, element by element: a pair of leading
// coordinates is one point, anything else a nested point list.  The
// translation is taken apart once, when the first point needs it, and
// shared by the nested lists: a route is a list of points.
using Frame = std::optional<std::vector<Term>>;

std::optional<Term> map_points(const Term& points, const Term& translation, Frame& t, PointMap map) {
    std::vector<Term> items;
    if (!list_to_vector(points, items)) return std::nullopt;
    if (items.empty()) return points.deref();
    std::vector<Term> out;
    out.reserve(items.size());
    for (std::size_t n = 0; n < items.size();) {
        // A coordinate without a partner, like the 3 in [1, 2, 3], falls through to the nested
        // call and fails there, because a number is no list. A translation that does not split
        // into four elements ends the same way.
        if (n + 1 < items.size() && geometry::gnumber(items[n]) && geometry::gnumber(items[n + 1]) &&
            (t || (t = elements(translation, 4)))) {
            out.push_back(map(items[n], (*t)[0], (*t)[2]));
            out.push_back(map(items[n + 1], (*t)[1], (*t)[3]));
            n += 2;
            continue;
        }
        const std::optional<Term> inner = map_points(items[n], translation, t, map);
        if (!inner) return std::nullopt;
        out.push_back(*inner);
        ++n;
    }
    return Term::list(out);
}

std::optional<Term> map_points(const Term& points, const Term& translation, PointMap map) {
    Frame t;
    return map_points(points, translation, t, map);
}

}  // namespace

Term identity_translation() {
    return Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)});
}

// The qualifier is needed, since the bare name would also find this function itself.
bool gnumber(const Term& x) { return geometry::gnumber(x); }

bool translate_between(const Term& top, const Term& sub, const Term& depth, const Term& translation) {
    const std::optional<Atom> t = vocabulary::atom_of(top);
    const std::optional<Atom> s = vocabulary::atom_of(sub);
    if (!t || !s) return false;
    // Climb from Sub to Top, then step down from Top's frame.
    std::vector<Atom> steps;
    std::unordered_set<Atom> passed;
    // Only the first container of each model is followed. The set of passed models ends the climb
    // if containment runs in a circle, and Top's own hide_contents is not consulted because the
    // loop stops on reaching it.
    for (Atom at = *s; at != *t;) {
        if (hides_contents(at) || !passed.insert(at).second) return false;
        steps.push_back(at);
        const std::vector<Atom> containers = containers_of(at);
        if (containers.empty()) return false;
        at = containers.front();
    }
    Term reached = identity_translation();
    // The steps were gathered from Sub outward, so they are read backwards: for c inside b inside
    // Top they are [c, b], and b must come first because c's box is given in b's frame.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const Term next = Term::var();
        if (!add_to_translation(reached, Term(*it), next)) return false;
        reached = next.deref();
    }
    // Depth and Translation are bound together or not at all: if the second does not unify, the
    // scope takes back the first.
    TrailScope undo;
    if (!unify(depth, Term::integer(static_cast<int64_t>(steps.size()))) || !unify(translation, reached)) return false;
    undo.keep();
    return true;
}

bool add_to_translation(const Term& translation, const Term& submodel, const Term& result) {
    return step_by_submodel(step_in, translation, submodel, result);
}

bool add_boxes_to_translation(const Term& translation, const Term& box, const Term& extent, const Term& result) {
    const std::optional<Term> next = step_in(translation, box, extent);
    return next && unify(result, *next);
}

bool subtract_from_translation(const Term& translation, const Term& submodel, const Term& result) {
    return step_by_submodel(step_out, translation, submodel, result);
}

bool translate(const Term& points, const Term& translation, const Term& result) {
    const std::optional<Term> mapped = map_points(points, translation, into_frame);
    return mapped && unify(result, *mapped);
}

bool untranslate(const Term& points, const Term& translation, const Term& result) {
    const std::optional<Term> mapped = map_points(points, translation, out_of_frame);
    return mapped && unify(result, *mapped);
}

// An offset is a difference between points, so Dx and Dy play no part: [2, 3, 7] under [10, 10,
// 10, 5] gives [20, 15, 7].
bool rel_translate(const Term& offset, const Term& translation, const Term& result) {
    const auto o = elements(offset, 3);
    const auto t = elements(translation, 4);
    return o && t && unify(result, Term::list({times((*o)[0], (*t)[2]), times((*o)[1], (*t)[3]), (*o)[2]}));
}

}  // namespace eng
