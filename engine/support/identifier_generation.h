// Identifiers for generated programs: any text made an identifier of the
// target language and kept distinct from the names already taken in one job.
// The names taken are an open list (a list whose tail is unbound) that grows
// at its tail; undoing the trail to a mark rolls it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// count_to/4: From, From + Step, From + 2 Step, ..., each value given while
// the value before it is below To, so From is always given and the last
// value is the first one not below To.  k is called per value and stops the
// count when satisfied; the count also stops where a value would overflow.
bool count_to(int64_t from, int64_t to, int64_t step, FunctionRef<bool(int64_t n)> k);

// The numbered suffixes k = 0, 1, ... up to Last for a name generator,
// each handed to `take_if_free` until it takes one: count_to(0, Last, 1),
// except that the suffixes the used list's memo (see UsedNames) knows taken
// for `kind` are skipped, and those rejected are noted.  `take_if_free`
// must reject a suffix only because it gives a name already taken (or
// refused for good).  An empty kind keeps no memo.
bool search_suffixes(const Term& used, const std::string& kind, int64_t last,
                     FunctionRef<bool(int64_t k)> take_if_free);

// The memo key of the names a generator makes from Base with Extensions,
// the generator named by `rule`; empty when Base or an extension is no
// atomic term.
std::string name_kind(std::string_view rule, const Term& base, const std::vector<Term>& extensions);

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
