// What the record handlers share: reading Key=Value fields and adding
// each of them to an element through a vocabulary word.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// The vocabulary's Key of Value term.
Term of(const Term& key, const Term& value);

// The parts of Key=Value; false for any other term.
bool key_value(const Term& field, Term& key, Term& value);

// Adds every Key=Value field to element with `word` (Element, Key of
// Value); fails at the first field that is no Key=Value or that the word
// refuses.
bool add_each(const Term& element, const std::vector<Term>& fields, bool (*word)(const Term&, const Term&));

}  // namespace eng
