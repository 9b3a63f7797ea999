// The algebra over context paths: when two entries are one context, how two
// paths merge into the one in which values of both can be evaluated, how a
// path is cut at its outermost loop and how a make block is put under a
// condition.  Contexts are joined by unifying their entries, so that index
// variables, pointers and phases of both become shared.  Each relation
// commits to its first answer (break_at_last_loop gives its cuts in turn);
// a relation that fails leaves no binding behind.
#pragma once

#include "terms/trail.h"

namespace eng {

// same_context/2: the entries unify, unless both are sm/4 entries whose
// kinds unify into something other than a vm_loop/4 and whose outer
// pointers are not identical: those are different instances.  Only a
// success binds.
bool same_context(const Term& entry1, const Term& entry2);

// merge_contexts/3: Entries2 preceded by the entries of Entries1 that are
// the same context as none of it (nor as the Entries1 entries already
// kept), in their order; matched entries are unified.
bool merge_contexts(const Term& entries1, const Term& entries2, const Term& merged);

// combine_paths/3: the path in which values of both paths can be
// evaluated: loops matched from the outside in, position by position, and
// entries that do not loop merged; fails when the loops do not match.
bool combine_paths(const Term& path1, const Term& path2, const Term& combined);

// longest_path/2: the longest of a list of paths, every other being a tail
// of it (by unification); [] for no paths.
bool longest_path(const Term& paths, const Term& longest);

// combine_contexts/4: the two contexts split against the reference path,
// their loops combined and followed by the longer submodel chain, the
// shorter one having to be a tail of it.
bool combine_contexts(const Term& context1, const Term& context2, const Term& reference, const Term& combined);

// break_at_last_loop/4: in turn, each cut of Path into Before, Loop and
// After, After lying outside the outermost looping entry E and Loop ending
// with E: from the longest run (one that begins with a vm_retrieve entry
// and passes no other kind of loop) down to E alone.
bool break_at_last_loop(const Term& path, const Term& before, const Term& loop, const Term& after, Cont k);

// special_combine_paths/4: the two paths interleaved loop by loop from the
// outside, each loop of Path2 unified with Path1's loop at the same depth;
// where the matching stops, the rest of Path1, the non-looping entries
// that lay outside its matched loops, Middle, then the rest of Path2.
bool special_combine_paths(const Term& path1, const Term& path2, const Term& middle, const Term& combined);

// add_condition_to_context/3: a make block make(T, P, C, I, A) put under
// [CondContext, CondPrereqs, Cond]: CondPrereqs before P, and the context
// Inner, cond_section(Cond), CondContext, where Inner followed by
// CondContext combines the two contexts.
bool add_condition_to_context(const Term& block, const Term& condition, const Term& new_block);

}  // namespace eng
