/*
 * Turns engine terms into single words of a front-end command and sends the finished command.
 * Values that may hold Tcl syntax are tested character by character, and quoted only when they
 * need it. Captions go through their text first, so that unbound and compound ones raise before
 * anything is sent.
 */
#include "frontend/command_parts.h"

#include <string_view>

#include "frontend/command_door.h"
#include "text/command_words.h"
#include "terms/error.h"
#include "text/text_relations.h"
#include "text/writer.h"

namespace eng {

bool send_command(const Term& command) {
    safe_tcl_eval(command);
    return true;
}

Term braced(const Term& t) {
    static const Atom br("br");
    return Term::compound(br, {t});
}

std::optional<std::vector<Term>> fixed_list(const Term& t, std::size_t n) {
    std::vector<Term> items;
    if (!list_to_vector(t, items) || items.size() != n) return std::nullopt;
    return items;
}

bool is_proper_list(const Term& t) {
    std::vector<Term> items;
    return list_to_vector(t, items);
}

namespace {

// Characters that make Tcl split, substitute or quote a bare word.
bool stands_bare(std::string_view text) {
    // An empty bare word would vanish from the command and shift the words after it.
    if (text.empty()) return false;
    // Read as unsigned, so that UTF-8 bytes from 128 up do not compare as negative and count as
    // control characters.
    for (unsigned char c : text) {
        if (c <= ' ' || c == 127) return false;
        switch (c) {
        case '{':
        case '}':
        case '[':
        case ']':
        case '$':
        case '\\':
        case '"':
        case ';': return false;
        default: break;
        }
    }
    return true;
}

}  // namespace

Term plain_value_word(const Term& value) {
    const Term& v = value.deref();
    if (v.is_number()) return v;
    if (v.is_var() || v.is_nil()) return text_word("");
    if (v.is_atom()) {
        const std::string& text = v.as_atom().text();
        // {} is let through by name, because stands_bare refuses braces.
        if (text == "{}" || stands_bare(text)) return v;
        return text_word(text);
    }
    return printed_word(v);
}

std::string caption_text(const Term& caption) {
    const Term& c = caption.deref();
    if (c.is_var()) throw_instantiation_error();
    if (c.is_atom()) return c.as_atom().text();
    // A float as the float rule writes it, without the rule's leading blank.
    if (const auto rule = trim_float(c)) return rule->substr(1);
    if (c.is_number()) return term_text(c, WriteOptions{});
    throw_type_error("atomic", c);
}

Term caption_word(const Term& caption) { return text_word(caption_text(caption)); }

}  // namespace eng
