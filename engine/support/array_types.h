// Array types: the layers array(Inner, Size) and list(Inner) around a base
// type.  A stand-in with the relations the command layer and the macros need
// until model editing brings the rest of the array-type vocabulary.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

struct ArrayLayers {
    Term base;                // the innermost type left when the layers are off
    std::vector<Term> sizes;  // outermost first; the atom var for a list layer
};

// analyze_array/3: takes the array and list layers off Type.  A Type that is
// unbound or of neither form is its own base with no sizes; never fails.
ArrayLayers analyze_array(const Term& type);

// get_solo_list_depth/2: the type a name nested in one-element brackets
// stands for.  A non-empty atom that does not begin with a double quote
// gives an unbound type; [X] gives array(T, _) and {X} gives list(T), T
// being X's type.  Empty for anything else.
std::optional<Term> get_solo_list_depth(const Term& term);

}  // namespace eng
