#include "legibility.h"

#include <cctype>

namespace eng {
namespace {

bool is_quote(char c) { return c == '\'' || c == '"' || c == '`'; }

bool is_alphanumeric(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Index just past the quoted item that opens at text[open]: a backslash
// takes the code after it along, a doubled quote stays inside.  An item
// left open runs to the end.
std::size_t end_of_quoted(std::string_view text, std::size_t open) {
    const char quote = text[open];
    std::size_t i = open + 1;
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) i += 2;
            else return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

// Index just past a character code 0'c whose quote is at text[quote].
std::size_t end_of_character_code(std::string_view text, std::size_t quote) {
    const std::size_t c = quote + 1;
    if (c >= text.size()) return text.size();
    if (text[c] == '\\' || (text[c] == '\'' && c + 1 < text.size() && text[c + 1] == '\''))
        return std::min(c + 2, text.size());
    return c + 1;
}

bool opens_character_code(std::string_view text, std::size_t i) {
    return text[i] == '\'' && i >= 1 && text[i - 1] == '0' &&
           (i < 2 || !is_alphanumeric(text[i - 2]));
}

}  // namespace

std::string make_legible_for_prolog(std::string_view text, FunctionRef<bool()> comment_flag) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i + 1;
        if (opens_character_code(text, i)) {
            next = end_of_character_code(text, i);
        } else if (is_quote(text[i])) {
            next = end_of_quoted(text, i);
        } else if (text.substr(i, 2) == "/*") {
            const std::size_t close = text.find("*/", i + 2);
            next = close == std::string_view::npos ? text.size() : close + 2;
        } else if (text[i] == '%' && comment_flag()) {
            const std::size_t line_end = text.find('\n', i);
            out.push_back('\n');
            i = line_end == std::string_view::npos ? text.size() : line_end + 1;
            continue;
        }
        out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

}  // namespace eng
