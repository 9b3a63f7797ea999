/*
 * Finds the boxes inside a model and works out how far a side of a box may move. contains_box and
 * in_box enumerate drawn components, while unite_boxes and exclude_boxes reduce a list of boxes to
 * one bound by moving a running value away from its start. get_inner_bound and get_outer_bound
 * join the two: they read the stored extents, gather the content boxes and choose the start.
 * Missing extents and malformed boxes make these relations fail.
 */
#include "diagram/box_bounds.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "diagram/session_access.h"
#include "editing/model_lookups.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom has_bowtie_a("has_bowtie"), internal_extent_a("internal_extent"), bounding_box_a("bounding_box"),
    submodel_a("submodel");

// The order carries meaning, as it follows the coordinates X1, Y1, X2, Y2: an index below 2 is a
// low side, its parity gives the axis, and adding 2 modulo 4 gives the opposite side, so r (2)
// leads to l (0).
const Atom sides[] = {Atom("l"), Atom("t"), Atom("r"), Atom("b")};

// The four sides, as the index of the box coordinate each moves.
std::optional<std::size_t> side_index(const Term& side) {
    for (std::size_t i = 0; i < 4; ++i)
        if (side.deref().is_atom(sides[i])) return i;
    return std::nullopt;
}

bool low_side(std::size_t i) { return i < 2; }

std::optional<std::vector<std::vector<Term>>> box_list(const Term& boxes) {
    std::vector<Term> items;
    if (!list_to_vector(boxes, items)) return std::nullopt;
    std::vector<std::vector<Term>> out;
    for (const Term& item : items) {
        auto b = coordinates(item, 4);
        // One malformed box fails the whole list; it is not skipped, as a bound that ignored it
        // could be too generous.
        if (!b) return std::nullopt;
        out.push_back(std::move(*b));
    }
    return out;
}

std::optional<Term> form_of(const Term& element) {
    return first_value([&](const Term& f) { return get_drawing_form(element, Term::var(), f); });
}

// Gathers all the elements before the caller looks at any, so continuations run outside the
// containment search. The callback returns false to keep the search going.
std::vector<Term> drawn_inside(const Term& model) {
    std::vector<Term> found;
    const Term e = Term::var();
    find_all_comps(model, e, [&] {
        found.push_back(e.deref());
        return false;
    });
    return found;
}

// The distinct drawing boxes of the model's contents, as a sorted list.
Term content_boxes(const Term& model) {
    std::vector<Term> found;
    const Term b = Term::var();
    contains_box(model, b, [&] {
        // The same variable b receives every answer in turn, so each is copied while b still holds
        // it.
        found.push_back(copy_term(b));
        return false;
    });
    sort_terms(found, true);
    return Term::list(found);
}

std::optional<std::vector<Term>> extent_of(const Term& element, Atom key) {
    const std::optional<Term> stored = first_value([&](const Term& v) { return get_shape(element, Term(key), v); });
    return stored ? coordinates(*stored, 4) : std::nullopt;
}

}  // namespace

bool fits_inside(const Term& inner, const Term& outer) {
    const auto a = coordinates(inner, 4), c = coordinates(outer, 4);
    // The low corner must lie above the outer one and the high corner below it: (2,2,8,8) fits in
    // (0,0,10,10), but (0,2,8,8) does not.
    return a && c && above((*a)[0], (*c)[0]) && below((*a)[2], (*c)[2]) && above((*a)[1], (*c)[1]) &&
           below((*a)[3], (*c)[3]);
}

bool contains_box(const Term& model, const Term& box, Cont k) {
    for (const Term& e : drawn_inside(model)) {
        const std::optional<Atom> a = vocabulary::atom_of(e);
        if (!a || element_has_sort(*a, has_bowtie_a)) continue;
        const std::optional<Term> form = form_of(e);
        // A continuation that returns true ends the enumeration; false moves on to the next
        // component.
        if (form && offer([&] { return unify(box, *form); }, k)) return true;
    }
    return false;
}

bool contains_box(const Term& model, const Term& box) {
    return contains_box(model, box, [] { return true; });
}

