// The checks a model level must pass before any program text is written:
// components left unspecified, link sections that cross the level's border
// the wrong way, a submodel whose multiplication lacks the component it
// needs, channels in the wrong kind of submodel, parameters where none can
// be set, lookups through links that forbid them, and units still `any`.
// Each problem is an answer term, never an exception.
#pragma once

#include <vector>

#include "terms/trail.h"

namespace eng {

// check_level_for_reds/3 (Top, Level, Problem): every problem of Level,
// Top being the model the build is for, one per answer, alternative by
// alternative:
//   unspecified(Path, Caption)        a visible, captioned, non-ghost
//                                     component that is not complete (the
//                                     selection is cleared and the front
//                                     end hears `set log entered_exception`
//                                     once per such component)
//   link_inconsistency(Prev-Next)     a link equivalence that neither
//                                     enters nor leaves the level
//   no_defining_param(Level)          records without a file parameter
//   no_seed_param(Level)              a population without a seed
//   misplaced_channel(Comp, Level)    a pop_only component outside a
//                                     population
//   param_in_vm_model(Comp, Level)    a parameter at any depth of a level
//                                     of variable size or derived count
//   param_with_undefined_ET_units(Comp, E, Level)
//                                     a parameter at any depth with units
//                                     a(E) or n(E), E not visible where
//                                     the parameter lies
//   lookup_not_allowed(Level, Link)   a condition's lookup while the
//                                     level's first dimension comes
//                                     through a link without can_lookup
//   missing_boundary_cond(Path, Captions)
//                                     components with units `any`
// Path is '(none)' for Top, else Level's path seen from Top; the names of
// the level and of components are their captions.  Fails when the level
// has no problem.
bool check_level_for_reds(const Term& top, const Term& level, const Term& problem, Cont k);

// The answers above for one level as a sorted set, as the build shows them.
std::vector<Term> level_problems(const Term& top, const Term& level);

// defines_membership/2 (Model, Component): each component of parameter
// kind 2 of Model and, through nested submodels, of every level below it:
// a component, then what lies inside it.
bool defines_membership(const Term& model, const Term& component, Cont k);

}  // namespace eng
