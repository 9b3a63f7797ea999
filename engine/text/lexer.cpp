/*
 * Turns internal text into the tokens of standard term syntax, one per call, keeping only a
 * position in the text between calls. Each call first passes layout and comments, then lets the
 * class of the next byte choose the scanner; names end up as atoms through a cache shared by all
 * lexers. Quoted items and character codes share one escape reader. A fault is thrown as a
 * SyntaxFault and leaves the position where scanning stopped, so a caller that wants to go on must
 * first move past the bad text.
 */
#include "text/lexer.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "text/internal_encoding.h"

namespace eng {
namespace {

using namespace char_class;

inline uint8_t class_of(char c) { return char_classes[static_cast<unsigned char>(c)]; }

// Names repeat a great deal in model text: a small direct-mapped cache in
// front of the atom table saves most of its lookups.  Atom texts never move,
// so an entry may point at its atom's text; the entry's hash is compared
// first, so that a name that is not the entry's does not fetch its text.
Atom intern(std::string_view text) {
    struct Entry {
        uint64_t hash = 0;
        const char* data = nullptr;
        std::size_t size = 0;
        Atom atom;
    };
    // A name whose slot is taken by another simply overwrites it, so the table never grows and a
    // miss costs one atom table lookup.
    static std::array<Entry, 8192> cache;
    // Eight bytes at a time: names are short, and this runs for every one.
    uint64_t hash = text.size() * 0x9e3779b97f4a7c15ull;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    // The last one to seven bytes are packed into one word, lowest byte first; the length already
    // seeded the hash, so padding with zeros does not make texts of different lengths alike by
    // itself.
    if (i < text.size()) {
        uint64_t word = 0;
        for (unsigned shift = 0; i < text.size(); ++i, shift += 8)
            word |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << shift;
        hash = (hash ^ word) * 0xff51afd7ed558ccdull;
        hash ^= hash >> 32;
    }
    // The mask works as a remainder because the number of entries is a power of two; the shift
    // folds higher hash bits into the index.
    Entry& e = cache[(hash ^ (hash >> 17)) & (cache.size() - 1)];
    // The null test matters for the empty name '': its hash is 0 and its size 0, just like an
    // entry never filled, which would otherwise hand back a default Atom.
    if (e.hash == hash && e.data && e.size == text.size() && std::memcmp(e.data, text.data(), text.size()) == 0)
        return e.atom;
    e.hash = hash;
    e.atom = Atom::from_internal(text);
    // The entry must point at the atom's own text, not at the argument, which may be a view into a
    // token's buffer that the next quoted item overwrites.
    const std::string& stored = e.atom.text();
    e.data = stored.data();
    e.size = stored.size();
    return e.atom;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any radix used here, so the test "less than radix" rejects non-digits and digits
    // too big for the base alike.
    return 99;
}

}  // namespace

void Lexer::fault(std::size_t offset, std::string description) const {
    throw SyntaxFault{offset, std::move(description), true};
}

bool Lexer::skip_layout() {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    while (pos_ < n) {
        const char c = text_[pos_];
        const uint8_t k = class_of(c);
        if (k == layout) {
            ++pos_;
        } else if (k == percent) {
            const std::size_t eol = text_.find('\n', pos_);
            pos_ = eol == std::string_view::npos ? n : eol + 1;
        } else if (c == '/' && pos_ + 1 < n && text_[pos_ + 1] == '*') {
            const std::size_t close = text_.find("*/", pos_ + 2);
            if (close == std::string_view::npos) fault(pos_, "unterminated block comment");
            pos_ = close + 2;
        } else {
            break;
        }
    }
    return pos_ != start;
}

void Lexer::next(Token& tok) {
    const std::size_t n = text_.size();
    // At the end of the text a blank stands in for the missing byte; skip_layout then moves
    // nothing and layout_before comes out false.
    const char first = pos_ < n ? text_[pos_] : ' ';
    tok.layout_before = (class_of(first) == layout || class_of(first) == percent || first == '/') && skip_layout();
    // Only the fields that belong to the new kind are set below; atom, integer, var_name and the
    // others may still hold values of an earlier token.
    tok.quoted = false;
    tok.functional = false;
    tok.offset = pos_;
    if (pos_ >= n) {
        tok.kind = TokenKind::eof;
        return;
    }
    const char c = text_[pos_];
    switch (class_of(c)) {
    case small: {
        const std::size_t start = pos_;
        while (pos_ < n && is_alnum_char(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        tok.kind = TokenKind::name;
        tok.atom = intern(text_.substr(start, pos_ - start));
        break;
    }
    case capital: {
        const std::size_t start = pos_;
        while (pos_ < n && is_alnum_char(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        tok.kind = TokenKind::variable;
        tok.var_name = text_.substr(start, pos_ - start);
        return;
    }
    case digit: scan_number(tok); return;
    case symbol: {
        // A full stop counts as the end only when it opens the token: "a. " ends a term, but in
        // "=. " the loop below takes "=." as one name. The layout after the stop is left for the
        // next call.
        if (c == '.' && (pos_ + 1 == n || class_of(text_[pos_ + 1]) == layout ||
                         class_of(text_[pos_ + 1]) == percent)) {
            ++pos_;
            tok.kind = TokenKind::end;
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < n && class_of(text_[pos_]) == symbol) ++pos_;
        tok.kind = TokenKind::name;
        tok.atom = intern(text_.substr(start, pos_ - start));
        break;
    }
    case solo:
        ++pos_;
        tok.kind = TokenKind::name;
        tok.atom = intern(text_.substr(pos_ - 1, 1));
        break;
    case punct:
        if (c == '|' && pos_ + 1 < n && text_[pos_ + 1] == '|') {
            pos_ += 2;
            tok.kind = TokenKind::name;
            tok.atom = intern("||");
            break;
        }
        ++pos_;
        tok.kind = TokenKind::punct;
        tok.punct = c;
        return;
    case quote:
        scan_quoted(tok, c);
        if (tok.kind != TokenKind::name) return;
        break;
    // Reached by byte 0 and by bytes from 128 up, which have no meaning outside quotes.
    default: fault(pos_, "illegal character");
    }
    // Only names get this far, the other kinds having returned. The parenthesis must touch the
    // name: "f(" is functional, "f (" is not.
    tok.functional = pos_ < n && text_[pos_] == '(';
}

void Lexer::scan_number(Token& tok) {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    tok.kind = TokenKind::integer;
    if (text_[pos_] == '0' && pos_ + 1 < n) {
        const char mark = text_[pos_ + 1];
        if (mark == '\'') {
            pos_ += 2;
            if (pos_ >= n) fault(start, "unexpected end of file in a character code");
            const char q = text_[pos_];
            if (q == '\'') {
                // 0''' in the standard form, 0'' in the short one: a quote.
                ++pos_;
                if (pos_ < n && text_[pos_] == '\'') ++pos_;
                tok.integer = '\'';
            } else if (q == '\\') {
                // In a quoted item a backslash before a newline continues the line and yields no
                // character, but a character code needs one.
                if (pos_ + 1 < n && text_[pos_ + 1] == '\n') fault(pos_, "undefined escape sequence");
                tok.integer = escape_value(start);
            } else {
                tok.integer = static_cast<unsigned char>(q);
                ++pos_;
            }
            return;
        }
        const int radix = mark == 'x' ? 16 : mark == 'o' ? 8 : mark == 'b' ? 2 : 0;
        // Without a valid digit after the mark this is no prefix: "0xg" gives the integer 0, and
        // the next token starts at "x".
        if (radix != 0 && pos_ + 2 < n && digit_value(text_[pos_ + 2]) < radix) {
            pos_ += 2;
            uint64_t value = 0;
            for (int d; pos_ < n && (d = digit_value(text_[pos_])) < radix; ++pos_) {
                // Tested before multiplying, since unsigned arithmetic would wrap silently.
                if (value > (std::numeric_limits<uint64_t>::max() - d) / radix)
                    fault(start, "integer too large");
                value = value * radix + d;
            }
            // The limit here is 2^63 - 1, one less than for decimal digits below:
            // 0x8000000000000000 is a fault.
            if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                fault(start, "integer too large");
            tok.integer = static_cast<int64_t>(value);
            return;
        }
    }
    while (pos_ < n && class_of(text_[pos_]) == digit) ++pos_;
    bool is_float = false;
    // The point needs a digit after it, so in "1. " the integer ends before the full stop.
    if (pos_ + 1 < n && text_[pos_] == '.' && class_of(text_[pos_ + 1]) == digit) {
        is_float = true;
        pos_ += 2;
        while (pos_ < n && class_of(text_[pos_]) == digit) ++pos_;
    }
    if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        // Looks ahead with a separate position, so that "1e" or "1e+" without a digit stays the
        // integer 1 and the letter starts the next token. "1e5" is a float without any point.
        std::size_t p = pos_ + 1;
        if (p < n && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p < n && class_of(text_[p]) == digit) {
            is_float = true;
            pos_ = p;
            while (pos_ < n && class_of(text_[pos_]) == digit) ++pos_;
        }
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    if (is_float) {
        tok.kind = TokenKind::flt;
        const auto [ptr, ec] = std::from_chars(first, last, tok.flt);
        // from_chars reports overflow and underflow with the same code and stores no value, so
        // strtod, which needs a terminated copy, tells them apart: 1e400 becomes infinite and
        // faults, 1e-400 becomes 0.
        if (ec == std::errc::result_out_of_range) {
            // Underflow gives zero or a subnormal value; only overflow is a fault.
            const std::string copy(first, last);
            tok.flt = std::strtod(copy.c_str(), nullptr);
            if (std::isinf(tok.flt)) fault(start, "float out of range");
        } else if (ec != std::errc() || ptr != last) {
            fault(start, "malformed number");
        }
        return;
    }
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // One beyond the largest integer is kept for a minus sign before it.
    if (ec != std::errc() || ptr != last ||
        value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
        fault(start, "integer too large");
    tok.integer = static_cast<int64_t>(value);  // 2^63 wraps to the minimum; the parser checks
}

void Lexer::scan_quoted(Token& tok, char quote) {
    const std::size_t start = pos_;
    const std::size_t n = text_.size();
    ++pos_;
    std::string_view plain;
    bool is_plain = false;
    // Most quoted items hold no escape and no doubled quote: take them as
    // they stand.
    const std::size_t stop = text_.find_first_of(quote == '\'' ? "'\\" : quote == '"' ? "\"\\" : "`\\", pos_);
    // The first quote or backslash must be a closing quote that is not doubled. 'it''s' fails this
    // at its second quote, and an item with no stop at all fails too; both are read again from the
    // start by the slow loop, which also reports a missing end.
    if (stop != std::string_view::npos && text_[stop] == quote && (stop + 1 >= n || text_[stop + 1] != quote)) {
        plain = text_.substr(pos_, stop - pos_);
        pos_ = stop + 1;
        is_plain = true;
    } else {
        // Reuses the token's buffer. A quoted name read this way leaves its text in chars, though
        // its value is the atom.
        std::string& buf = tok.chars;
        buf.clear();
        for (;;) {
            if (pos_ >= n) fault(start, "unterminated quoted item");
            if (!quoted_char(buf, quote)) break;
        }
    }
    if (quote == '\'') {
        tok.kind = TokenKind::name;
        tok.quoted = true;
        tok.atom = intern(is_plain ? plain : std::string_view(tok.chars));
        return;
    }
    tok.kind = quote == '"' ? TokenKind::string : TokenKind::back_string;
    // The slow loop has already filled chars; only the plain view still has to be copied.
    if (is_plain) tok.chars.assign(plain);
}

bool Lexer::quoted_char(std::string& out, char quote) {
    const std::size_t n = text_.size();
    const char c = text_[pos_];
    if (c == quote) {
        if (pos_ + 1 < n && text_[pos_ + 1] == quote) {
            out.push_back(quote);
            pos_ += 2;
            return true;
        }
        ++pos_;
        return false;
    }
    if (c != '\\') {
        out.push_back(c);
        ++pos_;
        return true;
    }
    // Adds nothing to the item, yet returns true, because the item goes on.
    if (pos_ + 1 < n && text_[pos_ + 1] == '\n') {  // a continued line
        pos_ += 2;
        return true;
    }
    const int64_t value = escape_value(pos_);
    if (value <= 255)
        out.push_back(static_cast<char>(value));
    else
        append_ttfn(out, static_cast<CodePoint>(value));
    return true;
}

// Reads the escape whose backslash stands at pos_ and moves past it.
int64_t Lexer::escape_value(std::size_t item_start) {
    const std::size_t n = text_.size();
    const std::size_t backslash = pos_;
    ++pos_;
    // Text that stops right after the backslash is reported at the start of the item; the faults
    // further down point at the backslash itself.
    if (pos_ >= n) fault(item_start, "unterminated quoted item");
    const char e = text_[pos_++];
    switch (e) {
    case 'a': return 7;
    case 'b': return 8;
    case 't': return 9;
    case 'n': return 10;
    case 'v': return 11;
    case 'f': return 12;
    case 'r': return 13;
    case 'e': return 27;
    case 's': return 32;
    case 'd': return 127;
    case '\\':
    case '\'':
    case '"':
    case '`': return static_cast<unsigned char>(e);
    default: break;
    }
    int radix = 0;
    if (e == 'x') {
        radix = 16;
    } else if (e >= '0' && e <= '7') {
        radix = 8;
        // An octal escape has no mark letter, so its first digit is given back for the loop to
        // count.
        --pos_;
    } else {
        fault(backslash, "undefined escape sequence");
    }
    int64_t value = 0;
    std::size_t digits = 0;
    for (int d; pos_ < n && (d = digit_value(text_[pos_])) < radix; ++pos_, ++digits) {
        value = value * radix + d;
        // Checked after every digit, which keeps value far from overflowing however long the run
        // is.
        if (value > 0x7fffffff) fault(backslash, "character code out of range");
    }
    if (digits == 0) fault(backslash, "undefined escape sequence");
    if (pos_ < n && text_[pos_] == '\\') ++pos_;  // the closing backslash
    // Code 0 is refused, as it has no readable form in the internal encoding.
    if (value == 0) fault(backslash, "character code out of range");
    return value;
}

void Lexer::skip_past_full_stop() {
    const std::size_t n = text_.size();
    // Characters before the stop are not looked at, so "=. " counts here although next would read
    // "=." as a name. The position ends just after the stop, or at the end of the text when none
    // is found, where next gives eof.
    for (std::size_t p = text_.find('.', pos_); p != std::string_view::npos; p = text_.find('.', p + 1)) {
        if (p + 1 == n || class_of(text_[p + 1]) == layout || class_of(text_[p + 1]) == percent) {
            pos_ = p + 1;
            return;
        }
    }
    pos_ = n;
}

}  // namespace eng
