// Link chains: a link between components in different submodels is a
// chain of arcs, one section per submodel level, tied by continuations:
// Next follows Prev (continues(Prev, Next)) when Next carries Prev on
// across a submodel border.  An arc has at most one predecessor and any
// number of successors, so a chain may fork forwards, never backwards, and
// the words here keep it free of cycles, so every walk ends.
//
// A link equivalence of submodel S is a pair Prev-Next where Next follows
// Prev and either Next starts at S and Prev's to-node is a part of S
// (outward), or Prev ends at S and Next's from-node is a part of S
// (inward).  Reading goes through query_model, every change through the
// logged assert_model and retract_model.
#pragma once

#include <vector>

#include "terms/trail.h"

namespace eng {

// Next follows Prev: with Next bound its predecessor; with Next unbound
// and Prev bound each successor of Prev, newest first.
bool follows(const Term& next, const Term& prev, Cont k);
bool follows(const Term& next, const Term& prev);  // the first answer, its bindings kept

// Next now_follows Prev: Next loses whatever predecessor it has and
// follows Prev.  Fails, changing nothing, when either is no arc identifier
// or when the continuation would close a cycle (Prev is Next or lies
// further along Next's chain).
bool now_follows(const Term& next, const Term& prev);
// Next no_longer_follows Prev: removes the continuation, binding an
// unbound side.
bool no_longer_follows(const Term& next, const Term& prev);

// add_connection(Prev-Next): Next now_follows Prev.
// remove_connection(Prev-Next): Next no_longer_follows Prev.
bool add_connection(const Term& pair);
bool remove_connection(const Term& pair);

// has_link_equivalence(S, Prev-Next): each equivalence of S: the outward
// ones by the arcs leaving S, then the inward ones by the arcs ending at S,
// each in the store's order.
bool has_link_equivalence(const Term& submodel, const Term& pair, Cont k);

// S has_link_equivalences Pairs: when S has class submodel, the sorted
// list (standard order, no repeats) of its equivalences.  Fails rather
// than give [].
bool has_link_equivalences(const Term& submodel, const Term& pairs);
// S no_longer_has_link_equivalences Pairs: Pairs is the list above; each
// continuation of it is removed, in list order.
bool no_longer_has_link_equivalences(const Term& submodel, const Term& pairs);
// S has_new_link_equivalences Pairs: for each Prev-Next in list order,
// Next now_follows Prev; S is not used.  Fails, changing nothing, when an
// element is no pair of arc identifiers or its continuation would close a
// cycle.
bool has_new_link_equivalences(const Term& submodel, const Term& pairs);
// S has_changed_link_equivalences Pairs: removes every present
// equivalence, then adds Pairs.  Fails, changing nothing, when S has none
// or Pairs could not be added.
bool has_changed_link_equivalences(const Term& submodel, const Term& pairs);

// sequence(Earlier, Later): Later follows Earlier directly or through
// further continuations.  With Later bound the earlier sections come first
// section first; with only Earlier bound the later sections come farthest
// first, successor by successor in the store's order.  With neither bound
// there is no answer.
bool sequence(const Term& earlier, const Term& later, Cont k);
bool sequence(const Term& earlier, const Term& later);
// The answers of sequence for an atom: the sections before the arc, first
// section first, and the sections after it, farthest first.
std::vector<Atom> sections_before(Atom arc);
std::vector<Atom> sections_after(Atom arc);

// equivalent_arcs(A, B): A = B, else sequence(A, B), else sequence(B, A).
// Arcs on two branches after a fork are not equivalent.
bool equivalent_arcs(const Term& a, const Term& b);

// initiates(Arc, Node): Node is the from-node of the first section of
// Arc's chain.  With Arc unbound and Node bound: each arc starting at Node
// without a predecessor, each followed by its later sections.
bool initiates(const Term& arc, const Term& node, Cont k);
bool initiates(const Term& arc, const Term& node);

// terminates(Arc, Node): Node is the to-node of a last section reached
// forwards from Arc (Arc itself, then its later sections).  With Arc
// unbound and Node bound: each arc ending at Node without a successor,
// each followed by its earlier sections.
bool terminates(const Term& arc, const Term& node, Cont k);
bool terminates(const Term& arc, const Term& node);

// connects(Arc, From, To): Arc's chain starts at From and ends at To; with
// From bound initiates then terminates, otherwise the reverse.
bool connects(const Term& arc, const Term& from, const Term& to, Cont k);
bool connects(const Term& arc, const Term& from, const Term& to);

}  // namespace eng
