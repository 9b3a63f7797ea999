// The tokenizer of the term reader: standard term syntax over internal text
// (bytes in the engine's internal encoding).  Bytes from 128 up may stand
// only inside quoted items.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "terms/atom.h"

namespace eng {

enum class TokenKind : uint8_t {
    name,         // an atom: letters, symbol characters, a solo character or quoted
    variable,     // a capital letter or underscore, then letters and digits
    integer,
    flt,
    string,       // "..." (read as a list of codes)
    back_string,  // `...` (read as a list of codes too)
    punct,        // ( ) [ ] { } , |
    end,          // the full stop that ends a term
    eof,
};

struct Token {
    TokenKind kind = TokenKind::eof;
    char punct = 0;              // for punct tokens
    bool layout_before = false;  // layout or a comment stands right before the token
    bool quoted = false;         // a name written in quotes
    bool functional = false;     // a name followed directly by "("
    Atom atom;                   // for names
    int64_t integer = 0;
    double flt = 0;
    std::string_view var_name;   // for variables: a view into the text
    std::string chars;           // for strings: their codes
    std::size_t offset = 0;      // where the token starts in the text
};

// A syntax fault found while tokenizing or parsing: where and what.
struct SyntaxFault {
    std::size_t offset;
    std::string description;
    bool lexical;  // found by the tokenizer (the way back skips raw text)
};

// Character classes of the standard syntax, on internal bytes.
namespace char_class {
enum : uint8_t { bad, layout, small, capital, digit, symbol, solo, punct, quote, percent, high };
}  // namespace char_class

inline constexpr std::array<uint8_t, 256> char_classes = [] {
    using namespace char_class;
    std::array<uint8_t, 256> c{};
    for (int i = 1; i <= 32; ++i) c[i] = layout;
    c[127] = layout;
    for (int i = 'a'; i <= 'z'; ++i) c[i] = small;
    for (int i = 'A'; i <= 'Z'; ++i) c[i] = capital;
    c['_'] = capital;
    for (int i = '0'; i <= '9'; ++i) c[i] = digit;
    for (unsigned char s : std::string_view("+-*/\\^<>=~:.?@#&$")) c[s] = symbol;
    c['!'] = solo;
    c[';'] = solo;
    for (unsigned char p : std::string_view("()[]{},|")) c[p] = punct;
    c['\''] = quote;
    c['"'] = quote;
    c['`'] = quote;
    c['%'] = percent;
    for (int i = 128; i < 256; ++i) c[i] = high;
    return c;
}();

inline bool is_symbol_char(unsigned char c) { return char_classes[c] == char_class::symbol; }
// A letter, digit or underscore (ASCII only).
inline bool is_alnum_char(unsigned char c) {
    const uint8_t k = char_classes[c];
    return k == char_class::small || k == char_class::capital || k == char_class::digit;
}
inline bool is_layout_char(unsigned char c) { return char_classes[c] == char_class::layout; }

class Lexer {
public:
    Lexer(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

    // Scans the next token into `tok`; throws SyntaxFault.
    void next(Token& tok);

    std::size_t position() const { return pos_; }
    void set_position(std::size_t pos) { pos_ = pos; }

    // Skips raw text up to and including the next full stop that is followed
    // by layout or the end (quotes are not looked at): the way back into
    // step after a fault inside a quoted item.
    void skip_past_full_stop();

private:
    bool skip_layout();  // true when any layout or comment was skipped
    void scan_number(Token& tok);
    void scan_quoted(Token& tok, char quote);
    // Reads one character of a quoted item or a 0'c literal, escapes
    // included; appends its bytes to out.  False at the closing quote.
    bool quoted_char(std::string& out, char quote);
    int64_t escape_value(std::size_t start);
    [[noreturn]] void fault(std::size_t offset, std::string description) const;

    std::string_view text_;
    std::size_t pos_;
};

}  // namespace eng
