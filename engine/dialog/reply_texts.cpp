/*
 * Converts a reply of code lists, nested to any depth, into terms of the same shape, recursing
 * until a list starts with something other than a list.
 */
#include "dialog/reply_texts.h"

#include <string>
#include <vector>

#include "terms/error.h"
#include "text/code_lists.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

bool is_list_cell(const Term& t) { return t.is_cons() || t.is_nil(); }

Term text_to_atom(const Term& codes) {
    std::optional<std::string> text = code_list_text(codes);
    if (!text) throw_type_error("text", codes);
    // One outer pair of braces is removed, so {a b} reads as a b and {} as the empty text.
    if (text->size() >= 2 && text->front() == '{' && text->back() == '}') *text = text->substr(1, text->size() - 2);
    return name_to_term(*text);
}

}  // namespace

Term strings_to_atoms(const Term& texts) {
    const Term t = texts.deref();
    if (t.is_var()) throw_instantiation_error();
    if (t.is_nil()) return Term::atom("");
    if (!t.is_cons()) throw_type_error("list", t);
    const Term first = t.arg(0).deref();
    if (first.is_var()) throw_instantiation_error();
    // The first element alone decides between a text and a list of texts.
    if (!is_list_cell(first)) return text_to_atom(t);
    std::vector<Term> items;
    if (!list_to_vector(t, items)) throw_type_error("list", t);
    std::vector<Term> converted;
    for (const Term& item : items) converted.push_back(strings_to_atoms(item));
    return Term::list(converted);
}

}  // namespace eng
