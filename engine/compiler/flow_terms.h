// One side of a compartment's rate: the links of one class that all run
// into, or all run out of, the compartment, each summed over the
// dimensions it has and the compartment lacks and converted to the
// compartment's units per time unit (a squirt to its units alone).
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// bind_and_build_term/6 (Compartment, Links, Units, Dims, Term, Patterns):
// Term joins the link terms by ++, nested to the right; Patterns holds one
// instance(_, Fn, _, T, _) per link, Fn the function node of the link's
// base and T the storage its term reads, resolved into one another.
// Raises flow_splits_at_border(Link, Compartment, Container) for a
// container between them that has dimensions, flow_crosses_dll_boundary
// with the same captions for one built separately (the dimension test
// first), and flow_comp_dims_mismatch(Link, Compartment, LinkDims,
// CompartmentDims) when the compartment's dimensions do not begin the
// link's.  Fails for [] and when a link's base has no function node.
bool bind_and_build_term(const Term& compartment, const Term& links, const Term& units, const Term& dims,
                         const Term& term, const Term& patterns);

// sum_dims/3 (List, Term, Summed): Term in one sum/1 per element of List.
// Empty when List is no proper list.
std::optional<Term> sum_dims(const Term& list, const Term& term);

}  // namespace eng
