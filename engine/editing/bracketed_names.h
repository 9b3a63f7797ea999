// Parameter names bracketed by the layers of their array types: an array
// layer makes the name the single element of a list (x becomes [x]), a list
// layer wraps it in braces (x becomes {x}), the outermost layer outermost.
// A name of type array(list(m), 5) is written [{x}].
#pragma once

#include "terms/term.h"

namespace eng {

// add_brackets/3 with Type given: Name wrapped once for each layer of Type.
Term add_brackets(const Term& name, const Term& type);

// add_brackets/3 with Type open: Bracketed with every one-element list and
// every brace around the name taken off, outermost first.
Term remove_brackets(const Term& bracketed);

}  // namespace eng
