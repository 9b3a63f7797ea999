// Helpers over context paths and the terms built with them: undoing the
// path substitution a reference through a role carries, the submodel chain
// one multi-instance level out, the instance indices of an entry, a
// component found by caption with its submodel's path section, and the
// renaming rule of the final assignment.
#pragma once

#include "equations/subexpression_rewrite.h"  // swap_vars/4
#include "terms/term.h"

namespace eng {

// swap_back/4 (Path, PathInfo, NewPath, Flag): for PathInfo
// path_substitution(Old, New, Role) whose run Old occurs in Path (the
// innermost occurrence, by unification), NewPath is Path with New in its
// place, and unless Role is exclusive Flag is unified with new_dim.  Where
// Old does not occur, PathInfo is any other term, or the flag is bound to
// something else for a role that is not exclusive, NewPath is Path and
// nothing is bound.  It does not fail for a proper Path.
bool swap_back(const Term& path, const Term& path_info, const Term& new_path, const Term& flag);

// indices_for/3: the instance index terms of one entry and the index types
// of its dimensions: [] and [] for set/2; the Indices and IndexTypes of an
// fm_loop/4; for a vm_loop/4 [ind(Pointer, pop)] in a population, else
// ind(Pointer, 0) ... one per index type (an open type list is closed as
// []).  Fails for any other entry.
bool indices_for(const Term& entry, const Term& indices, const Term& index_types);

// trim_one_multi_instance/2: the submodel chain (get_model/2) outside the
// innermost entry of Path that has instance indices.  Raises the atom
// no_preceding_instance when no entry has any.
bool trim_one_multi_instance(const Term& path, const Term& chain);

// with_capt/4 (Component, Section, Submodel, Caption): the first part of
// Submodel, in find_all_comps/2 order, captioned Caption, and the
// submodel's path section with its submodel and pointers left open.
bool with_capt(const Term& component, const Term& section, const Term& submodel, const Term& caption);

}  // namespace eng
