// The texts of a dialog's reply, as the front end splits them, made into
// the atoms and numbers the engine works with.
#pragma once

#include "terms/term.h"

namespace eng {

// strings_to_atoms/2 (Texts, Result), rules tried in order:
//  1. [] (an empty text, or an empty list of texts) gives ''.
//  2. A list whose first element is a list is a list of texts: each element
//     converted by these rules, in order.
//  3. Otherwise one text: without its outer braces when it begins with {
//     and ends with } (one pair only), the atom of what remains, or the
//     number when it reads as one ({} gives '', 12 gives 12).
// An unbound Texts, or an element, raises an instantiation error; a term
// that is no text nor list of texts raises a type error.
Term strings_to_atoms(const Term& texts);

}  // namespace eng
