// The box sizes of each top-level model: for every drawing kind a base
// size, a caption anchor and a caption offset, as facts
// box_size_is(TopModel, Kind, BaseSize, Anchor, Offset), keyed by model
// and kind.  Every element of a model hierarchy uses the values of its
// top-level model.
#pragma once

#include "terms/trail.h"

namespace eng {

// set_initial_box_sizes/1 (TopModel): removes the model's box sizes and
// stores the twelve defaults (base 50, offset 0).  Always succeeds.
void set_initial_box_sizes(const Term& model);

// set_box_size/5 (Model, Kind, Size, Anchor, Offset): replaces the values
// of Kind in Model, used as given (only a top-level model's values are
// ever read).  Stores whatever it gets; always succeeds.
void set_box_size(const Term& model, const Term& kind, const Term& size, const Term& anchor, const Term& offset);

// get_box_size/3 (Node, Kind, Size): the box size of Kind in the top-level
// model that contains Node: the base size times the kind's factor, a float,
// for the kinds that have one; the base size as stored for the others.
// One answer per matching kind, in the order stored.  Fails for a node in
// no top-level model and a kind without a fact; a base size that is no
// number raises the arithmetic error.
bool get_box_size(const Term& node, const Term& kind, const Term& size, Cont k);
bool get_box_size(const Term& node, const Term& kind, const Term& size);  // the first answer, its bindings kept

// get_text_offset/4 (Node, Kind, Anchor, Offset): the caption anchor and
// offset of Kind in the top-level model that contains Node, as stored.
bool get_text_offset(const Term& node, const Term& kind, const Term& anchor, const Term& offset, Cont k);
bool get_text_offset(const Term& node, const Term& kind, const Term& anchor, const Term& offset);

// The box sizes of a top-level model that goes are forgotten.
void forget_box_sizes(const Term& model);

// Start-up: model editing reaches set_initial_box_sizes/1 through its hook.
void provide_box_sizes();

}  // namespace eng
