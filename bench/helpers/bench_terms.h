// Small term makers the benchmarks share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "model/database.h"
#include "terms/term.h"

namespace eng::bench {

// A list of integers.
inline Term ints(std::initializer_list<int64_t> values) {
    std::vector<Term> items;
    items.reserve(values.size());
    for (int64_t v : values) items.push_back(Term::integer(v));
    return Term::list(items);
}

// The node identifier numbered n, as the engine makes them (node00042).
inline Term node(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "node%05d", n);
    return Term::atom_from_internal(std::string_view(text));
}

// A node of class `cls` put straight into the store under `container`,
// bypassing the vocabulary and its log.
inline void place(const Term& n, const char* cls, const Term& container) {
    my_assert(Term::compound("is_node", {n}));
    my_assert(Term::compound("subsystem", {container, n}));
    my_assert(Term::compound("node_class", {n, Term::atom(cls)}));
}

}  // namespace eng::bench
