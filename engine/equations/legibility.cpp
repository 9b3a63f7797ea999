/*
 * Rewrites typed equation or library text into text the term reader accepts.
 * make_legible_for_prolog goes from left to right and applies the first rule that fits: names are
 * quoted, comments become line feeds, some operators are respelt, and numbers are sent to the
 * front end through bite_off_number. Lengths come in two kinds: the scan moves by bytes, whereas
 * the front end counts characters, and character_length converts between them. Each rule must move
 * the scan forward, or the loop would not end.
 */
#include "equations/legibility.h"

#include "equations/macro_table.h"
#include "equations/operator_signatures.h"
#include "frontend/command_door.h"
#include "terms/error.h"
#include "text/internal_encoding.h"
#include "text/name_conversion.h"
#include "text/operator_lookup.h"

namespace eng {
namespace {

constexpr std::size_t max_sample_characters = 255;

// Taking the code as unsigned char keeps the comparisons with 181 and 192 meaningful where plain
// char is signed.
bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 181 || (c >= 192 && c != 215 && c != 247);
}
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_name_start(unsigned char c) { return is_letter(c) || c == '_'; }
bool is_name_character(unsigned char c) { return is_name_start(c) || is_digit(c); }

bool is_symbol_character(char c) {
    static constexpr std::string_view symbols = "+*/\\^<>=`~:.?@#$&";
    return symbols.find(c) != std::string_view::npos;
}

// Counts the first byte without testing it, so the caller must have seen a name start there.
std::size_t name_length(std::string_view r) {
    std::size_t n = 1;
    while (n < r.size() && is_name_character(static_cast<unsigned char>(r[n]))) ++n;
    return n;
}

void append_name(std::string& out, std::string_view name, bool strip_comments) {
    // In library files a lone "_" stays the anonymous variable that type
    // signatures use; in equation text it is a name like any other.
    if (strip_comments && name == "_") {
        out += '_';
        return;
    }
    const Atom atom = Atom::from_internal(name);
    // An operator name with no row of its own and no macro behind it goes in parentheses, so that
    // it reads as a plain operand. Other names are quoted, which keeps a capitalised one such as
    // Rate an atom instead of a variable.
    if (operator_entries(atom).any() && !is_macro_head_name(atom) && !has_operator_row(atom)) {
        out += '(';
        out += name;
        out += ')';
    } else {
        out += '\'';
        out += name;
        out += '\'';
    }
}

bool ends_sample(std::string_view rest, std::size_t i) {
    switch (rest[i]) {
    case '{':
    case '\\':
    case '}':
    case ' ':
    case '\n':
    case '\r': return true;
    // A point ends the sample only as a full stop, that is with white space after it: "2.5" is
    // kept whole, while "2. " stops after the 2. A point at the very end of the text stays in the
    // sample.
    case '.': {
        if (i + 1 >= rest.size()) return false;
        const char next = rest[i + 1];
        return next == '\n' || next == '\r' || next == '\t' || next == ' ';
    }
    default: return false;
    }
}

// The bytes that the first `count` characters of text take; empty when text
// has fewer characters.
std::optional<std::size_t> bytes_of_characters(std::string_view text, int64_t count) {
    std::size_t i = 0;
    for (int64_t n = 0; n < count; ++n) {
        if (i >= text.size()) return std::nullopt;
        i += character_length(text, i);
    }
    return i;
}

}  // namespace

// Gives the bytes of the character that starts at `i`, which must lie inside the text. An "X"
// opens a run of digits, where a digit worth less than 32 continues the run and a higher one
// closes it: an X, two continuing digits and a closing one make 4 bytes. An X with no digit after
// it counts as 1.
std::size_t character_length(std::string_view text, std::size_t i) {
    if (text[i] != 'X') return 1;
    const std::string_view digits = atom_heart();
    std::size_t j = i + 1;
    while (j < text.size()) {
        const std::size_t worth = digits.find(text[j]);
        if (worth == std::string_view::npos) break;
        ++j;
        if (worth >= 32) break;  // a final digit ends the run
    }
    return j - i;
}

std::string double_backslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\\') out += c;
    }
    return out;
}

std::string_view number_sample(std::string_view rest) {
    std::size_t i = 0;
    // The limit counts characters, so the sample can be longer than 255 bytes, and stepping by
    // whole characters never cuts a coded one in two.
    for (std::size_t characters = 0; i < rest.size() && characters < max_sample_characters; ++characters) {
        if (ends_sample(rest, i)) break;
        i += character_length(rest, i);
    }
    return rest.substr(0, i);
}

