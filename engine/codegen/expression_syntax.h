// Expressions of the simulation program.  An expression is built as a term
// whose leaves are numbers and atoms holding target text and whose nodes are
// operators of the operator table or function calls; the term writer writes
// it (plain_text) when the statement is written.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// combine/4: the target term of the operator or function `op` of the
// equation language over its arguments, already converted.  Rows, first
// match wins; what a row builds is final:
//   use_rand(X)          use_rand over the pointer form of X
//   A/B                  (double)(A)/B in C++, double(A)/B in Tcl
//   A//B                 int(double(A)/B), truncated toward zero
//   A%B in Tcl           A-B*int(double(A)/B), the sign of C++'s %
//   round, floor, ceil   cast to int: (int)(round(X)), int(round(X))
//   choose(C, A, B)      C?A:B
//   happens(X), as_number(X), and nonnull(X) in C++: X itself
//   nonnull(X) in Tcl    X ne "NULL"
//   otherwise renamed (and to &&, or to ||, xor to !=, not to !, ^ to pow,
//   int to (int) in C++, abs to myabs in C++, rand to ryn_rand ...) or
//   kept as it is.
// Empty only for use_rand without exactly one argument, and for /, //, and
// % in Tcl, without exactly two.
std::optional<Term> combine(Language language, Atom op, std::span<const Term> args);

// make_pointer/3: the address of a variable, for a procedure that writes
// into it: &(Name) in C++; in Tcl the name itself.
Term make_pointer(Language language, const Term& name);

// make_expr/3: an expression as one value.  C++: the term itself.  Tcl: an
// atom or number as it is, any other term the command [expr ...] of it.
Term make_expr(Language language, const Term& expr);

// type_for_unit/2: the C++ type name of a value type or unit: double for
// real and for every unit the unit algebra knows, BOOLEAN for boolean and
// cond_spec, int for const_int, a(E) and n(E), T<U's type> for
// class_template(T, U), and the term itself for anything else.
Term type_for_unit(const Term& type);

// cannot_be_dollared/1: a Tcl variable name that cannot be read by putting
// $ before it: once the first bracket group "(...)" (an array index) is
// taken out, the name still holds $, <, >, [ or ].
bool cannot_be_dollared(std::string_view name);

}  // namespace eng
