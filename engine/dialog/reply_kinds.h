// The validation of each page's reply, and what they share: the reading
// of a text, the number-or-atom reading and the exchange's defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terms/term.h"

namespace eng {

using ReplyTexts = std::vector<std::string>;

// A text read as an equation term.  Message is [] when it read, else the
// reader's message for the user (an atom); the term is then the raw text
// as an atom, or the number it spells.  The empty text reads as ''.
struct FieldReading {
    Term term, message;
    bool read() const { return message.is_nil(); }
};
FieldReading read_field(std::string_view text);

// The number the whole text spells, else the atom of the text ('' for the
// empty text).
Term number_or_atom(std::string_view text);

// The text as an atom, every backslash taken out.
Term atom_without_backslashes(std::string_view text);

// The exchange's defaults: the host's default units and dimensions (each
// unbound when it has none) and the index types of the holder's
// dimensions.  Empty outside an exchange, when the fact is missing.
struct ExchangeDefaults {
    Term units, dims, index_types;
};
std::optional<ExchangeDefaults> exchange_defaults();

inline Term advice(const Term& message) { return Term::compound("user_advice_generated", {message}); }

// The pages, each given texts of its own length.
std::optional<Term> equation_reply(const Term& holder, const Term& inputs, const ReplyTexts& texts);
std::optional<Term> rule_outcome(const Term& holder, const Term& inputs, const ReplyTexts& texts);
std::optional<Term> rule_entry(const Term& holder, const Term& inputs, const ReplyTexts& texts);
std::optional<Term> input_rename(const Term& inputs, const ReplyTexts& texts);
std::optional<Term> table_page_reply(const Term& holder, const ReplyTexts& texts);

}  // namespace eng