bool in_box(const Term& model, const Term& element, const Term& box, Cont k) {
    for (const Term& e : drawn_inside(model)) {
        if (!is_model_class(e)) continue;
        const std::optional<Term> host = first_value([&](const Term& h) { return get_host(e, h); });
        const std::optional<Term> form = host ? form_of(*host) : std::nullopt;
        if (form && fits_inside(*form, box) && offer([&] { return unify(element, e); }, k)) return true;
    }
    return false;
}

bool in_box(const Term& model, const Term& element, const Term& box) {
    return in_box(model, element, box, [] { return true; });
}

bool unite_boxes(const Term& boxes, const Term& side, const Term& start, const Term& bound) {
    const std::optional<std::size_t> i = side_index(side);
    const auto list = i && gnumber(start) ? box_list(boxes) : std::nullopt;
    if (!list) return false;
    Term reach = value(start);
    // For l with start 50 and boxes whose X1 are 30 and 70, reach goes to 30 and stays there. A
    // high side takes the larger value instead.
    for (const std::vector<Term>& b : *list) reach = low_side(*i) ? smaller(reach, b[*i]) : larger(reach, b[*i]);
    return unify(bound, reach);
}

bool exclude_boxes(const Term& boxes, const Term& own, const Term& side, const Term& start, const Term& bound) {
    const std::optional<std::size_t> i = side_index(side);
    const auto o = i && gnumber(start) ? coordinates(own, 4) : std::nullopt;
    const auto list = o ? box_list(boxes) : std::nullopt;
    if (!list) return false;
    // The axis the side moves along, and the one across it on which a box
    // must overlap Own to stand in the way.
    const std::size_t along = *i % 2, across = 1 - along;
    Term reach = value(start);
    for (const std::vector<Term>& b : *list) {
        // Boxes that merely touch Own's span on the cross axis do not overlap it and are passed
        // over.
        if (!below(b[across], (*o)[across + 2]) || !above(b[across + 2], (*o)[across])) continue;
        if (low_side(*i)) {
            // Own may be among the boxes, but its side is not strictly beyond itself, so it drops
            // out here. For l with Own (50,0,80,40) and start 0, a box (10,20,30,60) overlaps
            // vertically and starts left of 50, so reach becomes 30.
            if (below(b[along], (*o)[along]) && above(b[along + 2], reach)) reach = b[along + 2];
        } else if (above(b[along + 2], (*o)[along + 2]) && below(b[along], reach)) {
            reach = b[along];
        }
    }
    return unify(bound, reach);
}

bool get_inner_bound(const Term& model, const Term& side, const Term& bound) {
    const std::optional<std::size_t> i = side_index(side);
    const auto extent = i ? extent_of(model, internal_extent_a) : std::nullopt;
    const std::optional<Term> size =
        extent ? first_value([&](const Term& s) { return hooks::get_box_size(model, Term(submodel_a), s); })
               : std::nullopt;
    if (!size) return false;
    const Term half = divided(*size, Term::integer(2));
    // The side comes no nearer than half a box size to the opposite side.
    const Term& opposite = (*extent)[(*i + 2) % 4];
    // With the extent (0,0,200,100) and size 40, l starts at 200 - 20 = 180, and a content box
    // with X1 60 then pulls the bound back to 60. An empty model keeps 180.
    const Term start = low_side(*i) ? minus(opposite, half) : plus(opposite, half);
    return unite_boxes(content_boxes(model), side, start, bound);
}

bool get_outer_bound(const Term& element, const Term& container, const Term& side, const Term& bound) {
    const std::optional<std::size_t> i = side_index(side);
    if (!i) return false;
    const Term boxes = content_boxes(container);
    const auto own = boxes.deref().is_nil() ? std::nullopt : extent_of(element, bounding_box_a);
    const auto extent = own ? extent_of(container, internal_extent_a) : std::nullopt;
    if (!extent) return false;
    // The search starts from the container's own side, which is therefore the bound when nothing
    // stands in the way. Element box, content boxes and internal extent are compared without
    // conversion, so all three must be in the same coordinates.
    return exclude_boxes(boxes, box((*own)[0], (*own)[1], (*own)[2], (*own)[3]), side, (*extent)[*i], bound);
}

}  // namespace eng