// The reply is the replacement, a blank and the count of characters used. For "2.5*x" a reply of
// "2.5 3" gives replacement "2.5" and 3 bytes taken. A reply without a blank, or a count beyond
// the sample, gives nothing, and the caller then copies the digit as it stands.
std::optional<BittenNumber> bite_off_number(std::string_view rest) {
    const std::string_view sample = number_sample(rest);
    const std::string reply =
        safe_tcl_eval(Term::list({Term::atom("EatNumber"), Term::compound("br", {chars_word(sample)})}));
    const std::size_t blank = reply.find(' ');
    if (blank == std::string::npos) return std::nullopt;
    const Term count = name_to_term(std::string_view(reply).substr(blank + 1));
    if (!count.is_int()) throw_type_error("integer", count);
    // A count of zero would leave the caller's scan at the same place for ever.
    if (count.as_int() < 1) return std::nullopt;
    const std::optional<std::size_t> taken = bytes_of_characters(sample, count.as_int());
    if (!taken) return std::nullopt;
    return BittenNumber{reply.substr(0, blank), *taken};
}

std::string make_legible_for_prolog(std::string_view text, bool strip_comments) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::size_t i = 0;
    // At each position the first rule that applies is used; a character at
    // which none applies is copied.
    while (i < text.size()) {
        const std::string_view r = text.substr(i);
        const char c = r[0];
        const auto next_is = [&](char d) { return r.size() > 1 && r[1] == d; };
        // Quoted text is handled before all other rules, so nothing inside it is rewritten except
        // that backslashes are doubled, which makes the reader take each pair as one. Without a
        // closing quote the character falls through to the plain copy.
        if (c == '\'') {
            const std::size_t close = r.find('\'', 1);
            if (close != std::string_view::npos) {
                out += '\'';
                out += double_backslashes(r.substr(1, close - 1));
                out += '\'';
                i += close + 1;
                continue;
            }
        }
        // Only backslashes outside quotes get here, and they are dropped.
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '%' && strip_comments) {
            const std::size_t line_feed = r.find('\n', 1);
            if (line_feed != std::string_view::npos) {
                // The line feed left in place of the comment keeps the text on both sides apart.
                out += '\n';
                i += line_feed + 1;
                continue;
            }
        }
        if (c == '/' && next_is('*')) {
            const std::size_t close = r.find("*/", 2);
            if (close != std::string_view::npos) {
                out += '\n';
                i += close + 2;
                continue;
            }
        }
        // Comes before the number rule, so the digits of a name such as x2 stay part of the name.
        if (is_name_start(static_cast<unsigned char>(c))) {
            const std::size_t n = name_length(r);
            append_name(out, r.substr(0, n), strip_comments);
            i += n;
            continue;
        }
        if (c == '"') {
            const std::size_t close = r.find('"', 1);
            if (close != std::string_view::npos) {
                // The double quotes stay inside the new single quotes and so become part of the
                // atom.
                out += '\'';
                out += r.substr(0, close + 1);
                out += '\'';
                i += close + 1;
                continue;
            }
        }
        if (is_digit(static_cast<unsigned char>(c)) ||
            (c == '.' && r.size() > 1 && is_digit(static_cast<unsigned char>(r[1])))) {
            if (std::optional<BittenNumber> number = bite_off_number(r)) {
                out += number->replacement;
                i += number->taken;
                continue;
            }
        }
        // Prolog reads a run of symbol characters as one name, so "a*-b" would hold an operator
        // "*-"; the blank makes it "* -".
        if (is_symbol_character(c) && next_is('-')) {
            out += c;
            out += " -";
            i += 2;
            continue;
        }
        // Standard Prolog has no call with empty parentheses, so f() is given a quoted atom as its
        // argument.
        if (c == '(' && next_is(')')) {
            out += "('')";
            i += 2;
            continue;
        }
        // Must come before the rule for a lone "!", which would turn "!=" into "not =".
        if (c == '!' && next_is('=')) {
            out += " '!=' ";
            i += 2;
            continue;
        }
        if (c == '!') {
            out += "not ";
            ++i;
            continue;
        }
        // A bare "%" would start a comment for the reader and hide the rest of the line, so it is
        // quoted.
        if (c == '%') {
            out += "'%'";
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string legible_library_text(std::string_view text) { return make_legible_for_prolog(text, true); }

}  // namespace eng
