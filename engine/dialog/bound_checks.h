// The bound fields of the equation dialog: the minimum and the maximum
// value of a component.  An empty field is allowed or demanded by the
// component's bound requirement; a filled field must name one plain number.
#pragma once

#include <cstdint>
#include <string_view>

#include "terms/term.h"

namespace eng {

// What one bound field gave.  Expr is the term read ('' for an empty
// field), Value the number ('' for an empty field), Type its value type
// (any for an empty field, const_int for an integer, 1 for any other
// number), Error [] or the message term to show.  After an error, Value
// and Type may be left unbound.
struct BoundField {
    Term expr, value, type, error;
};

// check_bound/9 (Text, Label, Node, Requirement, EmptyLabels, Expr, Value,
// Type, Error).  Requirement 2 demands a value in this field, 1 a value in
// at least one of the two fields (EmptyLabels holds the labels of the
// fields already found empty), anything else none.  A filled field is read
// as an equation term and resolved as a constant seen from Node, the
// equation holder.  Never raises: whatever the reader or the resolver
// raises comes back as Error.
BoundField check_bound(std::string_view text, const Term& label, const Term& node, int64_t requirement,
                       const Term& empty_labels);

}  // namespace eng
