// Identifiers for generated programs: any text made an identifier of the
// target language and kept distinct from the names already taken in one job.
// The names taken are an open list (a list whose tail is unbound) that grows
// at its tail; undoing the trail to a mark rolls it back.
#pragma once

#include <cstdint>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// count_to/4: From, From + Step, From + 2 Step, ..., each value given while
// the value before it is below To, so From is always given and the last
// value is the first one not below To.  k is called per value and stops the
// count when satisfied; the count also stops where a value would overflow.
bool count_to(int64_t from, int64_t to, int64_t step, FunctionRef<bool(int64_t n)> k);

// generate_name/5: Name is the first free identifier made from Text for Lang
// (c, tcl or prolog; any other Lang fails) by alphanumeric_only, and it and
// its extended forms (Name followed by each atom of Extensions) are appended
// to Used.  See ensure_unused for the rest.
bool generate_name(const Term& lang, const Term& text, const Term& name, const Term& used,
                   const Term& extensions = Term(atoms::nil));

// ensure_unused/4: Name is Base followed by the first suffix ('' then _0,
// _1, ... _100000) for which Name and its extended forms are all absent
// from the closed front of Used; they are then appended at Used's open end.
// A ground Name raises the already-bound error; a Used holding an unbound
// variable raises the used-list error.  Fails when Used has no open tail or
// every suffix is taken.
bool ensure_unused(const Term& base, const Term& name, const Term& used, const Term& extensions);

// something_used_in/2: some element of Names is in the closed front of Used
// (binds nothing).  Raises the used-list error when that front holds an
// unbound variable.
bool something_used_in(const Term& names, const Term& used);

// nuke_unless_grounded/2: succeeds when Used is ground; otherwise raises
// ['Cannot generate unique name from', First, 'with variable in used list!'],
// First the first element of Names (fails when Names is empty).
bool nuke_unless_grounded(const Term& names, const Term& used);

// nuke_if_grounded/1: succeeds when Term is not ground; otherwise raises
// ['Attempt to generate new name already instantiated to', Term].
bool nuke_if_grounded(const Term& term);

}  // namespace eng
