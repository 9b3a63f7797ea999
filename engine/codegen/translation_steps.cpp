/*
 * Wraps the statement writer and the expression and reference builders so that translations can
 * pass plain words and terms. The statement helpers turn their word into a kind term and send it
 * to excrete with the language and stream of the walk context. The others build terms without
 * writing anything. Steps that can fail return an empty optional, which the caller must test
 * before it writes.
 */
#include "codegen/translation_steps.h"

#include <vector>

#include "codegen/expression_code.h"
#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/lists_and_calls.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "terms/order.h"

namespace eng {

void statement(const WalkContext& context, std::string_view kind, const Term& data, int64_t indent) {
    excrete(context.language, Term::atom_from_internal(kind), data, indent, context.stream);
}

// The kind is the compound end(Word), not a bare atom; the label travels as the statement's data.
void block_end(const WalkContext& context, std::string_view word, const Term& label, int64_t indent) {
    excrete(context.language, Term::compound("end", {Term::atom_from_internal(word)}), label, indent, context.stream);
}

Term equation(const Term& left, const Term& right) { return Term::compound("=", {left, right}); }

void assign_statement(const WalkContext& context, const Term& left, const Term& right, int64_t indent) {
    statement(context, "assignment", equation(left, right), indent);
}

Term member_ref(Language language, const Term& pointer, const Term& field) {
    return make_struct_reference(language, pointer, field);
}

// Takes the second half of the pair that the builder returns, which is the value.
Term member_value(Language language, const Term& pointer, const Term& field) {
    return make_struct_reference_and_value(language, pointer, field).second;
}

// The name goes through plain_text, so it is joined unquoted, and the result is an atom whatever
// kind of term the name was.
Term suffixed(const Term& name, std::string_view suffix) { return Term::atom_from_internal(plain_text(name) + std::string(suffix)); }

// Works in two stages: the expression is evaluated with the context's `used` passed along, then
// the outcome is folded into one value. A failed evaluation stops before make_expr.
std::optional<Term> single_value(const WalkContext& context, const Term& expression) {
    const auto value = make_evaluation_routine(context.language, expression, context.used);
    if (!value) return std::nullopt;
    return make_expr(context.language, *value);
}

std::optional<Term> call_text(Language language, const Term& words) {
    const auto text = make_procedure_call_chars(language, words);
    if (!text) return std::nullopt;
    return Term::atom_from_internal(*text);
}

std::optional<Term> call_text(Language language, std::initializer_list<Term> words) {
    return call_text(language, Term::list(std::vector<Term>(words)));
}

Term not_null(Language language, const Term& value) { return ptr_compare(language, value, Term::integer(0)); }

// The conditions are taken by value, so sorting leaves the caller's vector alone. With b, a, b the
// junction is built from a and b, which makes the text independent of the order in which answers
// were found.
std::optional<Term> joined_sorted(std::vector<Term> conditions, std::string_view op) {
    sort_terms(conditions, true);
    return build_junction(conditions, Term::atom_from_internal(op));
}

}  // namespace eng
