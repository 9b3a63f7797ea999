// Settings that hold for a whole level of the model tree: the enumerated
// types visible there, inner definitions overriding outer ones, and
// whether the equations there carry physical units, inherited from the
// nearest enclosing level that says.  Everything here only reads the model.
#pragma once

#include "terms/term.h"

namespace eng {

// enum_types_for/3 (Submodel, Types, WithGrid): the submodel's own
// enumerated types, each Name-Members entry of its enum_types as the
// definition [Name | Members], in order.  With WithGrid yes and an
// interpretation in its multiplication_spec, the grid's neighbour type
// comes first ([rect_nbr, sw, s, se, w, e, nw, n, ne] or [hex_nbr, 7h, 5h,
// 9h, 3h, 11h, 1h]); any other interpretation fails.  Fails too for an
// enum_types that is not a list of Name-Members entries.
bool enum_types_for(const Term& submodel, const Term& types, const Term& with_grid);

// get_all_enum_types/2 (Level, Types): [] for root; otherwise the level's
// own types (with its grid's neighbour type) merged over those of the
// level it is a part of.  Fails for an unbound Level, for a level cut off
// from root and where enum_types_for/3 fails on the way up.
bool get_all_enum_types(const Term& level, const Term& types);

// merge_defns/3 (Inner, Outer, Merged): Inner's definitions in order,
// then Outer's without, for each inner definition, the first outer one of
// the same name.
bool merge_defns(const Term& inner, const Term& outer, const Term& merged);

// use_units_in/2 (Level, Setting): the eqn_units of Level, else of the
// nearest container above it that has one ('Yes' or 'No'); root gives
// 'No'.  A bound Setting is compared with that value.  Fails for an
// unbound Level and for a node cut off from root.
bool use_units_in(const Term& level, const Term& setting);

// The same as a test: use_units_in(Level, 'Yes').
bool units_in_use(const Term& level);

}  // namespace eng
