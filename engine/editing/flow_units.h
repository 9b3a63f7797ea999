// The units at the two ends of a flow or squirt.  The compartments that a
// transfer chain joins hold the same kind of stuff, so their implicit
// function nodes must carry units that convert into each other.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// need_same_dims/2 (Node, Line): Line is a section of a chain of sort
// transfer that starts or ends at Node.  With Node given: every section of
// every chain that starts at Node, then of every chain that ends there.
// With Line given: the chain's start node, then its end node(s).
bool need_same_dims(const Term& node, const Term& line, Cont k);

// end_with_units/2 (Line, Units): for each end of Line's chain that has an
// implicit function node, start first, the class refinement units of that
// function node.  Line is a section of sort transfer.
bool end_with_units(const Term& line, const Term& units, Cont k);

// endpoint_units/3: the units of the ends of Line's chain, sorted in the
// standard order without repeats; `first` is the first of them (empty when
// there are none) and `error` their match_all_units/2 ([] when there are
// none).
struct EndpointUnits {
    std::optional<Term> first;
    Term error;
};
EndpointUnits endpoint_units(const Term& line);

}  // namespace eng
