// Small steps the translations of the loop, population and existence
// instructions share: one statement at an indent, members of an instance
// as references and values, identifiers made from a submodel's name, and
// expressions as single values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "codegen/instruction_walk.h"
#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// One statement of the kind (an atom, or end(Word)) with its data.
void statement(const WalkContext& context, std::string_view kind, const Term& data, int64_t indent);
void block_end(const WalkContext& context, std::string_view word, const Term& label, int64_t indent);

// Left = Right as statement data.
Term equation(const Term& left, const Term& right);

// assignment Left = Right.
void assign_statement(const WalkContext& context, const Term& left, const Term& right, int64_t indent);

// The member Field of the instance at Pointer, as a reference and as a
// value.
Term member_ref(Language language, const Term& pointer, const Term& field);
Term member_value(Language language, const Term& pointer, const Term& field);

// The atom of Name's text followed by the suffix: cell, "meta" gives
// cellmeta.
Term suffixed(const Term& name, std::string_view suffix);

// The value of an expression as one value of the target (evaluated, then
// make_expr).  Empty when it cannot be evaluated.
std::optional<Term> single_value(const WalkContext& context, const Term& expression);

// The atom of the call text of [Name | Args].
std::optional<Term> call_text(Language language, std::initializer_list<Term> words);
std::optional<Term> call_text(Language language, const Term& words);

// The not-null test of a pointer's value.
Term not_null(Language language, const Term& value);

// Several answers collected sorted without duplicates and joined by the
// operator; empty when there are none.
std::optional<Term> joined_sorted(std::vector<Term> conditions, std::string_view op);

}  // namespace eng
