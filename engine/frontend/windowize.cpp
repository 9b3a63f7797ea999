/*
 * Cleans path text in two steps: forbidden characters become blanks, then levels made only of
 * blanks become "_". The functions that take a term get its text from file_name_text and differ
 * only in the form of the result: plain text, a name-converted term or a command word.
 */
#include "frontend/windowize.h"

#include "frontend/command_door.h"
#include "text/name_conversion.h"
#include "frontend/native_files.h"

namespace eng {

// The slash is left alone, since stuff_blank_levels_text splits the levels at it.
int replace_bad_char(int code) {
    switch (code) {
    case '\\':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
    case '\n': return ' ';
    default: return code;
    }
}

std::string stuff_blank_levels_text(std::string_view text) {
    // Replacing one level never makes another level all blanks, so one pass
    // from the left does what repeated leftmost replacement does.
    std::string out;
    out.reserve(text.size());
    std::size_t slash = text.find('/');
    // Without a slash, the length npos copies the whole text and the loop never runs.
    out.append(text.substr(0, slash));
    while (slash != std::string_view::npos) {
        const std::size_t next = text.find('/', slash + 1);
        // A level runs to the next slash or the end: "a/  /b" gives "a/_/b", while the empty level
        // in "a//b" stays empty.
        const std::string_view level = text.substr(slash + 1, next == std::string_view::npos ? next : next - slash - 1);
        out += '/';
        if (!level.empty() && level.find_first_not_of(' ') == std::string_view::npos)
            out += '_';
        else
            out.append(level);
        slash = next;
    }
    return out;
}

Term stuff_blank_levels(std::string_view text) { return name_to_term(stuff_blank_levels_text(text)); }

std::string windowize(std::string_view text) {
    std::string cleaned(text);
    // The cast to unsigned char keeps bytes of 128 and up from becoming negative codes where char
    // is signed.
    for (char& c : cleaned) c = static_cast<char>(replace_bad_char(static_cast<unsigned char>(c)));
    return stuff_blank_levels_text(cleaned);
}

std::string windowized_text(const Term& path) { return windowize(file_name_text(path)); }

Term windowize(const Term& path) { return name_to_term(windowized_text(path)); }

Term windowized_word(const Term& path) { return text_word(windowized_text(path)); }

}  // namespace eng
