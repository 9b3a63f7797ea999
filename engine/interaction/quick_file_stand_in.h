// Stand-in for the short file name the drawing shows for a model, until
// the drawing of diagrams in windows provides it.  The later version
// replaces this function in place.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// quick_file/2 (Model, Text): when a model file is recorded for the model,
// the text after its last "/" (after the drive letter and colon of a name
// without "/"; empty for any other name without "/"); otherwise the front
// end's text for the message key `unsaved`.
std::optional<std::string> quick_file(const Term& model);

}  // namespace eng
