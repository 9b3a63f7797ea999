// Implicit function nodes: in the drawing style `sd` a component that
// carries an equation keeps it on a hidden node of class `function`, tied
// to its host by an influence (a component) or placed on it (a flow or
// squirt).  Here they are made with their default units, the units a
// transfer's ends imply are worked out and checked, a new submodel inherits
// its container's relation-link numbering, and a leaf node is removed from
// the store.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// add_implicit_function/2 (Component, Fn), the first case that applies:
//   - style `sd` and Component of sort has_function: a function node in
//     Component's container with an influence into Component, or, for a
//     line, on the line with `along` 550; its level-0 `units` the default
//     units built into an array type, when default_units/3 gives units;
//   - Component a submodel whose container has `references`: Component's
//     `references` converted from them (fails when they cannot be);
//   - otherwise nothing.
// Fn is bound to the function node made.  All or nothing.
bool add_implicit_function(const Term& component, const Term& fn);

// default_units/3 (Element, Units, Dims): Element a component or its
// function node.  A transfer: the context units, left unbound when the
// ends give none; a level 1, a condition cond_spec, an alarm boolean, with
// Dims [] for a channel.  Fails for other hosts and free function nodes.
bool default_units(const Term& element, const Term& units, const Term& dims);

// units_from_context/4 (Element, Units, Dims, Error): for a transfer whose
// ends carry units that agree, Units is their standard base divided by the
// tick (day for a flow, 1 for a squirt) and Dims their sizes; Error is []
// or the error of disagreeing ends.  With Error given as [], disagreeing
// ends give no units and no error.  Fails when Element has no host, or
// when Error is given as something else that is not the ends' error.
bool units_from_context(const Term& element, const Term& units, const Term& dims, const Term& error);

// units_match_context/4 (Element, Units, Dims, Result): Result [] when the
// given units and sizes agree with the context (or there is none), else
// the ends' error or the unit check's error at strictness 2.  Fails only
// for a free function node.
bool units_match_context(const Term& element, const Term& units, const Term& dims, const Term& result);

// convert_refs/3 (References, Start, Converted): each local/1 and
// ancestor/1 entry becomes ancestor(I), I its position counted from Start;
// obsolete stays.  Empty for any other entry or a list that is not proper.
std::optional<Term> convert_refs(const Term& references, int64_t start);

// oblitterfry/1 (Node): removes a node that has a container and no parts:
// its class and properties, every arc at it, its geometry, its place and
// its record, each removal logged.  Fails, removing nothing, otherwise.
bool oblitterfry(const Term& node);

}  // namespace eng
