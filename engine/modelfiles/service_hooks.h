// What model text reading and writing ask of later subsystems: the
// progress box that their caller opened and the current selection.  The providers (the equation dialog and the
// editing session, or their stand-ins) fill these hooks at start-up.
#pragma once

#include "terms/hooks.h"
#include "terms/trail.h"

namespace eng::hooks {

// reassure_user/2 (Key, Arguments): shows the progress message Key with
// its arguments in the progress box.
extern Hook<void(const Term& key, const Term& arguments)> reassure_user;

// get_highlit_obj/2 (Level, Element): each element highlighted at Level
// (level 0 is the selection); with Element bound a test.
extern Hook<bool(const Term& level, const Term& element, Cont k)> get_highlit_obj;

// add_zeros/6 (Constant, Component, Phase, Values, Sizes, Units): reads an
// old table's current values as a list constant; the expression compiler
// fills it.
extern Hook<bool(const Term& constant, const Term& component, const Term& phase, const Term& values,
                 const Term& sizes, const Term& units)>
    add_zeros;

// The geometry and interaction services the upgrade of older files uses;
// the drawing and the diagram interaction fill them.

// middle/2 (Box, Point): the middle of [X1, Y1, X2, Y2], by real division.
extern Hook<bool(const Term& box, const Term& point)> middle;

// closest_centre/5 (Point, Route, Distance, Foot, Along): the foot of the
// perpendicular from Point nearest to it on a segment of Route, and where
// it lies along the route in thousandths; fails when no segment has one.
extern Hook<bool(const Term& point, const Term& route, const Term& distance, const Term& foot, const Term& along)>
    closest_centre;

// relativize_centre/4 (A, B, P, R): P relative to the middle of A and B.
extern Hook<bool(const Term& a, const Term& b, const Term& p, const Term& r)> relativize_centre;

// get_posn_around/3 (Point, Box, Along): the direction of Point seen from
// the middle of Box, in thousandths of a turn (0 to 999).
extern Hook<bool(const Term& point, const Term& box, const Term& along)> get_posn_around;

// spread_dims/1 (Component): recomputes the component's dimensions from its
// inputs and passes them on; the caller ignores whether it succeeds.
extern Hook<bool(const Term& component)> spread_dims;

}  // namespace eng::hooks
