// How an association submodel reaches the instances of its bases: for each
// relation link, the context path from the lowest level enclosing both ends
// down to the base (the base side) and down to the association (the
// association side), the instance pointers along the base side, and the
// enumerations the association must wait for.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// get_swaps_and_waits/5 (Enclosing, Refs, Direction, Swaps, Waits): one
// path_substitution(BaseSide, AssociationSide, Link) for each base/3
// reference in order, and the waits of all of them.  Direction is in (the
// head of Enclosing is the association) or out (it is a base).  Raises
// bad_role(Caption) when Refs is unset; fails where no common level, base
// side or matching reference exists.
bool get_swaps_and_waits(const Term& enclosing, const Term& refs, const Term& direction, const Term& swaps,
                         const Term& waits);

struct Branch {
    std::vector<Term> up;    // the enclosing levels below the common one
    std::vector<Term> down;  // the levels from the common one's child down to the target, innermost first
};
// make_branch/4: the lowest container of Target that strictly encloses the
// head of Enclosing splits the chains; empty when none does.
std::optional<Branch> make_branch(const std::vector<Term>& enclosing, const Term& target);

// nodes_to_levels/3: the instances of a chain of nodes (innermost first)
// found among Children and their children, innermost first.
std::optional<std::vector<Term>> nodes_to_levels(const std::vector<Term>& nodes, const Term& children);

// levels_to_path/4 (Levels, Path, TopPointer, Pointer): the context path of
// a chain of levels with fresh sections, innermost first.
bool levels_to_path(const std::vector<Term>& levels, const Term& path, const Term& top_pointer, const Term& pointer);

// get_base_side/3: the swap's base side when its association side and Path
// agree entry by entry over the shorter length; the agreement is kept.
bool get_base_side(const Term& path, const Term& swap, const Term& base_side);

// convert_base_specs/2: enumerate(S) becomes startable(S), time becomes
// on_reset; nothing else converts.
bool convert_base_specs(const Term& wait, const Term& prerequisite);

}  // namespace eng
