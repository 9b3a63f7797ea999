// Array types: a base (a unit expression or a value type) wrapped in
// layers, each array(Inner, Size), an array of Size elements of type Inner,
// or list(Inner), a list of variable length.  A size is an integer count or
// the name of an index type; the atom var stands for a list layer and no
// array layer is ever built with it.  A size list names the sizes of all
// layers, outermost first.  The engine, the files and the compilers share
// this one form.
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
// An array(Inner, var) layer gives the size var, like a list layer.
ArrayLayers analyze_array(const Term& type);

// build_array/3: Base wrapped by the sizes, the last size innermost: var
// makes a list layer, any other size an array layer.
Term build_array(const Term& base, const std::vector<Term>& sizes);

// build_array/3 over a size list term.  An unbound list, or an unbound
// tail, counts as []; an unbound size counts as var and is bound to it.
// Empty when Sizes is not a list.
std::optional<Term> build_array(const Term& base, const Term& sizes);

// get_solo_list_depth/2: the type skeleton a parameter name in bracket
// syntax demands.  A plain name (an atom, neither '' nor beginning with a
// double quote) gives an unbound type; [Name] gives array(T, _) and {Name}
// list(T), T being Name's skeleton.  Every size and the base are fresh
// variables, so matching the skeleton against a type compares only the
// number and kinds of layers.  Empty for a malformed name: '', a quoted
// text, a number, a variable, a list of other than one element, any other
// compound, or brackets around any of these.
std::optional<Term> get_solo_list_depth(const Term& name);

}  // namespace eng
