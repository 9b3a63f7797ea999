// Small lookups that the input-link relations share: the first value a
// model relation gives, the container in which an element is drawn, and
// captions as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng::lookups {

// The value the relation binds its argument to on its first answer, the
// bindings undone; empty when it has none.
std::optional<Term> first_value(FunctionRef<bool(const Term& out)> relation);

// The container in which the element is drawn (find_all_comps/2, first
// answer): `root` for a top-level model, empty for `root` itself.
std::optional<Term> drawn_in(const Term& element);

// The element's caption as text; a blank when it has none (an unnamed
// relation), so that texts made from it are always whole.
std::string caption_text(const Term& element);

// The caption between two double-quote characters.
std::string quoted_caption(const Term& element);

// The elements of a proper list; empty for anything else.
std::vector<Term> list_items(const Term& list);

}  // namespace eng::lookups
