// The legibility pass that equation and library text goes through before
// the term reader sees it.  For now it removes "%" comments and leaves all
// other text as it is.
#pragma once

#include <string>
#include <string_view>

#include "terms/function_ref.h"

namespace eng {

// make_legible_for_prolog/3: `text` (internal encoding) made ready for the
// term reader.  At each "%" that starts a comment, comment_flag is asked;
// when it says yes, the "%" and the rest of its line, line feed included,
// become one line feed.  A "%" inside a quoted item ('...', "...", `...`),
// a character code 0'% or a /* */ comment starts no comment.
std::string make_legible_for_prolog(std::string_view text, FunctionRef<bool()> comment_flag);

}  // namespace eng
