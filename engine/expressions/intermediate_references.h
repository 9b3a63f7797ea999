// References to intermediates: the value, context and waits of an
// expression that reads an intermediate, right after the intermediate is
// made or when a later expression names one that exists already; and the
// reuse scope every intermediate carries.  An intermediate is
//   instance(internal, inter(Path, Scope, OwnLoops), Key, Storage, Units - Dims)
// Path the context it is made in, Scope an open list of submodels,
// OwnLoops the loops over its kept dimensions, innermost first.
#pragma once

#include "expressions/expression_walk.h"
#include "terms/function_ref.h"

namespace eng {

// refer_inter/7 (Inter, Path, ElementLoops, Units, Context, Extra, Value):
// Units unified with the intermediate's; Value arr(Pointer, Storage,
// Indices), read through the progenitor pointer for in_progenitor(_) made
// in a named submodel; Context a fresh copy of OwnLoops followed by the
// intermediate's Path.  The index loops over Dims are that copy followed
// by loops that must end ElementLoops (an unbound ElementLoops becomes
// exactly those).  Extra waits for the storage name (last(_)), for its
// cleared and last values (in_preceding(_), in_progenitor(_)), else for
// made_at(Storage, Context).  Fails, leaving no binding, when Inter is no
// intermediate or the loops do not fit.
bool refer_inter(const Term& inter, const Term& path, const Term& element_loops, const Term& units,
                 const Term& context, const Term& extra, const Term& value);

// keep_name_in_context/2: Submodel becomes a member of the intermediate's
// open Scope; a closed Scope and any other instance term stay as they are.
bool keep_name_in_context(const Term& submodel, const Term& instance);

// prevent_inappropriate_reuse/1: closes the intermediate's Scope.
bool prevent_inappropriate_reuse(const Term& instance);

// The internal intermediates of List whose key may unify with Key, newest
// first, each handed to k until k is satisfied; found through the index,
// without reading the whole list.  Some handed out may not unify.
bool intermediates_keyed_like(const Term& list, const Term& key, FunctionRef<bool(const Term& inst)> k);

// Rule 1 of the walk: an expression without random draws, identical to the
// key of an internal intermediate whose storage name is bound, refers to
// the newest such intermediate.  Taken only when that reference succeeds.
// The keys are indexed, so a long list of a level is not scanned for each
// expression.
RuleOutcome compile_reuse(const WalkCall& call);

}  // namespace eng
