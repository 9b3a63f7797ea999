// Context paths: where a compiled value is evaluated.  A path is a list of
// entries, innermost first; [] is the top level, with `this` as its
// instance pointer.  Entries are
//   sm(Submodel, OuterPointer, Pointer, Kind)   a submodel level, Kind one of
//       vm_loop(Mode, IndexTypes, BasePath, Phase), fm_loop(Indices,
//       IndexTypes, Action, Phase), vm_retrieve(Source, Count, Indices),
//       nbrs, progen; Submodel is outside(S) for a reference up the
//       hierarchy;
//   set(Index, loop(Dim, IndexType))            an array dimension;
//   cond_section(Condition)                     a conditional section.
// Paths hold unbound fields (pointers, indices, phases) that later stages
// bind; two paths sharing a variable mean the same loop or instance.
//
// The relations here read single paths.  Each commits to its first answer
// except has_extras, which gives its answers in turn; a relation that fails
// leaves no binding behind.
#pragma once

#include <optional>
#include <vector>

#include "terms/trail.h"

namespace eng {

// loops/1: the entry opens a loop of its own: an array dimension, a
// variable-membership loop whose mode is not start_only (an unbound mode
// loops), a membership retrieval, a neighbourhood, a conditional section,
// or a list that begins with a submodel entry.  Fixed-membership and
// progenitor entries do not.
bool loops(const Term& entry);

// The entry is sm(_, _, _, Kind) with Kind of the given name and arity.
bool is_submodel_entry(const Term& entry, Atom kind, unsigned arity);
// The entry is any sm/4 entry.
bool is_submodel_entry(const Term& entry);

// pointer_from/2: `this` for [], else the Pointer field of the first
// entry, which must be an sm/4 entry.
bool pointer_from(const Term& path, const Term& pointer);

// pointer_to/2: '' for [], else the OuterPointer field of the outermost
// sm/4 entry of the section unified with Pointer.
bool pointer_to(const Term& section, const Term& pointer);

// make_inds_for/4: the loop entries of a list of dimensions, last dimension
// innermost: set(I, loop(D, T)) per dimension, or sm(_, _, _, vm_loop(_, _,
// _, _)) for the atom var (its index and type left as they are).  IndexTypes
// and Indices may be open and are extended with fresh variables; fails when
// the lists differ in length.
bool make_inds_for(const Term& dims, const Term& index_types, const Term& loops_out, const Term& indices);

// get_dims_from_loops/3: the sizes and index variables of the path's
// looping entries, outermost first; a looping entry that is no dimension
// gives var and none.
bool get_dims_from_loops(const Term& path, const Term& dims, const Term& indices);

// get_model/2: the longest tail of Path that begins with an sm/4 entry (and
// unifies with Chain), else [].
bool get_model(const Term& path, const Term& chain);

// get_model_and_loops/4: Context split into its extra loops and the
// submodel chain it shares with the reference path: the longest tail of
// Context that unifies with a tail of Path beginning with an sm/4 entry
// (chain [] when none does).  In the loops the first sm/4 entry whose
// submodel is outside(S) gets S in its place.
bool get_model_and_loops(const Term& context, const Term& path, const Term& loops_out, const Term& chain);

// has_extras/3: in turn, each sm/4 entry of Context that unifies with no
// entry of Base.
bool has_extras(const Term& context, const Term& base, const Term& entry, Cont k);

// wait_for_submodels/2: enumerate(S) for each entry, in order, that is a
// variable-membership loop of S, a dimension bounded by pra_bound(_, S), or
// a fixed-membership entry of S with an alarm action attached; S stripped
// of outside/1.
bool wait_for_submodels(const Term& entries, const Term& prereqs);

// add_extra_dependencies/4: the enumerate/1 prerequisites of the sm/4
// entries that Context has and Base lacks (distinct, in the standard
// order), followed by Prereqs0.
bool add_extra_dependencies(const Term& context, const Term& base, const Term& prereqs0, const Term& prereqs);

// The entries of a proper list; empty when the term is no proper list.
std::optional<std::vector<Term>> entries_of(const Term& list);

}  // namespace eng
