// Initial values of declared variables: a brace initialiser in C++, set or
// array set commands in Tcl.  A value that is a list stands for an array,
// a list of lists for an array of several dimensions; NULL as the first
// element of a list marks an array counted from 0.
#pragma once

#include <cstdint>
#include <optional>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// swap_squares_for_curlies/3: the value as one argument of the language
// ({1, 2} in C++, {1 2} in Tcl, braces nested per list level), through the
// long-line splitter of the language; no line end after it.  False, having
// written nothing, when the value holds a list that is no proper list.
bool swap_squares_for_curlies(Language language, const Term& value, OutputStream& stream);

// assign_initial_values/4: the Tcl commands that give the variable Name its
// value: an atomic value (the empty list too) as the statement set Name
// Value at Indent; a list as array set Name {Key Value ...} at the start
// of the line.  False, having written nothing, when the list's pairs
// cannot be made.
bool assign_initial_values(const Term& name, const Term& value, int64_t indent, OutputStream& stream);

// make_tcl_array_set/3: the index/value pairs K1, V1, K2, V2 ... of a
// value under the index path Prefix (a list of integers): an atomic value
// is the one pair of Prefix's key (1 for [1], the atom '1,2' for [1, 2]);
// a list is numbered from 1, or from 0 when its first element is NULL.
// Empty for a value, or an element, that is neither atomic nor a list.
std::optional<Term> make_tcl_array_set(const Term& prefix, const Term& value);

// make_tcl_array_elts/4: the pairs of a list of elements numbered from
// First under Prefix.
std::optional<Term> make_tcl_array_elts(const Term& prefix, int64_t first, const Term& elements);

}  // namespace eng
