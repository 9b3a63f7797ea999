/*
 * Writes one statement of the generated program. excrete first looks for a direct rule in the
 * table through strings_direct; when there is none or it fails, do_obsolete_thing has the line
 * renderer produce the statement and raises if that fails as well. A direct rule writes into a
 * buffer, so its failure leaves neither text in the stream nor bindings in the data, and the
 * renderer starts from the same state.
 */
#include "codegen/statement_writer.h"

#include <array>

#include "codegen/control_flow.h"
#include "codegen/declarations.h"
#include "codegen/line_renderer.h"
#include "codegen/memory_statements.h"
#include "codegen/statement_text.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "text/code_lists.h"
#include "text/record_writing.h"

namespace eng {
namespace {

using DirectRule = bool (*)(Language, const Term& data, int64_t indent, OutputStream&);

bool write_comment(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    stream.write(comment_statement(language, data, indent) + "\n");
    return true;
}

bool write_function(Language language, const Term& data, int64_t indent, OutputStream& stream) {
    const auto text = code_list_text(data);
    // The empty list is accepted even if it has no text: it gives a line with just the indent,
    // plus the semicolon in C++.
    if (!text && !data.is_nil()) return false;
    stream.write(function_statement(language, text ? *text : "", indent) + "\n");
    return true;
}

// The statement written as the other target writes it, as a comment of
// this target.  The other target's text ends in a line end, which ends
// the comment's first line.
std::optional<std::string> other_target_text(Language other, const char* kind, const Term& data, int64_t indent) {
    MemoryOutput text;
    // Goes back through the table with the other language. This ends because each of the two kinds
    // passed here has a real rule in that language; pairing two commenting rules for one kind
    // would recurse without end.
    if (!strings_direct(other, Term::atom(kind), data, indent, text)) return std::nullopt;
    std::string inner = text.text();
    if (!inner.empty() && inner.back() == '\n') inner.pop_back();
    return inner;
}

bool write_global_declaration_in_cxx(Language, const Term& data, int64_t indent, OutputStream& stream) {
    const auto inner = other_target_text(Language::tcl, "global_declaration", data, indent);
    if (!inner) return false;
    // comment_text turns inner line ends into blanks, so the statement fills one line and the
    // closing mark stands on the next.
    stream.write("/* " + comment_text(CommentForm::block, *inner) + "\n */\n");
    return true;
}

bool write_procedure_defn_in_tcl(Language, const Term& data, int64_t indent, OutputStream& stream) {
    const auto inner = other_target_text(Language::c, "procedure_defn", data, indent);
    if (!inner) return false;
    // A definition of several lines is flattened into this one comment line, since a Tcl comment
    // ends with its line. The second line end leaves an empty line after it.
    stream.write(";# " + comment_text(CommentForm::to_line_end, *inner) + "\n\n");
    return true;
}

// A null rule means that the language has no direct rule for the kind, which sends excrete on to
// the renderer.
struct DirectRules {
    const char* kind;
    DirectRule c;
    DirectRule tcl;
};

// The array size must equal the number of rows. A larger size would add rows with a null kind,
// which direct_rule would then compare with a string; a smaller one does not compile.
constexpr std::array<DirectRules, 22> direct_rules{{
    {"comment", write_comment, write_comment},
    {"function", write_function, write_function},
    {"global_declaration", write_global_declaration_in_cxx, write_global_declaration},
    {"variable_declaration", write_variable_declaration, write_variable_declaration},
    {"data_declaration", write_data_declaration, write_data_declaration},
    {"procedure_defn", write_procedure_defn, write_procedure_defn_in_tcl},
    {"procedure_call", write_procedure_call, write_procedure_call},
    {"for_start", write_for_start, write_for_start},
    {"while_start", write_while_start, write_while_start},
    {"switch_start", write_switch_start, write_switch_start},
    {"case_start", write_case_start, write_case_start},
    {"case_end", write_case_end, write_case_end},
    {"if_start", write_if_start, write_if_start},
    {"else_clause", write_else_clause, write_else_clause},
    {"assignment", write_assignment, write_assignment},
    {"increment_by", write_increment_by, write_increment_by},
    {"open_context", write_open_context, write_open_context},
    {"enter_context", write_enter_context, write_enter_context},
    {"make_reference", write_make_reference, write_make_reference},
    {"assign_space", nullptr, write_assign_space},
    {"release_space", nullptr, write_release_space},
    {"clear_memory", write_clear_memory, write_clear_memory},
}};

// Returns null in three cases that the caller treats alike: the kind is no atom, the table lacks
// it, or its entry for this language is null.
DirectRule direct_rule(Language language, const Term& kind) {
    if (!kind.is_atom()) return nullptr;
    const std::string& name = kind.as_atom().text();
    for (const DirectRules& rules : direct_rules)
        if (name == rules.kind) return language == Language::c ? rules.c : rules.tcl;
    return nullptr;
}

const Atom failed_atom("failed_to_do_obsolete_thing");

}  // namespace

// Must not return: do_obsolete_thing and the excrete that takes a language term dereference an
// empty optional right after calling it.
void raise_failed_to_do(const Term& kind, const Term& data) {
    raise_exception(Term::compound(failed_atom, {kind, data}));
}

bool strings_direct(Language language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream) {
    const DirectRule rule = direct_rule(language, kind);
    if (!rule) return false;
    // The statement's text waits here until its rule has succeeded.
    MemoryOutput text;
    // Leaving without keep(), by a false result or an exception, undoes what the rule bound in the
    // data.
    TrailScope bindings;
    if (!rule(language, data, indent, text)) return false;
    bindings.keep();
    stream.write(text.text());
    return true;
}

void do_obsolete_thing(Language language, const Term& kind, const Term& data, int64_t indent,
                       OutputStream& stream) {
    // The lines are complete before do_writing starts, so a failed rendering writes nothing to the
    // stream.
    const auto lines = render(language, kind, data, indent);
    if (!lines) raise_failed_to_do(kind, data);
    do_writing(*lines, stream);
}

void excrete(Language language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream) {
    if (strings_direct(language, kind, data, indent, stream)) return;
    // Never kept, so bindings made while rendering are undone on return, whereas those of a
    // successful direct rule stay. A caller that needs a variable in the data bound can't rely on
    // the renderer for it.
    TrailScope renderer_bindings;
    do_obsolete_thing(language, kind, data, indent, stream);
}

void excrete(const Term& language, const Term& kind, const Term& data, int64_t indent, OutputStream& stream) {
    const auto named = language_named(language);
    // An unknown language is reported with the same error as a statement that could not be
    // written, and the term names only kind and data.
    if (!named) raise_failed_to_do(kind, data);
    excrete(*named, kind, data, indent, stream);
}

}  // namespace eng
