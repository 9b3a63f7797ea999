// The instance pointers that a context path passes through: what a member
// of a submodel stores of the instances around it, and what a loop over its
// members gets back.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

struct BasePointers {
    Term submodels;  // a list of submodel names
    Term pointers;   // their instance pointers, in the same order
};

// get_base_ptrs/3: for each sm(Submodel, Parent, Instance, Kind) entry of
// the path, in order, Submodel and Instance; set/2 entries are passed over.
// Empty for any other entry, or a path that is no proper list.
std::optional<BasePointers> get_base_ptrs(const Term& path);
// The same, unified with the two lists; the unifications kept only when
// both hold.
bool get_base_ptrs(const Term& path, const Term& submodels, const Term& pointers);

}  // namespace eng
