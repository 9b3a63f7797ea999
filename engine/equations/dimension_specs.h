// Dimension specs: how each array dimension of a model is written, in the
// array layers of a component's units and in a submodel's count.  A spec is
// none (no dimension), an integer size, a run-time size (var, pop,
// records), a float, a name (an index type or one of its members, read by
// enum_type_ref), size(Caption) or size(Caption, N) (all, or the N-th, of
// the dimensions of the submodel of that caption), or value(Caption) (one
// dimension sized by the run-time value of that component).
//
// A spec resolves into three lists: Sizes (per dimension its size: the
// value the name table gives, or value(Source) with the source's node),
// Dims (the spec as given, quotes included, with a size(...) spec replaced
// by the referenced submodel's own specs) and Types (the index type of each
// dimension).  none gives Sizes [], Dims [] and Types [any], so the lists
// of a spec list that holds none differ in length.
//
// Errors are raised as terms: absent_enum_type(Spec, ComponentCaption),
// absent_submodel(Caption), submodel_name_recurs(Caption),
// self_reference(Caption), no_such_dimension(Caption, N),
// absent_source(Caption), source_name_recurs(Caption),
// bad_source_units(Caption, Units), and submodel_size_variable(Caption)
// from a referenced submodel's count.  Nothing here changes the model.
#pragma once

#include "equations/enum_types.h"
#include "terms/trail.h"

namespace eng {

// get_actual_size/6: one spec seen from Component (a component, a
// submodel, or st(Node)).  The first case that applies decides: none; a
// name enum_type_ref reads; size(...) within Component's top-level model;
// value(...) at the nearest level, from Component outward, that has a
// component of that caption with a function; else absent_enum_type (in
// quoted mode only for a quoted atom: anything else fails quietly).  Also
// fails for a value(...) source without an implicit function or units.  A
// size(...) chain that comes back to a submodel whose count is being read
// raises self_reference with the caption of the spec that closes it.
bool get_actual_size(const Term& component, const Term& spec, Quoting quoting, const Term& sizes, const Term& dims,
                     const Term& types);

// get_actual_sizes/6: get_actual_size for each spec of the list in order,
// each committed to its first answer, the lists joined in spec order.  []
// gives [], [], [].  Fails when a spec fails; an error stops the walk.
bool get_actual_sizes(const Term& component, const Term& specs, Quoting quoting, const Term& sizes,
                      const Term& dims, const Term& types);

// name_matches/3: Submodel is a node of class submodel within TopModel
// (TopModel itself included) whose caption is Caption.  With Submodel open
// and TopModel given, each such submodel, depth first; with Submodel given,
// each model that contains it, nearest first.
bool name_matches(const Term& submodel, const Term& top_model, const Term& caption, Cont k);
bool name_matches(const Term& submodel, const Term& top_model, const Term& caption);

}  // namespace eng
