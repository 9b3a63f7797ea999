// Node and arc properties at the three attribute levels: 0 class
// refinement (node_refinement/3), 1 model refinement (node_attribute/3),
// 2 arc attribute (arc_info/3).  A property is Key of Value, at most one per
// element, level and Key.  These are the one door through which editors,
// the model-file reader, undo and the compilers set and read properties;
// every change goes through the logged model vocabulary.  Any level other
// than the integers 0, 1 and 2 matches no relation.
#pragma once

#include "terms/trail.h"

namespace eng {

// add_parameter/4 (Element, Level, Key, Value): makes Key of Value the only
// property Key of Element at Level.  An unbound Key is bound to '' and an
// unbound Value to ''.  Key '' changes nothing and succeeds; otherwise the
// first property Key is removed, and unless Value is '' Key of Value is
// added.  One edit: when the addition is refused (a node outside the model
// tree at levels 0 and 1, no arc at level 2, no such level) it fails and
// the removal is taken back, so a refusal changes nothing.
bool add_parameter(const Term& element, const Term& level, const Term& key, const Term& value);

// clear_av_pair/3 (Element, Level, Key): removes the first property Key
// (any value) of Element at Level.  Always succeeds.  Removes nothing for
// an unbound Element (it would strike an arbitrary element) and, at level
// 2, for a Key with unbound parts.
void clear_av_pair(const Term& element, const Term& level, const Term& key);

// add_av_pair/4 (Element, Level, Key, Value): adds Key of Value at Level;
// fails, adding nothing, when the level's add word refuses (Element
// already has Key there, or cannot hold properties of that level).
bool add_av_pair(const Term& element, const Term& level, const Term& key, const Term& value);

// get_av_pair/4 (Element, Level, Key, Value): each stored property of
// Element at Level that matches Key of Value, in the order of storing.
// An unbound Level is tried as 0, then 1, then 2 and bound to the level of
// each answer.  Any of Element, Key and Value may be unbound.
bool get_av_pair(const Term& element, const Term& level, const Term& key, const Term& value, Cont k);
bool get_av_pair(const Term& element, const Term& level, const Term& key, const Term& value);  // first answer

}  // namespace eng
