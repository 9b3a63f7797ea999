/*
 * Converts between a point and its direction from the middle of a box, and creates the nodes that
 * stand on such an edge. Both conversions share the same middle and the same turn constant, so a
 * point on the edge comes back to nearly the same place, off by the rounding to a thousandth.
 * Lists of numbers become boxes and points through one template, which takes a list whole or not
 * at all.
 */
#include "editing/border_nodes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "editing/new_components.h"
#include "model/class_catalogue.h"

namespace eng {
namespace {

// The turn as the drawing has always measured it; positions stored in
// model files depend on this value, so it is not a more exact 2 pi.
constexpr double turn = 6.28319;
constexpr int64_t thousandths = 1000;

}  // namespace

bool make_border_node(const Term& type, const Term& parent, const Term& node) {
    // Tested before make_node is called, so a refusal comes before anything is stored.
    const Term& t = type.deref();
    if (!t.is_atom() || !class_has_sort(t.as_atom(), Atom("line"))) return false;
    return make_node(parent, Term::atom("border"), node);
}

int64_t along_of_point(const Box& box, Point point) {
    const double mx = (box[0] + box[2]) / 2, my = (box[1] + box[3]) / 2;
    const double angle = std::atan2(point.y - my, point.x - mx);
    const auto rounded = static_cast<int64_t>(std::nearbyint(thousandths * angle / turn));
    // The C++ remainder keeps its sign, and atan2 is negative for points with smaller Y than the
    // middle. For box [0, 0, 100, 50] and point (50, 0), rounded is -250 and the result 750.
    return ((rounded % thousandths) + thousandths) % thousandths;
}

Point point_of_along(const Box& box, int64_t along) {
    const double mx = (box[0] + box[2]) / 2, my = (box[1] + box[3]) / 2;
    const double half_width = std::abs(box[2] - box[0]) / 2, half_height = std::abs(box[3] - box[1]) / 2;
    const double angle = static_cast<double>(along) * turn / thousandths;
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double infinity = std::numeric_limits<double>::infinity();
    // A ray with no horizontal part misses both sides; infinity avoids the division by zero and
    // lets the other distance win.
    const double to_side = std::abs(dx) > 0 ? half_width / std::abs(dx) : infinity;
    const double to_top = std::abs(dy) > 0 ? half_height / std::abs(dy) : infinity;
    // The ray leaves through the nearer edge: box [0, 0, 100, 50] with along 125 has to_side about
    // 70.7 and to_top about 35.4, giving roughly (75, 50).
    const double reach = std::min(to_side, to_top);
    return {mx + reach * dx, my + reach * dy};
}

namespace {

// The finite numbers of a list term of exactly N elements.
template <std::size_t N>
std::optional<std::array<double, N>> numbers_of(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items) || items.size() != N) return std::nullopt;
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const Term& v = items[i].deref();
        if (v.is_int()) out[i] = static_cast<double>(v.as_int());
        else if (v.is_float() && std::isfinite(v.as_float())) out[i] = v.as_float();
        else return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<Box> box_of(const Term& list) { return numbers_of<4>(list); }

std::optional<Point> point_of(const Term& list) {
    const auto xy = numbers_of<2>(list);
    if (!xy) return std::nullopt;
    return Point{(*xy)[0], (*xy)[1]};
}

}  // namespace eng
