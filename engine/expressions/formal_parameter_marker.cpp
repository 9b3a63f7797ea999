/*
 * Builds the marker term and recognises it by name and argument count, without looking at the
 * arguments' contents.
 */
#include "expressions/formal_parameter_marker.h"

namespace eng {

namespace {
const Atom marker("formal_parameter");
}

Term formal_parameter(const Term& extra_loops, const Term& shared_loops) {
    return Term::compound(marker, {extra_loops, shared_loops});
}

bool is_formal_parameter(const Term& value) { return value.is_compound(marker, 2); }

}  // namespace eng
