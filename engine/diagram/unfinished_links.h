// What the pointer is making while it is down: the link being drawn and
// the outline of a box being dragged out.  Neither belongs to the model;
// both are drawn with tags of their own (unfinished_line,
// unfinished_component) so that one command takes each away again.
//
// A link whose ends lie in different submodels is cut into one section per
// model level it passes, each routed in its own model's frame and kept in
// the session's record of the drawing in progress as Container-Route.  An
// end chain is an end path turned round, innermost first: the component or
// free pointer point at that end, then each submodel that holds the one
// before; its last element is a component of the main section's
// container.  An empty chain is an end on a side of that container's own
// drawing area.
#pragma once

#include "terms/term.h"

namespace eng {

// draw_links/4 (Type, Container, StartChain, FinishChain): empties the
// drawing in progress, routes the main section in Container's frame, then
// the sections of each end inside its submodels (start side, then finish
// side, outermost first), records the main section last and draws them
// all in the current window.  The main section is routed before the
// window is looked up, so its preferences are asked even while the display
// is suspended.  Fails, drawing nothing, when a section cannot be routed,
// when both chains are empty or while the display is suspended; sections
// recorded before a failing side section stay recorded.
bool draw_links(const Term& type, const Term& container, const Term& start_chain, const Term& finish_chain);

// draw_up_links/6 (Type, Rest, Direction, WindowModel, Outer, Point): one
// section per level of Rest (an end path inside the submodel Outer),
// starting from Point, where the section outside meets Outer in the frame
// that holds it.  Fails when a section cannot be routed, and when anything
// follows a free point.
bool draw_up_links(const Term& type, const Term& rest, const Term& direction, const Term& window_model,
                   const Term& outer, const Term& point);

// draw_incomplete/1 (Type): draws each recorded section in the current
// window, through every model that is or holds its container and that the
// window shows, in colour `incomplete` with draw code 1.  A container
// hidden inside that model is not drawn there; records of another form
// are passed over.  Always succeeds.
bool draw_incomplete(const Term& type);

// remove_old_incomplete/0: deletes the link being drawn in every window
// that shows a model (none while the display is suspended).  Leaves the
// records.  Always succeeds.
bool remove_old_incomplete();

// draw_rubberband/1 (Kind): the outline of the box in the first record of
// the drawing in progress (in the frame of the view being worked in), in
// the current window: line weight 0 for `square`, else the view's.  Drawn
// even while the display is suspended.
bool draw_rubberband(const Term& kind);

// remove_old_rubberband/0: deletes the outline in the current window, even
// while the display is suspended.
bool remove_old_rubberband();

// Start-up: model editing and the menus delete a link in progress through
// their hook.
void provide_unfinished_links();

}  // namespace eng
