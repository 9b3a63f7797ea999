// Colour keys and highlights.  The engine never names a colour: every drawn
// component carries a key that the front end maps to its colours, `normal`
// or `incomplete` by the completeness test, or the key of the component's
// highlight (0 select, 1 highlight, 2 target, 3 affect) while it carries
// one.  The editing session keeps the highlight records, one per
// component; here they are set and cleared and the windows recoloured.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// The level of the component's highlight record, if it has one.
std::optional<Term> recorded_level(const Term& component);

// highlight/2 (Component, Level): records the highlight, then recolours
// the component with the level's key in every window.  Fails for a level
// outside 0 to 3, after the record has been made.
bool highlight(const Term& component, const Term& level);

// normalize/1 (Component): recolours a highlighted component with its
// normal colour and forgets its highlight.  Fails, sending nothing, when
// it carries none.
bool normalize(const Term& component);

// update_color/1 (Component): clears the completeness marks of a component
// drawn by itself and recolours it with its normal colour.  Fails for a
// component not drawn by itself (leaving its marks), and for a highlighted
// one once its marks are cleared (its highlight colour stays).
bool update_color(const Term& component);

// change_color/2 (Component, Key): ColorSymbol to every window that shows
// a model, in the order the windows were recorded, with the component's
// drawing style; nothing while the display is suspended or for an element
// without a style.  Always succeeds.
bool change_color(const Term& component, const Term& key);

// normal_colour_for/2 (Component, Key): `normal` when the component draws
// complete, else `incomplete`.
bool normal_colour_for(const Term& component, const Term& key);

// get_flash/2 (Component, Key): the key of its highlight when it carries
// one (level 3 gives `affect`, the key highlight/2 draws it with), else
// its normal colour.
bool get_flash(const Term& component, const Term& key);

}  // namespace eng
