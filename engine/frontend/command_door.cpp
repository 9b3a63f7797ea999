#include "frontend/command_door.h"

#include "frontend/protocol.h"
#include "text/text_relations.h"

namespace eng {

std::string safe_tcl_eval(const Term& command) {
    // In mode 1 every wait ends in a reply or an exception.
    return any_tcl_eval(command, 1).value_or(std::string());
}

bool safe_tcl_eval(const Term& command, std::string_view expected) { return safe_tcl_eval(command) == expected; }

Term chars_word(std::string_view text) {
    static const Atom chars("chars");
    return Term::compound(chars, {code_list(text)});
}

std::string escape_nasties(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        // Tcl also ends a word at a vertical tab or form feed.
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '"':
        case '{':
        case '}':
        case '[':
        case ']':
        case ' ':
        case '\\':
        case ';':
        case '$':
            out += '\\';
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

std::string argify(std::string_view text) { return text.empty() ? std::string("{}") : escape_nasties(text); }

namespace {

// Braces keep a text as it stands only when they pair up inside it and
// nothing in it is a backslash (which Tcl still reads inside braces) or a
// line feed (which the line protocol turns into an escape).
bool braces_keep(std::string_view text) {
    int depth = 0;
    for (char c : text) {
        if (c == '\\' || c == '\n') return false;
        if (c == '{') ++depth;
        if (c == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

}  // namespace

std::string text_word_text(std::string_view text) {
    if (braces_keep(text)) return "{" + std::string(text) + "}";
    return argify(text);
}

Term text_word(std::string_view text) { return chars_word(text_word_text(text)); }

Term printed_word(const Term& t) { return text_word(sys_write_to_chars(t)); }

}  // namespace eng
