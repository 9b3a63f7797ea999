// Captions: a component's name drawn as one front-end text item at the
// caption anchor of its kind (a compass point kept per caption kind for
// each top-level model), moved by the component's own caption_offset, in
// window coordinates, with the tags that let the front end edit it in
// place.  Also the text of a text box, at its centre.
#pragma once

#include "terms/term.h"

namespace eng {

// add_caption/8 (Window, Component, Kind, Box, Translation, Size, Options,
// ColourKey): sends PutText with the caption's point, its text kind (Kind,
// or `vflow` for a flow whose box is strictly wider than tall, its anchor
// then rotated), the tags (the component, `fillable`, then for anything
// but a ghost `editable`, and `currently_editable` besides in mode
// `select`), the size, the options, the colour key and the caption as one
// word.  A component without a caption_offset gets [0, 0] stored, as a
// logged change.  Fails, sending nothing, when the kind has no caption
// anchor in the component's top-level model, for a malformed box or
// translation, and for a component without a caption.
bool add_caption(const Term& window, const Term& component, const Term& kind, const Term& box,
                 const Term& translation, const Term& size, const Term& options, const Term& colour_key);

// rotate_compass/2 (Anchor, Rotated): the anchor of a vertical flow's
// caption: each outer compass point two places back round e, se, s, sw,
// w, nw, n, ne; `c` stays.  Fails for anything else.
bool rotate_compass(const Term& anchor, const Term& rotated);

}  // namespace eng
