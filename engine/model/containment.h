// Where a node stands in the containment tree: the words C is_part_of P,
// P has_part C, is_new_model_class, is_new_part_of and their kin.  The
// container of a node is `root` (a top-level model), a node (a submodel)
// or an arc (a node placed on a line).  Reading goes through query_model,
// every change through the logged assert_model and retract_model.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// C is_part_of P: with C bound its container; with only P bound each part
// of P, newest first; with neither, every placed node below `root` with
// its container, in the walk order of the store.
bool is_part_of(const Term& child, const Term& container, Cont k);
bool is_part_of(const Term& child, const Term& container);  // the first answer, its bindings kept
// P has_part C: the same query.
bool has_part(const Term& container, const Term& child, Cont k);
bool has_part(const Term& container, const Term& child);

// The container of a placed node.
std::optional<Atom> container_of(Atom node);

// X is_root: X is the atom `root`.
bool is_root(const Term& x);

// is_toplevel(N): N is a top-level model, a part of `root`; with N unbound
// each of them, as is_part_of gives them.
bool is_toplevel(const Term& node, Cont k);
bool is_toplevel(const Term& node);

// N is_new_model_class: makes a node record.  A bound N is used as it is.
// Otherwise N is node00000 while no node is placed, else the first name
// that the unique-name service offers for the prefix `node` that is not a
// placed node and names a slot.  Fails when the record cannot be made; N
// is then left unbound.  Raises identifiers_used_up(node) when the run has
// no node identifier left (fresh_identifiers.h).
bool is_new_model_class(const Term& node);

// C is_also_part_of P: places C in P, without checks.
bool is_also_part_of(const Term& child, const Term& container);
// C is_no_longer_part_of P: takes C out of P (both bound); succeeds also
// when C was not there.
bool is_no_longer_part_of(const Term& child, const Term& container);

// N is_model_class: N is `root`, or its chain of containers reaches
// `root`; a node on a line goes on with the line's to-node.  A chain that
// comes back to a node it has passed does not reach `root`.
bool is_model_class(const Term& node);

// C is_new_part_of P: C is_new_model_class, then C is_also_part_of P.
bool is_new_part_of(const Term& child, const Term& container);

// P has_parts L: the parts of P in the order has_part gives them; fails
// rather than give [].  With P unbound, the first container in the
// standard order and its parts.
bool has_parts(const Term& container, const Term& parts);
// L have_part C: the containers of C, collected the same way.
bool have_part(const Term& containers, const Term& child);

// N is_no_longer_model_class: removes the node record only.
bool is_no_longer_model_class(const Term& node);

}  // namespace eng
