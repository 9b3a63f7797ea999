// Top-level models: a desktop node is a submodel directly under `root`
// with its own window, fill colour, box sizes, undo ring and autosave log.
// The engine asks the front end for one (MakeDesktopNode), and the front
// end calls back tk_make_desktop_node/1, which builds it here.
#pragma once

#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// The display depths of the window of a new top-level model, in the order
// ghost_link, influence, variable, flow, compartment, submodel, caption,
// text, sections.
Term desktop_window_depths();

// The properties a new top-level model Node starts with besides its name,
// as node_refinement facts: the front end's canvas colour as fill_colour.
std::vector<Term> new_desktop_properties(const Term& node);

// make_desktop/2 (Node, Window): a new top-level model and its window,
// made through the front end: MakeDesktopNode, during which the front end
// calls back tk_make_desktop_node/1.  The command stands by what that call
// back made, not by the front end's answer alone (after a call back that
// failed, the front end answers with the pair an earlier one handed it):
// false when nothing was made, resource_error(memory) when the call back
// ran out of memory; a model made whose answer then goes astray (memory
// running out, or an answer that names another model) is withdrawn.
bool make_desktop(const Term& node, const Term& window);

// tk_make_desktop_node/1's part: make_desktop_node/2, then hand_back()
// gives the front end the pair.  Whole or not at all: should the hand-back
// raise, the model is withdrawn.  What was made is noted for the
// MakeDesktopNode that waits for it.
bool make_desktop_for_front_end(const Term& node, const Term& window, FunctionRef<void()> hand_back);

// make_desktop_node/2 (Node, Window): the node (class submodel, captioned
// by the desktop abbreviation), its drawing area and bounding box
// [0, 0, 800, 480], the front end's canvas colour as its fill_colour, its
// default box sizes; then, for a given (hidden) Window, the window shows it
// and drawing is suspended, else a new window is opened, given the desktop
// display depths and drawn; last its undo ring and autosave log.  All or
// nothing: an attempt that fails or raises takes back its model facts and
// withdraws what the session made for it (withdraw_desktop/3), the window
// current before it current again.
bool make_desktop_node(const Term& node, const Term& window);

}  // namespace eng
