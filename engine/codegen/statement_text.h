// Pieces every statement rule shares: the indent, the directives of the
// statement templates, comment texts that stay comments, and data matched
// against the shape a statement kind expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// The atom naming a target: c or tcl.
Term language_term(Language language);

// Indent blanks; an indent is a count of blanks, never below 0.
std::string blanks(int64_t indent);

// The ~a directive: an atom's or a number's text; a type error for any
// other term, an instantiation error for an unbound one.
std::string atom_directive(const Term& t);

// Where a comment text is written: inside /* ... */ of C++, or in a
// comment that runs to the line end (Tcl's ;# and C++'s //).
enum class CommentForm { block, to_line_end };

// The text of `t` (plain term output) made safe to stand in a comment of
// that form: a line end (line feed or carriage return) becomes a blank, so
// the comment cannot end early; in a block comment "*/" becomes "* /"; in a
// comment to the line end a final backslash gets a blank after it, so that
// Tcl does not carry the comment on into the next line.
std::string comment_text(CommentForm form, const Term& t);
std::string comment_text(CommentForm form, std::string_view text);

// The form of the comments of a target: block in C++, to the line end in Tcl.
CommentForm comment_form(Language language);

// One comment as a line without its line end: Indent blanks, then "/* ",
// the text and " */" in C++, ";# " and the text in Tcl.
std::string comment_statement(Language language, const Term& text, int64_t indent);

// One expression statement as a line without its line end: Indent blanks,
// the text, and in C++ a ";".
std::string function_statement(Language language, std::string_view text, int64_t indent);

// A call term Name(Args ...) (an atom for no arguments) as the list
// [Name | Args] the call builders take.  Empty for a number; an unbound
// term raises an instantiation error.
std::optional<Term> call_words(const Term& call);

// Matches data against a list of `n` elements, binding what it must (a
// partial list is completed); the elements go to `parts`.  Fails, binding
// nothing, when the data cannot be such a list.
bool match_list(const Term& data, std::size_t n, std::vector<Term>& parts);

// Matches data against Left = Right.
bool match_equation(const Term& data, Term& left, Term& right);

}  // namespace eng
