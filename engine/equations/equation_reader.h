// The equation text reader: text a modeller typed (an equation, units,
// bounds, any value a dialog hands over as text) read into an equation term
// through the legibility pre-pass, and read errors turned into messages
// ready for display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "terms/term.h"

namespace eng {

struct EquationReading {
    Term term;
    Term error;  // [] when the text read, else the message text as an atom
};

// get_term/3: the empty text gives '' at once; otherwise the pre-passed
// text is read as one term without a closing full stop.  On a read error
// the term is the raw text as an atom (or the number it spells) and the
// error the message of make_nice_error_message/3 over the pre-passed text.
// Empty only when that message cannot be built.  Exceptions of the
// pre-pass's EatNumber exchange and of the message's expansion pass on.
std::optional<EquationReading> get_term(std::string_view text);

// make_nice_error_message/3: the text of prolog_misparse with the reader's
// description and the text before and after the error point, or of
// prolog_bug with the whole error for anything but a syntax error report.
// `text` is what the failed read was reading, or "Unknown" when that is not
// at hand.  Empty when the error point lies outside the text.
std::optional<Term> make_nice_error_message(std::string_view text, const Term& error);
// make_nice_error_message/2: the same with the text "Unknown".
Term make_nice_error_message(const Term& error);

// line_starts_at/3: the characters of text before line `line` (from 1,
// each line ended by a line feed).  Empty when text has fewer than line - 1
// line feeds, or line is below 1.
std::optional<std::size_t> line_starts_at(int64_t line, std::string_view text);

}  // namespace eng
