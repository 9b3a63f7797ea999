// Shapes shared by the words of the model vocabulary: a property written
// Key of Value, a change written Key from Old to New or in a short form
// (Key of New, Key to New), and small helpers over query_model.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>

#include "terms/trail.h"

namespace eng::vocabulary {

// The atoms the words are built from, interned once.
namespace names {
extern const Atom root, of, from, to, minus;
extern const Atom is_node, subsystem, node_class, node_refinement, node_attribute, graphical_info, is_arc,
    connection, arc_type, arc_info, continues;
}  // namespace names

struct Property {
    Term key, value;
};

// The parts of a property argument: Key of Value; an unbound argument is
// bound to Key of Value with fresh variables.  Empty for any other term.
std::optional<Property> property_of(const Term& arg);

// The parts of a removing word's argument: Key of Value, or a bare atom
// Key, which stands for Key of _.
std::optional<Property> property_or_key(const Term& arg);

struct Change {
    Term key, old_value, new_value;
};

// The parts of a change: Key from Old to New, or the short form
// short_name(Key, New), whose Old is a fresh variable.  Empty for any
// other term (an unbound one too).
std::optional<Change> change_of(const Term& arg, Atom short_name);

// The term Name(Args...).
Term fact(Atom name, std::initializer_list<Term> args);

// The atom an argument holds, bindings followed.
std::optional<Atom> atom_of(const Term& t);

// Whether query_model(fact) has an answer; its bindings are undone.
bool holds(const Term& fact);

// The number of answers of query_model(fact), counting no further than
// limit; the bindings are undone.
std::size_t count_answers(const Term& fact, std::size_t limit);

// The atom a query binds `slot` to on its first answer; bindings undone.
std::optional<Atom> first_atom(const Term& fact, const Term& slot);

}  // namespace eng::vocabulary
