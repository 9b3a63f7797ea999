// The context search: the components of the Edit menu's model, and of
// every submodel inside it, whose caption, equation or description (or
// comment) holds a text, A to Z matched without case.  The identifiers
// found are handed to the front end in fromProlog.
#pragma once

#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// context_find/3 (Window, Text, Field): sets fromProlog to {}, then appends
// the identifier of each candidate once per value of Field (caption,
// equation or description) that holds Text: the Edit menu's model's own
// elements first, then each container inside it, depth first, each in the
// store's order.  Candidates are the elements that appear by themselves.
// Always succeeds.
bool context_find(const Term& window, const Term& text, const Term& field);

// squint_at/2: A to Z lowered, a line feed made a blank, every other code
// (the letters of escapes too) unchanged.
std::string squint_at(std::string_view text);

// is_infix/2 (Part, Whole): Part occurs in Whole as an unbroken run.
bool is_infix(std::string_view part, std::string_view whole);

}  // namespace eng
