// Statements that open blocks: counted and conditional loops, switches and
// their cases, conditionals.  The caller closes each block with end(K) at
// the opener's indent, except a case, which case_end closes.  Direct rules
// of the statement writer.
#pragma once

#include <cstdint>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// for_start [Var, Limit, Step]: Var counts from 1 while it has not passed
// Limit: for ( i = 1; n>=i; ++i ) {  or  for {set i 1} {n>= $i} {incr i} {.
// A Step that is not a number raises the arithmetic error.
bool write_for_start(Language language, const Term& data, int64_t indent, OutputStream& stream);

// while_start Cond: the loop head, then the abort check abort_check(this)
// 4 blanks deeper as the first statement of the body.
bool write_while_start(Language language, const Term& data, int64_t indent, OutputStream& stream);

// switch_start Expr, case_start Label, case_end Label.
bool write_switch_start(Language language, const Term& data, int64_t indent, OutputStream& stream);
bool write_case_start(Language language, const Term& data, int64_t indent, OutputStream& stream);
bool write_case_end(Language language, const Term& data, int64_t indent, OutputStream& stream);

// if_start Cond; else_clause Comment: } else { followed by the comment.
bool write_if_start(Language language, const Term& data, int64_t indent, OutputStream& stream);
bool write_else_clause(Language language, const Term& data, int64_t indent, OutputStream& stream);

}  // namespace eng
