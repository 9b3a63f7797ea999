// A compartment's net rate from its flows or squirts, and the sums of
// discrete inputs that make trigger magnitudes.
//
// An input term is input(Location, Target, Relation, UseType), possibly in
// sofar/1; an input converted between units is the product Input * Factor
// (again possibly in sofar/1) and is summed as a whole, its dimensions
// read from the input inside it.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// flows/4 (Classes, Direction, Component, Link): in turn, each arc of one
// of the classes that ends at (in) or starts at (out) the component, then
// at each of its ghosts; a link reached through several of them is given
// once for each.  Fails for a component that is no identifier.
bool flows(const Term& classes, const Term& direction, const Term& component, const Term& link, Cont k);

// change_due_to/6 (Class, Compartment, Units, Dims, Term, Patterns): Term
// In ++ -(Out), In, -(Out) or 0 from the in-links and out-links of the
// class (each side's links a sorted set), Patterns those of the in-side
// then the out-side.  A side whose term cannot be built counts as having
// no links; the border and dimension errors pass through.  Fails for a
// compartment that is no identifier.
bool change_due_to(const Term& cls, const Term& compartment, const Term& units, const Term& dims, const Term& term,
                   const Term& patterns);

// sum_over_dims/3 (Input, Kept, Sum): the input summed over its outer
// dimensions, keeping Kept: with Kept open the longest tail of fixed-size
// dimensions, with Kept given that tail, or nothing when the dimensions
// begin Kept; otherwise raises trigger_vs_event_dims_mismatch.  A boolean
// input counts as choose(Input, 1, 0).  Fails for anything but an input.
bool sum_over_dims(const Term& input, const Term& kept, const Term& sum);

// build_sum/2: S1 + (S2 + (... + Sn)), each input summed with its kept
// dimensions chosen.  Empty for [] and when one input cannot be summed.
std::optional<Term> build_sum(const Term& inputs);

}  // namespace eng
