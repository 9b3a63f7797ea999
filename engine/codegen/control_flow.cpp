/*
 * Writes the opening lines of loops, switches and conditionals straight to the stream in C++ or
 * Tcl form. The for loop's text comes from the renderer, the others build theirs here, and the
 * abort check and the else comment go back through excrete. No state is kept between calls, so the
 * caller must pair each opener with its end.
 */
#include "codegen/control_flow.h"

#include "codegen/expression_syntax.h"
#include "codegen/line_renderer.h"
#include "codegen/references.h"
#include "codegen/statement_text.h"
#include "codegen/statement_writer.h"
#include "text/record_writing.h"

namespace eng {
namespace {

const Atom for_start_atom("for_start");
const Atom procedure_call_atom("procedure_call");
const Atom comment_atom("comment");
const Atom abort_check_atom("abort_check");
const Atom this_atom("this");

bool is_c(Language language) { return language == Language::c; }

}  // namespace

bool write_for_start(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    // The one line of the renderer, with its line end.
    const auto lines = render(language, Term(for_start_atom), data, indent);
    if (!lines) return false;
    do_writing(*lines, stream);
    return true;
}

bool write_while_start(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const std::string condition = plain_text(data);
    // Tcl gets the condition in braces so that while evaluates it afresh on each pass; unbraced,
    // it would be substituted once before the loop began.
    stream.write(blanks(indent) + (is_c(language) ? "while ( " + condition + " ) {\n" : "while {" + condition + "} {\n"));
    // As part of the body, the check runs on each pass, before the caller's statements.
    const Term check = Term::compound(abort_check_atom, {refer_value(language, Term(this_atom))});
    excrete(language, Term(procedure_call_atom), check, indent + 4, stream);
    return true;
}

bool write_switch_start(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const std::string text = plain_text(make_expr(language, data));
    stream.write(blanks(indent) + (is_c(language) ? "switch (" + text + ") {\n" : "switch " + text + " {\n"));
    return true;
}

bool write_case_start(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const std::string label = plain_text(data);
    // A C++ case is a bare label with no block, so write_case_end leaves it with break; a Tcl case
    // opens a brace, which that function closes.
    stream.write(blanks(indent) + (is_c(language) ? "case " + label + ":\n" : label + " {\n"));
    return true;
}

bool write_case_end(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const std::string comment = comment_text(CommentForm::to_line_end, "end(case," + plain_text(data) + ")");
    stream.write(blanks(indent) + (is_c(language) ? "break; // " : "} ;# ") + comment + "\n");
    return true;
}

bool write_if_start(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const std::string condition = plain_text(data);
    stream.write(blanks(indent) + (is_c(language) ? "if (" + condition + ") {\n" : "if {" + condition + "} {\n"));
    return true;
}

bool write_else_clause(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    // No line end follows the brace: the comment is written at indent 0 to continue this same
    // line.
    stream.write(blanks(indent) + "} else { ");
    excrete(language, Term(comment_atom), data, 0, stream);
    return true;
}

}  // namespace eng
