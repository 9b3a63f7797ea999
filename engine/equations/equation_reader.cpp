/*
 * Reads equation text into a term or, on a syntax error, builds a message showing the text on each
 * side of the error. get_term makes the text legible, reads it and catches the reader's error;
 * make_nice_error_message turns the reported line and column into an offset through
 * line_starts_at, shortens both sides and has message_of word them. An empty result means the
 * error could not be placed in the text.
 */
#include "equations/equation_reader.h"

#include "equations/legibility.h"
#include "frontend/messages.h"
#include "terms/error.h"
#include "text/name_conversion.h"
#include "text/reader.h"
#include "text/text_relations.h"

namespace eng {
namespace {

// Names text read from memory in syntax error reports; it holds no colon,
// so a report splits at the colon after it.
constexpr const char* equation_source = "equation";

// 252 bytes and three dots make 255, so a cut text keeps to the limit for an uncut one.
constexpr std::size_t max_shown = 255;
constexpr std::size_t shown_when_cut = 252;
constexpr std::string_view unknown_text = "Unknown";

// Cuts keep whole characters: a cut inside an escape of the internal
// encoding would leave text that cannot be turned into UTF-8 for the front
// end.
std::string shown_before(std::string_view before) {
    if (before.size() <= max_shown) return std::string(before);
    // Of 300 bytes, at least the first 48 are passed over in whole characters, which keeps the
    // end, the part next to the error.
    std::size_t start = 0;
    while (start < before.size() - shown_when_cut) start += character_length(before, start);
    return "..." + std::string(before.substr(start));
}

std::string shown_after(std::string_view after) {
    if (after.size() <= max_shown) return std::string(after);
    std::size_t end = 0;
    while (end + character_length(after, end) <= shown_when_cut) end += character_length(after, end);
    return std::string(after.substr(0, end)) + "...";
}

Term message_of(const char* key, std::initializer_list<Term> args) {
    const std::optional<Term> text = expand_message(Term::atom(key), Term::list(args));
    // The front end's text is the message whatever it spells.
    if (text->is_atom()) return *text;
    return Term::atom_from_internal(sys_write_to_chars(*text));
}

}  // namespace

std::optional<std::size_t> line_starts_at(int64_t line, std::string_view text) {
    if (line < 1) return std::nullopt;
    std::size_t offset = 0;
    for (int64_t n = 1; n < line; ++n) {
        const std::size_t line_feed = text.find('\n', offset);
        if (line_feed == std::string_view::npos) return std::nullopt;
        offset = line_feed + 1;
    }
    return offset;
}

std::optional<Term> make_nice_error_message(std::string_view text, const Term& error) {
    const std::optional<SyntaxErrorReport> report = syntax_error_report(error.deref());
    if (!report) return message_of("prolog_bug", {error});
    const Term description = Term::atom_from_internal(report->description);
    if (text == unknown_text) {
        const Term unknown = Term::atom_from_internal(unknown_text);
        return message_of("prolog_misparse", {description, unknown, unknown});
    }
    const std::optional<std::size_t> line_start = line_starts_at(report->line, text);
    if (!line_start || report->column < 1) return std::nullopt;
    const std::size_t point = *line_start + static_cast<std::size_t>(report->column) - 1;
    // A point equal to the size is allowed: the error is then at the very end and the text after
    // it is empty.
    if (point > text.size()) return std::nullopt;
    return message_of("prolog_misparse", {description, Term::atom_from_internal(shown_before(text.substr(0, point))),
                                          Term::atom_from_internal(shown_after(text.substr(point)))});
}

// The result can be dereferenced because unknown_text takes a branch that returns before any
// position is looked up.
Term make_nice_error_message(const Term& error) { return *make_nice_error_message(unknown_text, error); }

std::optional<EquationReading> get_term(std::string_view text) {
    if (text.empty()) return EquationReading{Term::atom(""), Term(atoms::nil)};
    const std::string legible = make_legible_for_prolog(text, false);
    std::optional<Term> read_error;
    try {
        ReadTerm read = read_term_from_text(legible, ReadOptions{.full_stop = false, .source = equation_source});
        return EquationReading{read.term, Term(atoms::nil)};
    } catch (const EngineError& e) {
        read_error = e.term();
    }
    // The message is built from the legible text, since the reported line and column count in what
    // the reader was given, not in what was typed.
    std::optional<Term> message = make_nice_error_message(legible, *read_error);
    if (!message) return std::nullopt;
    // A message other than [] marks the failure; the term is then the original text as a plain
    // name or number.
    return EquationReading{name_to_term(text), *message};
}

}  // namespace eng
