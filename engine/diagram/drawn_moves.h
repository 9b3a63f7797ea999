// Moving and redrawing what is already drawn: captions and tagged items
// shifted during a drag, whole components shifted for snapping, links
// rerouted or redrawn when their ends move, and components redrawn with or
// without their contents.  Each operation given an element acts in every
// window where the element is visible, an offset in model units sent as
// DX/Sx DY/Sy of that window's translation (real division).  A step that
// fails in one window ends the work there only; the operation goes on with
// the next window and succeeds.  The items that move with a drag carry the
// canvas tag /moving/ while it lasts; the engine keeps no record of them.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// One window where an element is visible: the depth and the translation
// from the window's model into the element's container.
struct WindowView {
    Term window, depth, translation;
};

// The windows find_relevant_windows/4 gives for the element, as a
// snapshot: the commands sent to them may change the window records.
std::vector<WindowView> views_of(const Term& element);

// move_text/2 (Element, [DX, DY]): MoveText <win> <element> {DX/Sx DY/Sy}
// in every window.
bool move_text(const Term& element, const Term& offset);

// tag_movable/1 (Element): mark_model/2 in every window.
bool tag_movable(const Term& element);

// mark_model/2 (Window, Element): <win> addtag /moving/ withtag for the
// element, then depth first for everything drawn inside it, each part in
// find_all_comps/2 order before the next; then fails.
bool mark_model(const Term& window, const Term& element);

// untag_all/0: <win> dtag /moving/ in every window that shows a model.
bool untag_all();

// shift_marked/2 (Element, [DX, DY]): MoveObj <win> /moving/ {DX/Sx DY/Sy}
// in every window where the element under the pointer is visible.
bool shift_marked(const Term& element, const Term& offset);
// The same in Window alone.
bool shift_marked_in(const Term& window, const Term& element, const Term& offset);

// move_display/2 (Element, [DX, DY]): shift_model/3 in every window with
// the offset in that window's units.
bool move_display(const Term& element, const Term& offset);

// shift_model/3 (Window, Element, [DXw, DYw]): MoveObj <win> <element>
// {DXw DYw} for the element and everything inside it, in mark_model/2's
// order; then fails.
bool shift_model(const Term& window, const Term& element, const Term& offset);

// move_group/2 (Elements, [DX, DY]): move_display/2 for each element in
// the list's order.  Fails for anything but a proper list.
bool move_group(const Term& elements, const Term& offset);

// update_link_route/1 (Link): an influence (sort captionless), or a
// relation section that does not reach the whole link's finish, is only
// rerouted; every other link is redrawn whole.  Fails for an element
// without a type.
bool update_link_route(const Term& link);

// reroute_display/1 (Link): the route computed once, then MoveLine <win>
// <link> {coords} in every window, from the start end.  Sends nothing when
// the link has no route.
bool reroute_display(const Term& link);

// redisplay/1 (Element): in every window, unless a submodel between the
// window's model and the element hides its contents, deletes the element's
// items and those of everything drawn inside it and draws it again with
// its contents.
bool redisplay(const Term& element);

// redisplay_border/1 (Element): <win> delete <element> and the element
// drawn again without its contents, in every window; a submodel's drawn
// contents stay.
bool redisplay_border(const Term& element);

}  // namespace eng
