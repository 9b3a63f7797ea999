// Renaming in equation text: when the names under which a component's inputs
// appear change, the typed text follows, every whole-name occurrence of an
// old name replaced by the new one and every other character left as it was.
#pragma once

#include <span>
#include <vector>

#include "terms/term.h"

namespace eng {

// Text as character codes; between the two passes of one renaming it also
// holds the marker, which no text holds otherwise.
using Codes = std::vector<int>;
inline constexpr int elided_name = -1;

// update_substrings/4: Text with each pair of OldUses and NewUses (use/4
// terms, paired by position) applied in turn, each to the text the one
// before left: every whole-name occurrence of the old use's name (its third
// field, written unquoted) becomes the new use's name.  Stops at the end of
// the shorter list, or at the first pair whose elements are not both use/4
// terms.  Always succeeds.
Codes update_substrings(const Codes& text, const Term& old_uses, const Term& new_uses);

// elide/3: Text with every whole-name occurrence of OldName replaced by one
// marker.  An occurrence is a whole name when the code after it is no name
// continuer and starts_name/1 fails for the codes before it.  Each
// replacement is followed by a new search from the start.  An empty
// OldName elides nothing.
Codes elide(const Codes& old_name, const Codes& text);

// inflate/3: Marked with every marker replaced by NewName.
Codes inflate(const Codes& new_name, const Codes& marked);

// starts_name/1: the codes end in a name starter followed only by digits,
// so that a name right after them would continue a longer name.
bool starts_name(std::span<const int> codes);

}  // namespace eng
