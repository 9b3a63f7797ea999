// Routing a link section across submodel borders.  A link being drawn, or
// a chain being rerouted, may join components at different depths of the
// submodels a window shows; it is cut into one section per model level,
// and each section is routed here in the frame of the model that holds it.
//
// An end path names one end of a section as seen from the section's
// container, outermost first: a component of the container (a node, or a
// link's bow tie) or a free point [X, Y] in the container's frame; after a
// submodel, the end inside it in the submodel's own frame, and so on down.
// A free point ends the path: it is the pointer of a link whose finish is
// not chosen yet.  A direction is `in` when the path is the section's
// finish, `out` when it is its start.  Routes are lists of [X, Y] points,
// finish end first; halves are real divisions.  Each relation gives one
// answer and changes nothing.
#pragma once

#include "terms/term.h"

namespace eng {

// A free point of an end path: a list of two coordinates.
bool is_free_point(const Term& element);

// get_termination_zone/6 (EndPath, Direction, Container, Box, Kind, Point):
// what a section meets at one end, in Container's frame.  A free point is
// the zone [X, Y, X, Y] of kind `point` at that point, Container left as
// it is.  Otherwise the first element's host gives the box and style of
// its drawing form, a squirt the kind `variable`; Container is the model
// the element is a component of (when given, the element must be one of
// its components).  The point is the box's middle, except for a submodel
// with more path after it: the inner zone's point carried out through the
// step into the submodel and clamped into its box.  Direction has no
// effect.  Fails when any step fails.
bool get_termination_zone(const Term& end_path, const Term& direction, const Term& container, const Term& box,
                          const Term& kind, const Term& point);

// constrain_inside/3 (Point, Box, Clamped): the point moved into the box
// along each axis.
bool constrain_inside(const Term& point, const Term& box, const Term& clamped);

// route_link/4 (Type, StartPath, FinishPath, Route): the section between
// two components of one container.  A flow or squirt leaves its start box
// straight through the side that faces the finish; otherwise (or when
// that fails) each end is where the line between the two zone points
// leaves its outline.  When exactly one path has no zone, the section runs
// between a side of the model that holds that path's first element and
// the end that has one.  Fails otherwise, and for ends in different containers.
bool route_link(const Term& type, const Term& start_path, const Term& finish_path, const Term& route);

// route_part_link/5 (Type, Direction, EndPath, Point, Route): the section
// between an end and a free point of the end's container.  A flow or
// squirt runs straight down or across to the point when the point lies
// strictly within the zone box's width or height; otherwise the end is
// where the line from the zone point to the point leaves the outline, and
// the section takes its route shape.  A point that is the zone point
// itself (a component centred on its submodel's border, met there) is
// the end too: the section has no length.
bool route_part_link(const Term& type, const Term& direction, const Term& end_path, const Term& point,
                     const Term& route);

// route_parent_child_link/5 (Type, Direction, Submodel, EndPath, Route):
// the section inside the submodel between the side of its drawing area
// (internal_extent) nearest the end's zone and that end.  Across when the
// nearer of left and right is nearer than the nearer of top and bottom,
// left only when nearer than right, top only when nearer than bottom.  A
// zone point on that side is both ends: the section has no length.  A
// flow or squirt is two points, an influence or relation three, the middle
// one on its curve; any other type fails.
bool route_parent_child_link(const Term& type, const Term& direction, const Term& submodel, const Term& end_path,
                             const Term& route);

// route_interior_part_link/5 (Type, Direction, Submodel, Point, Route): as
// route_parent_child_link/5 for a free point, running to the foot of the
// perpendicular on the nearest side; ties go left, top, right, bottom.
bool route_interior_part_link(const Term& type, const Term& direction, const Term& submodel, const Term& point,
                              const Term& route);

}  // namespace eng
