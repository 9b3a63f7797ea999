// Links: an arc drawn from one node to another, with its type (flow,
// squirt, influence, relation), its attributes (attribute level 2,
// arc_info/3) and its two ends.  Both ends of an arc lie in one end
// container: the container of each end node, or, for a node placed on a
// line, the container of that line's from-node.  The rule is enforced when
// an arc is connected and when an end is moved.  Reading goes through
// query_model, every change through the logged assert_model and
// retract_model.  A word that fails changes nothing.
//
// The end terms are written with the prefix `from`: A is_connector from F
// to T is is_connector(A, to(from(F), T)), A has_changed_type from Old to
// New is has_changed_type(A, to(from(Old), New)).
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// parent_of/2: the end container of a node: its container, or for a node
// placed on a line the container of the line's from-node.  Empty for a node without a
// container, an arc or `root`.
std::optional<Atom> parent_of(Atom node);

// A is_connector from F to T: with A bound its ends; with A unbound and T
// bound each arc ending at T; with A unbound and F bound each arc leaving F
// (filtered by a bound T); newest first.  Fails when A, F and T are all
// unbound.
bool is_connector(const Term& arc, const Term& ends, Cont k);
bool is_connector(const Term& arc, const Term& ends);  // the first answer, its bindings kept

// A is_new_connector from F to T: makes arc A (a bound A as it is, else the
// first name the unique-name service offers for `arc` that no connected arc
// holds and that names a slot) and connects it from F to T.  Fails, making
// nothing, when the ends have different end containers or either has
// none; raises identifiers_used_up(arc), making nothing, when the run has
// no arc identifier left (fresh_identifiers.h).  The arc has no type.
bool is_new_connector(const Term& arc, const Term& ends);
// A is_also_connector from F to T: connects an arc made beforehand, under
// the same rule.
bool is_also_connector(const Term& arc, const Term& ends);

// A has_type T (A bound), has_new_type (A has no type at all),
// no_longer_has_type (clears the type if it is T, binding an unbound T),
// has_changed_type from Old to New.
bool has_type(const Term& arc, const Term& type);
bool has_new_type(const Term& arc, const Term& type);
bool no_longer_has_type(const Term& arc, const Term& type);
bool has_changed_type(const Term& arc, const Term& change);

// A has_attribute K of V: each stored match, in the order of storing.
bool has_attribute(const Term& arc, const Term& property, Cont k);
bool has_attribute(const Term& arc, const Term& property);
// A has_new_attribute K of V: when A is connected and has no value for K.
bool has_new_attribute(const Term& arc, const Term& property);
// A no_longer_has_attribute K of V, or K alone: removes the first match; K
// must be bound.
bool no_longer_has_attribute(const Term& arc, const Term& property);
// A has_changed_attribute K from Old to New, or K to New.
bool has_changed_attribute(const Term& arc, const Term& change);

// A has_changed_termination End from Old to New, or End to New: moves the
// start (from) or finish (to) end of A from Old to New, when New has the
// other end's end container.  Type, attributes, geometry and continuations
// stay.
bool has_changed_termination(const Term& arc, const Term& change);

// A is_no_longer_connector: deletes the arc, each removal logged: its type,
// its attributes in the standard order of their Key-Value pairs, its
// geometry, the continuations that carry it on, the one it carries on, its
// connection and its record.  Nodes placed on it are not touched.  Fails,
// changing nothing, when A has no type or no connection.
bool is_no_longer_connector(const Term& arc);

// N no_longer_has_connections: deletes every arc leaving N, then every arc
// ending at N; an arc that cannot be deleted is passed over.
bool no_longer_has_connections(const Term& node);

}  // namespace eng
