// Rewriting hooks that re-encode atoms, in the shape the rewriting walk of
// the equation language gives its rules: Hook(Extra, Sub, New, Again).  The
// model upgrade to version 8 re-encodes the atoms of old values with
// reEncode; deEncode is its inverse.
#pragma once

#include "terms/term.h"

namespace eng {

// reEncode/4: when `sub` is an atom and `again` is 0 or unbound (it becomes
// 0), `new_term` is unified with the atom's text read as UTF-8 into the
// internal encoding, or, when the text is not valid UTF-8, with each byte
// taken as a code point of its own (Latin-1).  A text that reads as a number
// gives that number.  Fails for anything that is not an atom.
bool reEncode(const Term& extra, const Term& sub, const Term& new_term, const Term& again);

// deEncode/4: as reEncode, with the atom's internal text written as UTF-8.
// A text with an unreadable escape raises the error of
// all_ttfn_to_utf8_or_raise rather than giving a truncated atom.
bool deEncode(const Term& extra, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
