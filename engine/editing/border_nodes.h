// Border nodes: where a link chain crosses a submodel's border, the inner
// section starts or ends at a node of class `border` that stands on the
// submodel's edge.  Its place is the graphical attribute `along`: the
// direction from the middle of the submodel's drawing area, in thousandths
// of a turn, 0 along growing X and counting towards growing Y.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "terms/term.h"

namespace eng {

// make_border_node/3 (Type, Parent, Node): for a link type (flow, squirt,
// influence, relation) a new node of class border in Parent with a caption
// and nothing else; fails, storing nothing, for any other Type.
bool make_border_node(const Term& type, const Term& parent, const Term& node);

// A rectangle [X1, Y1, X2, Y2], as an internal_extent or bounding_box.
using Box = std::array<double, 4>;
struct Point {
    double x, y;
};

// The along of a point seen from the middle of a box: 1000 x the angle
// over 6.28319, to the nearest integer, floor-modulo 1000.
int64_t along_of_point(const Box& box, Point point);

// Where the ray from the middle of the box in the direction `along` meets
// the box's edge.
Point point_of_along(const Box& box, int64_t along);

// A box from the list term [X1, Y1, X2, Y2] of numbers; empty otherwise.
std::optional<Box> box_of(const Term& list);

// A point from the list term [X, Y] of numbers; empty otherwise.
std::optional<Point> point_of(const Term& list);

}  // namespace eng
