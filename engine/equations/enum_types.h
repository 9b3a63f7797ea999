// Index types and their members read from a single name: the built-in
// types (boolean, NULL, the grid neighbourhoods rect_nbr and hex_nbr with
// their directions, unit names), fixed and run-time sizes, and the user
// enumerations held in the enum_types class refinement of a node, visible
// from that node and everything drawn below it, nearest first.
//
// A name read gives Value (the size of a type, the position of a member or
// the number itself), Type (its value type: n(T) for a type used as a
// dimension, a(T) for a member, boolean, any, const_int, int, 1 or the unit
// name) and Code (how the generated program names the index type: FLAG,
// RECT_NBR, HEX_NBR, the size itself, or -10, -11 ... for user
// enumerations; left unbound for names that have none).
//
// A node may be given as st(Node), the derivative store of a component: it
// has no enumerations of its own, and the search starts at the submodel in
// which Node is drawn.  Nothing here changes the model.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// How names arrive: typed into an equation or a dialog (quoted: the text
// between double quotes) or held in a stored property (bare).
enum class Quoting { quoted, bare };

// The quoting mode the atom quoted or bare names; empty for any other term.
std::optional<Quoting> quoting_named(const Term& mode);

// The node a reading starts from: Node for Node or st(Node).
std::optional<Atom> asking_node(const Term& node);

// enum_type_ref/6: reads one name seen from Node.  An integer, var, pop,
// records or any other number reads as itself, before any dequoting; in
// quoted mode any other name must dequote, else there is no answer.  Then,
// first that holds: false and true (0 and 1, boolean); a grid direction or
// neighbourhood, when some node of Node's top-level model has the grid
// interpretation in its multiplication_spec; boolean and NULL; a unit
// name; a user enumeration type or member.  At most one answer.
bool enum_type_ref(const Term& name, const Term& node, Quoting quoting, const Term& value, const Term& type,
                   const Term& code);
// enum_type_ref/5: the same in bare mode.
bool enum_type_ref(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code);

// resolve_enum_type/5: Name read against the user enumerations visible from
// Node: the Type-Members pairs of Node's list, then of the submodel in
// which it is drawn and so on up to its top-level model.  A pair matches
// when Name is its type (Value the number of members, Type n(T)) or else
// one of its members (Value its first position from 1, Type a(T)); Code is
// -10 minus the pair's place in all the lists joined nearest first.  Name
// may be open, with Type n(T) or a(T) given: then it asks whether T is
// visible (with a member, for a(T)).  At most one answer.
bool resolve_enum_type(const Term& name, const Term& node, const Term& value, const Term& type, const Term& code);

// dequote/2: Inner is the text between the double quotes that begin and
// end Quoted, read as a number when it is one, else as an atom.  Fails for
// a non-atom and for an atom not so enclosed (a lone double quote too).
bool dequote(const Term& quoted, const Term& inner);
std::optional<Term> dequoted(const Term& quoted);

}  // namespace eng
