// The diagram geometry of nodes and arcs: E has_graphical_attribute Key of
// Value and its changing forms.  Geometry is stored as integers: every
// number given to the adding words is rounded on the way in, an exact half
// to the even neighbour, lists element by element to any depth.  Reading
// goes through query_model, every change through the logged assert_model,
// retract_model and retractall_model.
#pragma once

#include "terms/trail.h"

namespace eng {

// E has_graphical_attribute K of V: with K bound its value; with K unbound
// each store-held key of E in the order curve, bounding_box,
// internal_extent, caption_offset, centre, along, hide_contents.
bool has_graphical_attribute(const Term& element, const Term& property, Cont k);
bool has_graphical_attribute(const Term& element, const Term& property);  // the first answer, its bindings kept

// E has_new_graphical_attribute K of V: when E has no value for K, stores V
// rounded.  A V that cannot be rounded (an atom, a compound that is no
// list, NaN or an infinity anywhere in it) stores nothing, and the word
// still succeeds.  Fails when E has a value for K already, or when the
// store refuses the rounded value (K no graphical key, a value of the
// wrong shape or beyond 32 bits).  A centre replaces an along position and
// the reverse: the two share one place, and the replaced one is logged as
// removed.
bool has_new_graphical_attribute(const Term& element, const Term& property);

// E no_longer_has_graphical_attributes: removes every store-held key of E,
// one logged removal per key; the older keys bowtie and course stay.
bool no_longer_has_graphical_attributes(const Term& element);

// E no_longer_has_graphical_attribute K of V, or K alone: removes K's value
// if it matches V, binding V.  Fails for an unbound K.
bool no_longer_has_graphical_attribute(const Term& element, const Term& property);

// E has_changed_graphical_attribute K from Old to New, or K to New: replaces
// K's value (Old is compared with the stored, rounded value) by New
// rounded.  Fails, changing nothing, when K has no value matching Old,
// when New cannot be rounded, or when the store refuses it.
bool has_changed_graphical_attribute(const Term& element, const Term& change);

}  // namespace eng
