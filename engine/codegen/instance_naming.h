// The naming of an instance tree before its program file is written: every
// submodel gets its member name and class name, every base entry its chain
// of pointer names, every component member its identifier, each taken
// against the used-names list and appended to it.  The walk is depth
// first: a submodel's name, its base pointers, its own level; a level's
// components after all its submodels.  Graph tables are gathered on the
// way, as the argument lists of their set-up calls.  Nothing is written.
//
// A relation here that fails, or raises, leaves the tree and the list as
// they were.
#pragma once

#include <unordered_map>
#include <optional>

#include "codegen/target_language.h"
#include "terms/atom.h"
#include "terms/term.h"

namespace eng {

// declare_structure/4: names everything in the level model(Instances,
// Children) and below; gives the graph set-up argument lists of the whole
// level, those of the child levels first.  Empty (fails) when a submodel,
// base entry or component cannot be named.
std::optional<Term> declare_structure(Language language, const Term& level, const Term& used);

// declare_submodel_structures/4: names each submodel instance
// instance(submodel, Node, xrefs(Level, Bases, _), Name, Type-_) of the
// list: Name from Node's caption, with the extras type and made (and meta
// for a submodel whose instances come and go, and count for a population)
// reserved beside it; Type is Name followed by type.  Then its base
// pointers and its level.  Gives their graph set-up arguments in order.
std::optional<Term> declare_submodel_structures(Language language, const Term& children, const Term& used);

// make_assoc_loop_names/4: binds the pointer names of every base entry
// base(Start, Link, Pointers) of the submodel Node: the chain from Start
// upward, captioned by Link.  An unbound Pointers takes the chain's names;
// a chain of no pointers fails.
bool make_assoc_loop_names(Language language, const Term& node, const Term& used, const Term& base_entries);

// invent_ptr_names/6: Pointers is [] when Current contains Node; else one
// name made from BaseCaption, Current's caption and ptr, followed by the
// names of the chain from Current's container.  Fails when the chain
// leaves the containment tree or its length is not Pointers'.
bool invent_ptr_names(Language language, const Term& base_caption, const Term& current, const Term& node,
                      const Term& used, const Term& pointers);

// The member names given so far to the submodels of a level, by node: the
// made counter n_made(N) of a submodel is its name followed by made.
using SubmodelNames = std::unordered_map<Atom, Term>;

// name_components/4: binds the identifier of each component instance
// instance(Kind, Node, Expr, elt(Path, Name, _), _) of the list, in order:
// from the caption of the node, of N followed by _extras for st(N),
// hist(N) and pipe(N); for n_made(N) the name of N in Submodels followed
// by made, which is in the list already.  Gives, in order, the set-up
// arguments [K, I1, I2, I3, D1, D2, D3, I4, M | Current] of every node
// whose table_data is a graph (file = '/graph/', three data, four
// indices), K the name number of its identifier.  Fails for a target that
// is no elt/3 or an n_made(N) whose N is not in Submodels.
std::optional<Term> name_components(Language language, const Term& instances, const Term& used,
                                    const SubmodelNames& submodels = {});

}  // namespace eng
