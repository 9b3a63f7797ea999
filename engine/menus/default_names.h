// The default file name that the save question, the listing, the interface
// file, the exports and the build's export requests offer for a model.
#pragma once

#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

// The name part of a file name: the text after its last "/" (a backslash
// separates nothing), without its last "." and what follows, then
// Extension.
std::string default_name_text(std::string_view file, std::string_view extension);

// get_default_export_name/3 (Model, Extension, Name): the default name
// from the model's recorded file, or from `untitled` when it has none, as
// an atom.  Always succeeds.
Term get_default_export_name(const Term& model, const std::string& extension);

// Start-up: the build requests reach the default names through their hook.
void provide_default_names();

}  // namespace eng
