// The constructors of the model: a component (node) inside a parent, a link
// (arc) between two elements of one container, and the caption rule that
// names both.  Everything they store goes through the logged model
// vocabulary; a constructor that fails or raises leaves no trace in the
// model (unique-name counters and commands already sent stay).  Geometry is
// the caller's business.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// get_abbrev/2 (Class, Abbreviation): the front end's text for the message
// key Class_abbrev, as an atom.  Empty when the text cannot be fetched or
// is empty; an error answer of the front end passes on.
std::optional<Term> get_abbrev(const Term& cls);

// unique_name_for_new/3 (Parent, Class, Caption): the abbreviation of Class
// (the class name itself when it has none) followed by the next number of
// that prefix's counter, 100 further on while the caption is taken: for a
// link type by a `name` attribute of an arc drawn inside Parent, for a
// component class by the `name` of a direct part of Parent.  Words outside
// the class catalogue (desktop, border) take their first candidate.  Empty
// when every candidate is taken.
std::optional<Term> unique_name_for_new(const Term& parent, const Term& cls);

// make_node/3 (Parent, Class, Node): the caption first, then the node
// (a bound Node as it is, else a fresh identifier) placed in Parent, its
// class and its level-0 `name`.  Nothing else.
bool make_node(const Term& parent, const Term& cls, const Term& node);

// new_line/5 (Type, Attributes, From, To, Arc): a link of a link type from
// From to To, both in one container, captioned by the caption rule, with
// the level-2 attributes [[name, Caption] | Attributes] and, where the
// drawing style asks for it, its implicit function node.  Refused, storing
// nothing, for a Type that is no link type, an attribute list that is not
// a proper list of [Key, Value] pairs with distinct atomic keys other than
// `name`, and ends the store will not connect.
bool new_line(const Term& type, const Term& attributes, const Term& from, const Term& to, const Term& arc);

// add_line_attributes/2 (Arc, Attributes): each [Key, Value] as a level-2
// attribute, in order; all or nothing.
bool add_line_attributes(const Term& arc, const Term& attributes);

// change_class/3 (Node, Old, New): replaces the node's class Old (its
// present class when Old is unbound, which is then bound) by New; fails,
// changing nothing, when the node does not have class Old.
bool change_class(const Term& node, const Term& old_class, const Term& new_class);

}  // namespace eng
