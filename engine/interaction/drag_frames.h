// The frame a drag is read in.  While a gesture may cross submodel borders
// (multi-level mode), each drag event follows the pointer out of the
// submodel being worked in and into the innermost submodel under it, and
// records that level as the view being worked in: its translation, depth 0
// and node.  In every other mode the frame chosen at the press stays.
#pragma once

#include "terms/term.h"

namespace eng {

// update_context/4 (Window, [X, Y], ModelPoint, Context): in multi-level
// mode the outward walk from the recorded level, then the inward one,
// giving the point in the frame of the innermost submodel under the
// pointer and that submodel; fails, recording nothing, when the pointer
// lies outside the drawing area of the window's own model.  Otherwise the
// point in the recorded frame and the object being moved (`none` when
// there is none), with nothing recorded.  Fails when no translation is
// recorded.
bool update_context(const Term& window, const Term& window_point, const Term& model_point, const Term& context);

// check_exits/6 (Window, Node, Translation, WindowPoint, Outer, OuterTranslation):
// climbs out of Node while the point lies strictly outside its drawing
// area (a point on the edge is inside), each step back through the
// submodel's box; fails when the pointer leaves the window's own model or
// a node on the way has no drawing area.
bool check_exits(const Term& window, const Term& node, const Term& translation, const Term& window_point,
                 const Term& outer, const Term& outer_translation);

// check_entries/5 (Node, Translation, WindowPoint, ModelPoint, Context):
// enters, while multi-level mode holds, the first submodel of the current
// window's drawing at depth 0 whose outline holds the point (none inside a
// submodel that hides its contents), then records the translation, depth 0
// and the node reached as the view being worked in, and gives the point in
// its frame and the node.
bool check_entries(const Term& node, const Term& translation, const Term& window_point, const Term& model_point,
                   const Term& context);

}  // namespace eng
