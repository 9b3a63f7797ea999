// The legibility pre-pass: equation text, and library files, rewritten into
// standard term syntax before the term reader sees them.  Every name
// becomes a quoted atom (never a variable), a name that is an operator of
// the reader but no equation operator or macro head goes in parentheses,
// ! and != become not and '!=', % becomes '%' (or, in library files, starts
// a comment), /* */ becomes a line feed, a backslash outside quotes goes,
// and every number is normalised by the front end (EatNumber).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// make_legible_for_prolog/3: the legible form of `text` (internal
// encoding).  With strip_comments a "%" starts a comment running to the end
// of its line, and a lone "_" stays an anonymous variable.  Errors of the
// EatNumber exchange pass on.
std::string make_legible_for_prolog(std::string_view text, bool strip_comments);

// The pre-pass of library files (comments stripped), in the shape the code
// stream takes for its text pass.
std::string legible_library_text(std::string_view text);

// The bytes of the character at text[i]: one, or for an escape of the
// internal encoding the X and its digit run.
std::size_t character_length(std::string_view text, std::size_t i);

// double_backslashes/2: every backslash written twice.
std::string double_backslashes(std::string_view text);

// The text sent to the front end for the number that begins `rest`: up to
// (not including) the first brace, backslash, blank, line feed or carriage
// return, or full stop followed by a line feed, carriage return, tab or
// blank; at most 255 characters (an escape of the internal encoding is one
// character).
std::string_view number_sample(std::string_view rest);

// bite_off_number/3 for `rest`, which begins with a number: the front end's
// normal form of it and the bytes of `rest` it took.  Empty when the reply
// has no blank, or its count is below 1 or beyond the sample, so that a bad
// reply can neither stall the scan nor swallow text the front end never
// saw.  A count that is no integer raises type_error(integer, Count); an
// error reply passes on.
struct BittenNumber {
    std::string replacement;
    std::size_t taken;
};
std::optional<BittenNumber> bite_off_number(std::string_view rest);

}  // namespace eng
