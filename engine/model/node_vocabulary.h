// A node's class and its properties: class refinements (attribute level 0,
// node_refinement/3) and model refinements (level 1, node_attribute/3).
// A property is written Key of Value; a change Key from Old to New, or
// Key of New for "from whatever value Key has now".  Reading goes through
// query_model, every change through the logged assert_model and
// retract_model.  A word that fails changes nothing.
#pragma once

#include "terms/trail.h"

namespace eng {

// N has_class C: with N unbound, every node below `root` that has a class,
// in the walk order of the store.
bool has_class(const Term& node, const Term& cls, Cont k);
bool has_class(const Term& node, const Term& cls);  // the first answer, its bindings kept

// N has_class_refinement K of V, N has_model_refinement K of V: each stored
// match, in the order of storing.
bool has_class_refinement(const Term& node, const Term& property, Cont k);
bool has_class_refinement(const Term& node, const Term& property);
bool has_model_refinement(const Term& node, const Term& property, Cont k);
bool has_model_refinement(const Term& node, const Term& property);

// N has_new_class C: gives a node without a class the class C.  Fails when
// N has a class already, C or another (a change of class removes the old
// one first).
bool has_new_class(const Term& node, const Term& cls);
// N no_longer_has_class C: clears N's class if it is C; an unbound C is
// bound to the class cleared.
bool no_longer_has_class(const Term& node, const Term& cls);

// N has_new_class_refinement K of V (has_new_model_refinement): adds the
// property when N is in the tree and has no value for K, even an equal one.
bool has_new_class_refinement(const Term& node, const Term& property);
bool has_new_model_refinement(const Term& node, const Term& property);

// N no_longer_has_class_refinement K of V (no_longer_has_model_refinement):
// removes the first stored match, binding what was unbound.
bool no_longer_has_class_refinement(const Term& node, const Term& property);
bool no_longer_has_model_refinement(const Term& node, const Term& property);

// N no_longer_has_refinements: removes N's class, then every class
// refinement, then every model refinement, each removal logged.  N must be
// bound (an unbound N would strip every node): otherwise an instantiation
// error.
bool no_longer_has_refinements(const Term& node);

// N has_changed_class_refinement K from Old to New, or K of New
// (has_changed_model_refinement): replaces the first stored value of K that
// matches Old.  Fails, changing nothing, when there is none or when the new
// value would be refused (N outside the tree, or a second value for K).
bool has_changed_class_refinement(const Term& node, const Term& change);
bool has_changed_model_refinement(const Term& node, const Term& change);

}  // namespace eng
