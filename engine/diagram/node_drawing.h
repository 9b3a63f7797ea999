// Node shapes and colours: one node drawn in one window at one depth (its
// shape, then its caption), the colours of submodels and windows, and the
// line weight of a view.
#pragma once

#include "terms/term.h"

namespace eng {

// display_in/4 (Window, Node, Depth, Translation): sends the node's shape
// and caption.  Succeeds, sending nothing, when the node is not drawn
// here; fails when drawing fails after that (commands sent stay).  A node
// whose style has no shape is reported and removed from the model.
bool display_in(const Term& window, const Term& node, const Term& depth, const Term& translation);

// get_colour/4 (Node, FillColour, FillImage, ImagePosn): the node's colour
// refinements, or clear, none and none.
bool get_colour(const Term& node, const Term& fill_colour, const Term& fill_image, const Term& image_posn);

// get_window_colour/3 (Model, Colour, Images): the background colour of the
// model's drawing area, a clear one taking the enclosing model's (white at
// the top), and its background images outermost first; a centred image is
// left out.
bool get_window_colour(const Term& model, const Term& colour, const Term& images);

// find_fatness/2 (Translation, Fatness): 100 / sqrt(Sx * Sy), a float.
bool find_fatness(const Term& translation, const Term& fatness);

}  // namespace eng
