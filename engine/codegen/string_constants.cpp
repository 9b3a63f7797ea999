/*
 * Keeps metadata rows in the fact store and turns them into text for the generated program.
 * record_node_data appends a row; make_constant_list later drains the store, passing each row
 * through build_constant, which quotes the first field with make_constant_string and leaves the
 * whole list to make_list_chars.
 */
#include "codegen/string_constants.h"

#include "codegen/lists_and_calls.h"
#include "frontend/command_door.h"
#include "support/atom_helpers.h"
#include "terms/fact_store.h"
#include "terms/trail.h"

namespace eng {
namespace {

const Atom node_data_atom("node_data");

}  // namespace

std::string escape_string_breaks(unsigned char code) {
    switch (code) {
    case '\n': return "\\n\\\n";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\r': return "\\r";
    case '\t': return "\t";
    default: break;
    }
    // Code 27, for example, splits into the digits 0, 3 and 3 and is written \033.
    if (code < 32) {
        // Three digits always, so that a digit after it stays a character.
        const char octal[] = {'\\', static_cast<char>('0' + (code >> 6)), static_cast<char>('0' + ((code >> 3) & 7)),
                              static_cast<char>('0' + (code & 7))};
        // The length is passed because the array has no terminating null.
        return std::string(octal, sizeof octal);
    }
    return std::string(1, static_cast<char>(code));
}

std::optional<Term> make_constant_string(Language language, const Term& value) {
    const auto text = atomic_text(value);
    if (!text) return std::nullopt;
    if (language == Language::tcl) return Term::atom_from_internal(argify(*text));
    std::string literal = "\"";
    for (char c : *text) literal += escape_string_breaks(static_cast<unsigned char>(c));
    literal += '"';
    return Term::atom_from_internal(literal);
}

std::optional<std::string> build_constant(Language language, const Term& row) {
    std::vector<Term> fields;
    if (!list_to_vector(row, fields) || fields.size() != 14) return std::nullopt;
    const auto host = make_constant_string(language, fields[0]);
    if (!host) return std::nullopt;
    fields[0] = *host;
    return make_list_chars(language, Term::list(fields));
}

void record_node_data(const Term& row) { facts().assertz(Term::compound(node_data_atom, {row})); }

std::optional<std::vector<Term>> make_constant_list(Language language) {
    std::vector<Term> lines;
    for (;;) {
        // The scope drops this turn's binding of row; by then its text is held in an atom in
        // lines.
        TrailScope scope;
        const Term row = Term::var();
        // No row left ends the loop, so an empty store gives an empty vector, not an empty
        // optional.
        if (!facts().retract(Term::compound(node_data_atom, {row}))) return lines;
        const auto text = build_constant(language, row);
        if (!text) return std::nullopt;
        lines.push_back(Term::atom_from_internal(*text));
    }
}

}  // namespace eng
