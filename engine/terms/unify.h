// Unification, one-way matching, copying and groundness.
#pragma once

#include "terms/term.h"

namespace eng {

// Makes a and b equal by binding variables (no occurs check).  On failure
// every binding it made is undone again.  When two unbound variables meet,
// the younger is bound to the older.
bool unify(const Term& a, const Term& b);

// One-way match: binds only variables of `pattern` so that it becomes
// identical to `subject`; variables of `subject` are treated as constants.
// On failure no binding remains.
bool match(const Term& pattern, const Term& subject);

// A copy of t with fresh variables; variables that occur several times in t
// are the same fresh variable in the copy.  Bindings are followed, so the
// copy no longer depends on t's variables.
Term copy_term(const Term& t);

// True when t holds no unbound variable.
bool is_ground(const Term& t);

// Appends each unbound variable of t, once, in depth-first left-to-right order.
void term_variables(const Term& t, std::vector<Term>& out);

}  // namespace eng
