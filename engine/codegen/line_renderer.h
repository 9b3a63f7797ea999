// The line renderer: a statement as a list of lines instead of text on a
// stream, for the statement writer's fallback and for writers that place
// the lines themselves (closing lines kept for later, class heads split at
// their markers).  A line is an atom without its line end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// render/5: the lines of a statement; writes nothing.  Kinds, with their
// data: comment Text; for_start [Var, Limit, Step]; procedure_start
// call(ReturnType, Name, [Unit, Param] ...); end(K) Label for the eleven
// closing words; procedure_call Name(Args ...); function Codes; break;
// release_memory Pointer; and in C++ only assign_space
// Lhs = [Scope, TypeName, Indices, Used, Dims] and release_space
// [Pointer, Used].  Empty for a kind, or a data shape, it has no rule for;
// the data is then as it was.  Bindings made to fit the data's shape
// stand on success.  Errors of the pieces it calls pass through.
std::optional<std::vector<Term>> render(Language language, const Term& kind, const Term& data, int64_t indent);

// format_indented/4: Indent blanks, then Format filled with Args.
std::string format_indented(int64_t indent, std::string_view format, std::span<const Term> args);

// squarify_dims/2: each size in square brackets: [10, n] gives [10][n], []
// gives ''.  Empty when Sizes is no list.
std::optional<Term> squarify_dims(const Term& sizes);

// The closing words end(K) takes: for, while, switch, case, class, cond,
// procedure, declaration, namespace, catch, if.
bool is_closing_word(const Term& k);

}  // namespace eng
