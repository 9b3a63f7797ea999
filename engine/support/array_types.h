// Array types: the layers array(Inner, Size) and list(Inner) around a base
// type.  A stand-in with the one relation the command layer needs until
// model editing brings the rest of the array-type vocabulary.
#pragma once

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

}  // namespace eng
