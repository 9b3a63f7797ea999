/*
 * Copies a text to the stream in one pass, adding line ends at separators once the current stretch
 * is long enough.
 */
#include "codegen/line_breaking.h"

#include <string>

namespace eng {

void split_lines(Language language, std::string_view text, OutputStream& stream) {
    const bool c = language == Language::c;
    const char closing[2] = {'}', c ? ',' : ' '};
    const char separator = closing[1];
    std::size_t start = 0;
    bool in_literal = false;  // inside a C++ string literal
    bool escaped = false;     // the character is escaped by the backslash before it
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool was_escaped = escaped;
        escaped = !was_escaped && ch == '\\';
        if (c && ch == '"' && !was_escaped) in_literal = !in_literal;
        // Counts the current character too: a closing pair breaks the line from the 31st character
        // on, a lone separator from the 301st.
        const std::size_t length = i - start + 1;
        if (ch == '\n') {
            stream.write(text.substr(start, length - 1));
            stream.write("\n");
            start = i + 1;
            continue;
        }
        // The quote and escape states were updated above, before this skip; otherwise the end of a
        // literal would be missed.
        if (in_literal || was_escaped || ch != separator) continue;
        const bool closes = length > 30 && i > start && text[i - 1] == closing[0];
        if (!closes && length <= 300) continue;
        stream.write(text.substr(start, length));
        stream.write(c ? "\n" : "\\\n");
        start = i + 1;
    }
    if (start < text.size()) stream.write(text.substr(start));
}

}  // namespace eng
