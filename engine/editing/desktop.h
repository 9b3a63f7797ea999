// Top-level models: a desktop node is a submodel directly under `root`
// with its own window, fill colour, box sizes, undo ring and autosave log.
// The engine asks the front end for one (MakeDesktopNode), and the front
// end calls back tk_make_desktop_node/1, which builds it here.
#pragma once

#include <vector>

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
// made through the front end.
bool make_desktop(const Term& node, const Term& window);

// make_desktop_node/2 (Node, Window): the node (class submodel, captioned
// by the desktop abbreviation), its drawing area and bounding box
// [0, 0, 800, 480], the front end's canvas colour as its fill_colour, its
// default box sizes; then, for a given (hidden) Window, the window shows it
// and drawing is suspended, else a new window is opened, given the desktop
// display depths and drawn; last its autosave log.  The model facts of a
// failed attempt are taken back.
bool make_desktop_node(const Term& node, const Term& window);

}  // namespace eng
