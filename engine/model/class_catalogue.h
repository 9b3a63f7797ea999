// The class catalogue: a fixed table that gives every component class its
// sorts, the properties code elsewhere asks about instead of testing class
// names (how a class is drawn: box, line, rectangle ...; how it behaves:
// has_function, can_be_ghost, discrete ...).  The order of the rows and the
// order within each row are the order of answers.  A class without a row,
// such as `border`, has no sort.
#pragma once

#include <optional>
#include <span>

#include "terms/trail.h"

namespace eng {

// C is_primitive: C is one of the 17 classes that are not `submodel`; with
// C unbound each of them, compartment first.
bool is_primitive(const Term& cls, Cont k);
bool is_primitive(const Term& cls);  // the first answer, its bindings kept

// C is_class_of_sort S: C's row lists S.  C bound: its sorts in row order;
// S bound: each class listing it, in table order; neither: every pair, row
// by row.
bool is_class_of_sort(const Term& cls, const Term& sort, Cont k);
bool is_class_of_sort(const Term& cls, const Term& sort);

// find_type(E, K): K is E's class, or, for an element without one, its
// type.  E bound: at most one answer.  E unbound: every classed node below
// `root` with its class, in the walk order of the store; arcs are not
// enumerated.
bool find_type(const Term& element, const Term& kind, Cont k);
bool find_type(const Term& element, const Term& kind);

// E is_of_sort S: the row of E's kind lists S.  E bound: its kind's sorts
// in row order.  E unbound: every classed node below `root`, each with the
// sorts of its class.
bool is_of_sort(const Term& element, const Term& sort, Cont k);
bool is_of_sort(const Term& element, const Term& sort);

// The same over atoms, for C++ callers with an element or class in hand.
std::span<const Atom> sorts_of_class(Atom cls);  // empty without a row
bool class_has_sort(Atom cls, Atom sort);
std::optional<Atom> kind_of(Atom element);  // its class, else its type
bool element_has_sort(Atom element, Atom sort);

}  // namespace eng
