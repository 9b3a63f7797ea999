/*
 * Reads and changes an element's graphical attributes through the model vocabulary, and works out
 * the box a component kind fills round a centre. Setting and reading wrap the pair as of(Key,
 * Value), replacing wraps it as to(Key, Value), and clearing hands over the bare key. The box is
 * built with the geometry operations, so its numbers follow the engine's own rules for integers
 * and floats.
 */
#include "diagram/component_boxes.h"

#include "diagram/coordinates.h"
#include "editing/border_services.h"
#include "editing/session_services.h"
#include "model/class_catalogue.h"
#include "model/graphics_vocabulary.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom of_a("of"), to_a("to"), regular_box_a("regular_box"), elongated_box_a("elongated_box"),
    tall_box_a("tall_box"), channel_a("channel"), flow_a("flow"), squirt_a("squirt");

// The half-width of a kind's box for size S; empty for a kind no row covers.
std::optional<Term> half_width(Atom kind, const Term& s) {
    using namespace geometry;
    // The first row that matches wins, so the order of the tests is part of the rule. For S = 24
    // the rows give 12.0, 16.0, 9.0, 6.0 for flow and 11.0 for squirt.
    if (class_has_sort(kind, regular_box_a) || kind == channel_a) return divided(s, Term::integer(2));
    if (class_has_sort(kind, elongated_box_a)) return divided(times(Term::integer(2), s), Term::integer(3));
    if (class_has_sort(kind, tall_box_a)) return divided(times(Term::integer(3), s), Term::integer(8));
    if (kind == flow_a) return divided(s, Term::integer(4));
    if (kind == squirt_a) return minus(divided(s, Term::integer(2)), Term::integer(1));
    return std::nullopt;
}

}  // namespace

bool get_shape(const Term& element, const Term& key, const Term& value, Cont k) {
    return has_graphical_attribute(element, Term::compound(of_a, {key, value}), k);
}

bool get_shape(const Term& element, const Term& key, const Term& value) {
    return has_graphical_attribute(element, Term::compound(of_a, {key, value}));
}

bool set_shape(const Term& element, const Term& key, const Term& value) {
    return has_new_graphical_attribute(element, Term::compound(of_a, {key, value}));
}

bool change_shape(const Term& element, const Term& key, const Term& value) {
    return has_changed_graphical_attribute(element, Term::compound(to_a, {key, value}));
}

bool clear_shape(const Term& element, const Term& key) {
    // An open key is refused before the store is asked to remove anything.
    if (!key.deref().is_atom()) return false;
    return no_longer_has_graphical_attribute(element, key.deref());
}

bool make_bounding_box(const Term& kind, const Term& cx, const Term& cy, const Term& size, const Term& box) {
    if (!kind.deref().is_atom()) return false;
    const std::optional<Term> b = bounding_box(kind.deref().as_atom(), cx, cy, size);
    return b && unify(box, *b);
}

std::optional<Term> bounding_box(Atom kind, const Term& cx, const Term& cy, const Term& size) {
    using namespace geometry;
    const std::optional<Term> half = half_width(kind, size);
    if (!half) return std::nullopt;
    const Term half_height = divided(size, Term::integer(2));
    // A flow centred at (100, 50) with size 24 has half-width 6.0 and half-height 12.0, giving
    // [94.0, 38.0, 106.0, 62.0]. The corners are floats even for integer input, because the halves
    // come from a real division.
    return geometry::box(minus(cx, *half), minus(cy, half_height), plus(cx, *half), plus(cy, half_height));
}

void provide_component_boxes() {
    hooks::set_shape.fill(
        [](const Term& element, const Term& key, const Term& value) { return set_shape(element, key, value); });
    hooks::clear_shape.fill([](const Term& element, const Term& key) { return clear_shape(element, key); });
}

}  // namespace eng
