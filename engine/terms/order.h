// The standard order of terms: variables (oldest first) < numbers (by value,
// a float before an integer of equal value) < atoms (by their text, byte by
// byte) < compound terms (by arity, then name, then arguments left to right).
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// Negative, zero or positive as a comes before, equals or comes after b.
int compare(const Term& a, const Term& b);

// The identity test ==: same in the standard order.
inline bool identical(const Term& a, const Term& b) { return compare(a, b) == 0; }

struct TermLess {
    bool operator()(const Term& a, const Term& b) const { return compare(a, b) < 0; }
};

// Sorts in standard order; `unique` also drops later duplicates (sort/2),
// otherwise keeps them in their original relative order (msort/2).
void sort_terms(std::vector<Term>& terms, bool unique);

}  // namespace eng
