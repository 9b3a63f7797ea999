// The instance tree of a build: one instance term for every value the
// generated program stores or computes, one for every submodel level.
//
//   instance(Kind, Node, Expr, Target, Units-Dims)
//       Target elt(Path, Name, Units-Dims) for a component's value, Path
//       the context path of its level and Name left open for the program
//       writer; a submodel's identifier for a submodel;
//   model(Instances, Children)           a level: its n_made counts first,
//       then its contents' instances in identifier order; Children one
//       instance(submodel, S, xrefs(Model, BaseRefs, Relations), Id,
//       _-Specs) per child level;
//   base(From, Link, Pointers)           a relation link of a submodel,
//       Pointers left open for the program writer.
//
// The terms share open fields with the terms that later stages make, so a
// binding made anywhere shows everywhere.  An instance pattern is an
// instance term with open fields that names another node's instance;
// resolving it joins it with that instance.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// is_instance/6 (Kind, Node, Expr, Target, UnitsDims, Instance): builds or
// takes apart an instance term.
bool is_instance(const Term& kind, const Term& node, const Term& expr, const Term& target, const Term& units_dims,
                 const Term& instance);
// The instance term instance(Kind, Node, Expr, Target, Units-Dims).
Term instance_term(const Term& kind, const Term& node, const Term& expr, const Term& target, const Term& units_dims);

// instance_type/2: the Kind field of an instance term.
bool instance_type(const Term& instance, const Term& kind);

// counts_as_outside/1: a host of the component has the sort value_outside
// (creations and immigrations); a function node without a host does not.
bool counts_as_outside(const Term& component);

// contents/2 (Submodel, Component): in turn, each component of the
// submodel that has a function, is a function node or is built separately
// and does not count as outside; then each component that counts as
// outside of each population part that is not built separately.
bool contents(const Term& submodel, const Term& component, Cont k);

// make_base_refs/3 (Submodel, Links, Refs): base(From, Link, _) per link.
bool make_base_refs(const Term& submodel, const Term& links, const Term& refs);

// Pattern resolution: Into with the elements of Items added from the last
// to the first, each unified with the first element it unifies with or
// put in front (merge_lists/3), looked up by Node.  Empty when either is
// no proper list.
std::optional<Term> resolve_patterns(const Term& items, const Term& into);

// instantiate_node/4 (Node, Instances, Path, Extras): the node's instances
// by instance_of/5; Extras are they followed by its patterns.  Raises
// instantiation_failure(Caption) when the node gets none.
bool instantiate_node(const Term& node, const Term& instances, const Term& path, const Term& extras);

// instantiate_nodes/5 (Nodes, Instances, Path, Extras0, Extras).
bool instantiate_nodes(const Term& nodes, const Term& instances, const Term& path, const Term& extras0,
                       const Term& extras);

// instantiate/4 (Submodel, Model, Path, Extras): the level's model/2 term.
bool instantiate(const Term& submodel, const Term& model, const Term& path, const Term& extras);

// instantiate_trees/5 (Submodels, Instances, NMade, Path, Extras): the
// levels of sibling submodels under the enclosing path.  A failure while a
// level is prepared raises the text "Lost it for some unknown reason during
// instantiation.".
bool instantiate_trees(const Term& submodels, const Term& instances, const Term& nmade, const Term& path,
                       const Term& extras);

// instantiate_all/2 (Top, Root): model(OutsideInstances, [TopInstance]).
// Fails for a Top whose count is given by a value.
bool instantiate_all(const Term& top, const Term& root);

}  // namespace eng
