// The engine's internal text encoding.  Every text inside the engine is
// bytes in this encoding: a code point U is held as the single byte U when
// 7 <= U <= 13, or 32 <= U <= 191 and U is not 88 (the letter X); every other
// code point is an escape, X followed by a digit run (see spinout_ttfn).
// Text is converted from UTF-8 where it enters the engine and back where it
// leaves.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace eng {

// atom_heart/1: the 63 digits of escapes, in order of their worth.  The
// first 32 are non-final digits worth their position; the other 31 are final
// digits worth their position less 31 (1 to 31).
std::string_view atom_heart();

// unicode_to_ttfn/2: the unit that holds u (a plain byte or an escape).
std::string unicode_to_ttfn(CodePoint u);

// spinout_ttfn/2: the shortest digit run of v, least significant digit
// first, without the leading X.
std::string spinout_ttfn(CodePoint v);

// ttfn_to_unicode/2: the code point of `unit` when it is exactly one unit.
// Reading is lenient: any byte but X stands for its own value.
std::optional<CodePoint> ttfn_to_unicode(std::string_view unit);

// convert_ttfn/2: the value of `digits` when they are exactly one digit run
// (non-final digits, then one final digit).  Empty otherwise, and when the
// value does not fit in 64 bits.
std::optional<CodePoint> convert_ttfn(std::string_view digits);

// all_utf8_to_ttfn/2: the internal text of a whole UTF-8 byte string,
// decoded strictly left to right one sequence at a time.  Empty when a
// sequence is cut short or a continuation byte is below 128.  Code point 0,
// which has no readable internal form, comes in as U+FFFD.
std::optional<std::string> all_utf8_to_ttfn(std::string_view bytes);

// Bytes that are not UTF-8 taken one code point per byte (Latin-1), into
// the internal encoding; byte 0 comes in as U+FFFD.
std::string latin1_to_ttfn(std::string_view bytes);

// Internal text converted to UTF-8 up to its first unreadable unit: an X
// not followed by a complete digit run, or an escape whose value has no
// UTF-8 form.  `unreadable` is the rest from that X on (a view into the
// converted text), empty when the whole text converted.
struct Utf8Text {
    std::string bytes;
    std::string_view unreadable;
    bool complete() const { return unreadable.empty(); }
};

// all_ttfn_to_utf8/2, for the front-end command path: converts what reads
// and, when a rest does not, writes to `report` the line
//   Could not convert [88,85] to unicode
// (the rest as a list of codes), unflushed.  The caller decides what an
// incomplete result means.
Utf8Text all_ttfn_to_utf8(std::string_view text, std::ostream& report);

// The whole text as UTF-8, for writers that must not cut a record short
// (files): an unreadable rest raises
//   error(representation_error(unicode), unconvertible(Offset, Codes))
// with the byte offset of the rest and its first codes.
std::string all_ttfn_to_utf8_or_raise(std::string_view text);

// The unit of u appended to out.
void append_ttfn(std::string& out, CodePoint u);

}  // namespace eng
