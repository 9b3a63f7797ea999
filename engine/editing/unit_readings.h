// The readings of an influence: the ways in which a destination may refer
// to the source of an influence drawn into it, each with the array
// dimensions the source's value carries on arrival.
//
// Source and destination are each taken at their context: the node
// itself, or its parent when it counts as outside (a creation or
// immigration channel, whose value belongs to the level of the submodel
// holding it).  The components enclosing the two contexts meet at a
// common component; the source chain lists the components from the
// source's component up to it and the destination path those climbed
// from the destination's component, both innermost first and without the
// common component.  The hierarchy dimensions are the dimensions of the
// source chain's components, outermost first.
//
// The readings, in order:
//   1. none, the location kind of relation_of_source/3, the hierarchy
//      dimensions, relation outside (for a source that counts as outside)
//      or none;
//   2. -2, in_8_nbrs, var and the hierarchy dimensions, when the common
//      component is a rectangular grid;
//   3. -3, in_6_nbrs, the same for a hexagonal grid;
//   4. -1, up_hierarchy, the common component's own dimensions (when it
//      has any) and the hierarchy dimensions;
//   5. through each role arrow from a source-side component B to a
//      component D of the destination path: the arriving section's number
//      in the destination component's references, in_base, the dimensions
//      of the components below B, the arrow's first section;
//   6. through each role arrow from such a D to a component A of the
//      source chain: its first section's number there, in_assoc, A's
//      dimensions (left out when the role is exclusive) and those below A.
// The numbers of rows 5 and 6 come from find_reference/3, which appends
// a missing entry to the references lists (a logged change); it is asked
// only when such a reading is reached.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_unit_conversion/6 (Source, Destination, Dims, Relation, RoleRef,
// Location): one answer per reading in the order above; any of the last
// four may be given, and only readings that agree are answered.
bool get_unit_conversion(const Term& source, const Term& destination, const Term& dims, const Term& relation,
                         const Term& role_ref, const Term& location, Cont k);

// relation_of_source/3 (SourceChain, DestinationPath, Location): with
// Location open, in_base for the first pair (S of the chain, D of the path,
// in that nesting) joined by a relation link chain from S to D, in_assoc
// when that pair is joined from D to S, in_hierarchy when no pair is; one
// answer.  With Location given a test: in_base (in_assoc) when any pair is
// joined from S to D (from D to S); in_hierarchy always.
bool relation_of_source(const Term& source_chain, const Term& destination_path, const Term& location);

// use_destination/6 (Influence, SourceType, RoleRef, Location, Name,
// UseType): the first use(RoleRef, Location, Stored, StoredType) of the
// influence's role attribute with exactly that role reference and
// location: Name is the stored name (usr(N) gives N) with its brackets
// made to fit SourceType; UseType is the stored base units with the
// source's sizes when the source's base units suit them (check_unit at
// strictness 2), else SourceType.  Fails when nothing is stored for the
// reading.
bool use_destination(const Term& influence, const Term& source_type, const Term& role_ref, const Term& location,
                     const Term& name, const Term& use_type);

}  // namespace eng
