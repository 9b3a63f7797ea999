// The rewriting of an equation against the instance tree, before the
// expression compiler sees it.  The context of the rewrite is
//
//   sub(Pairs, Fragments, Patterns)
//
// Pairs the component's input pairs input_pair(Name, Source, Target,
// Replacement); Fragments one frags(Level, Claimed) per fragment level hung
// under the component's function node, Claimed open until a fragment call
// takes the level; Patterns the instance patterns of the node being
// instantiated, an open list that the rewrite extends.
//
// Looking a pattern up in the open list unifies it with the first element
// it unifies with, or adds it at the open end.  Every change is a binding,
// so a failed attempt leaves no trace once its bindings are undone.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// process_expr/4 (sub(Pairs, Fragments, Patterns), Sub, New, Again): the
// rewrite step offered every subterm from the top down, first rule that
// applies:
//   1. an input name (not reset...), as dies_of(Name), latency(Name) or
//      Name: the first pair of that name whose source has a host gives
//      dies_of(Replacement), Replacement, Replacement, and the pattern of
//      the host's (shapes 1, 2) or source's (shape 3) instance takes the
//      pair's Target.  Without a pair a name stays itself and latency(Name)
//      becomes Name.  Again 0.
//   2. table('') and table(I1, ..., In) as elements of table_const(1);
//      channel_is(C) as channel_is(latency(C)); traffic(C) as
//      ceil(C - latency(C)), C an atom.  Again 1.
//   3. a fragment call: claims the first unclaimed fragment level, hands
//      each argument to its formal parameter and becomes the result's
//      storage, selected by place_in(K) per element loop.  Again 0.
//   4. a library macro: its body.  Again 1.
// Fails, binding nothing, when no rule applies.  Macro errors pass through.
bool process_expr(const Term& context, const Term& sub, const Term& new_term, const Term& again);

// The whole equation rewritten top down by process_expr/4 under the
// context; Pairs the var_pair(Old, New) records.  Empty when the rewrite
// fails.
struct ResolvedEquation {
    Term pairs;
    Term result;
};
std::optional<ResolvedEquation> resolve_references(const Term& equation, const Term& context);

// process_references/4 (Arg, ParamCaption, Level, sub(Pairs, SharedLoops,
// Patterns)): resolves one argument of a fragment call and makes it the
// equation of the formal parameter of that caption in the fragment level,
// through the pattern of the parameter's function node.  The parameter's
// marker binds SharedLoops.  Fails when a step fails.
bool process_references(const Term& arg, const Term& param_caption, const Term& level, const Term& context);

// list_fragments_for_use/2: frags(Level, _) per part of Node, sorted; []
// without parts, and for anything but a node identifier.
Term list_fragments_for_use(const Term& node);

// pick_elt_from/4 (Expr, Loops, Result, Key): Expr in one element/2 per
// entry of Loops, the innermost with Key(1); [] or an unbound Loops gives
// Expr.  Empty when Loops is no list.
std::optional<Term> pick_elt_from(const Term& expr, const Term& loops, const Term& key);

// regenerate_makearrays/3: Expr in one makearray(E, Dim) per
// set(_, loop(Dim, _)) of Loops, the first entry outermost.  Empty for an
// entry of another form.
std::optional<Term> regenerate_makearrays(const Term& expr, const Term& loops);

// build_table_ref/3 (Base, TableTerm, Ref): table and table('') give Base,
// table(I1, ..., In) element(...element(Base, I1)..., In); empty otherwise.
std::optional<Term> build_table_ref(const Term& base, const Term& table_term);

// Looks the pattern up in the open list: unified with the first element it
// unifies with, else added at the open end.  False when the list is closed
// and holds no such element.
bool look_up_pattern(const Term& patterns, const Term& pattern);

}  // namespace eng
