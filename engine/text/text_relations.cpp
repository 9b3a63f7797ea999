/*
 * Converts between terms and text by calling the shared reader and writer with fixed options. In
 * the relations that run both ways, an unbound atom argument picks the direction. Their result is
 * then unified, so a mismatch fails, while an argument of the wrong type raises an error. Output
 * streams here are plain strings that text is appended to.
 */
#include "text/text_relations.h"

#include <vector>

#include "text/command_words.h"
#include "terms/error.h"
#include "text/format.h"
#include "text/lexer.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {

ReadTerm sys_read_from_chars(std::string_view codes) { return read_term_from_text(codes); }

std::string sys_write_to_chars(const Term& t) { return term_text(t, {false, true, portray}); }

std::string sys_writeq_to_chars(const Term& t) { return term_text(t, {true, false, portray}); }

std::string sys_format_to_chars(const Term& format, const Term& args) {
    std::string format_text;
    if (format.is_nil()) {
        // The empty list is the empty code list.
    } else if (format.is_atom()) {
        format_text = format.as_atom().text();
    } else if (auto codes = code_list_text(format)) {
        format_text = std::move(*codes);
    } else {
        throw_type_error("format", format);
    }
    std::vector<Term> arguments;
    if (args.is_cons()) {
        if (!list_to_vector(args, arguments)) throw_type_error("list", args);
    } else {
        arguments.push_back(args);
    }
    return format_to_chars(format_text, arguments);
}

bool term_to_atom(const Term& term, const Term& atom) {
    if (atom.is_var()) return unify(atom, Term::atom_from_internal(term_text(term, {false, true, nullptr})));
    if (!atom.is_atom()) throw_type_error("atom", atom);
    std::string text = atom.as_atom().text();
    // The blank keeps the added stop from joining a symbol character at the end of the text: \+
    // would otherwise run into it and leave the reader no full stop.
    text += " .";
    return unify(term, read_term_from_text(text).term);
}

bool sys_atom_chars(const Term& atom, const Term& codes) {
    if (!atom.is_var()) {
        if (!atom.is_atom()) throw_type_error("atom", atom);
        return unify(codes, code_list(atom.as_atom().text()));
    }
    const auto text = code_list_text(codes);
    if (!text) {
        // Unbound parts are looked for first, so a list with both a variable and a bad element
        // raises the instantiation error.
        if (!is_ground(codes)) throw_instantiation_error();
        throw_type_error("codes", codes);
    }
    return unify(atom, Term::atom_from_internal(*text));
}

bool atom_number(const Term& atom, const Term& number) {
    if (atom.is_var()) {
        if (number.is_var()) throw_instantiation_error();
        if (!number.is_number()) throw_type_error("number", number);
        return unify(atom, Term::atom_from_internal(term_text(number, {})));
    }
    if (!atom.is_atom()) throw_type_error("atom", atom);
    const std::string& text = atom.as_atom().text();
    // An optional minus sign directly before one number token, and nothing else.
    Term value;
    bool read = false;
    try {
        Lexer lexer(text, 0);
        Token tok;
        lexer.next(tok);
        bool negative = false;
        if (tok.kind == TokenKind::name && tok.atom == atoms::minus && !tok.quoted) {
            negative = true;
            lexer.next(tok);
            // Marking the token as the end makes the test below refuse it: -5 is a number here, -
            // 5 is not.
            if (tok.layout_before) tok.kind = TokenKind::eof;
        }
        if (!tok.layout_before && (tok.kind == TokenKind::integer || tok.kind == TokenKind::flt)) {
            Token rest;
            lexer.next(rest);
            // The number must be the last token with no layout behind it, so 12a is refused, and
            // so is 12 with a blank after it.
            if (rest.kind == TokenKind::eof && !rest.layout_before) {
                if (tok.kind == TokenKind::flt) {
                    value = Term::flt(negative ? -tok.flt : tok.flt);
                    read = true;
                } else if (negative || tok.integer >= 0) {
                    // A negative token value without a minus sign is refused. The negation is done
                    // unsigned because INT64_MIN has no positive counterpart: signed negation
                    // would overflow, while here it comes out as itself.
                    value = Term::integer(negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(tok.integer))
                                                   : tok.integer);
                    read = true;
                }
            }
        }
    } catch (const SyntaxFault&) {
    }
    if (!read) throw_syntax_error("user", 1, 1, "illegal number");
    return unify(number, value);
}

CodeStream open_chars_stream(std::string codes) { return CodeStream(std::move(codes)); }

std::optional<std::string> chars_from_stream(FunctionRef<bool(std::string& stream)> goal) {
    std::string stream;
    if (!goal(stream)) return std::nullopt;
    return stream;
}

void sys_write_chars(std::string& stream, const Term& codes) {
    const Term* p = &codes.deref();
    // Codes are appended as they are checked, so those before a bad element or tail stay in stream
    // when the error is raised.
    for (; p->is_cons(); p = &p->arg(1).deref()) {
        const Term& c = p->arg(0);
        if (!c.is_int() || c.as_int() < 0 || c.as_int() > 255) throw_type_error("code", c);
        stream.push_back(static_cast<char>(c.as_int()));
    }
    if (p->is_var()) {
        bind(*p, Term(atoms::nil));
    } else if (!p->is_nil()) {
        throw_type_error("list", codes);
    }
}

void sys_write_chars(const Term& codes) {
    // Non-null only while a writer is asking its portray hook; with nested writers it is the text
    // of the innermost one asking.
    std::string* out = portray_output();
    if (!out) throw_existence_error("stream", Term::atom("portray_output"));
    sys_write_chars(*out, codes);
}

}  // namespace eng
