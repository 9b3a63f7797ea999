// Long initialiser texts broken into lines of the program file.
#pragma once

#include <string_view>

#include "codegen/target_language.h"
#include "text/file_streams.h"

namespace eng {

// split_lines/3: writes `text`, ending a line after the shortest stretch
// that (a) ends in a line feed of the text, or (b) is longer than 30
// characters and ends in the closing pair "}," (C++) or "} " (Tcl), or (c)
// is longer than 300 characters and ends in the separator "," or " ".  A
// Tcl line ended by (b) or (c) gets a backslash before its line end, since
// the command goes on.  What is left when no stretch qualifies is written
// without a line end.
//
// A break by (b) or (c) is never made inside a C++ string literal, nor
// after a character that a backslash escapes in Tcl: either would change
// the text of a constant.
void split_lines(Language language, std::string_view text, OutputStream& stream);

}  // namespace eng
