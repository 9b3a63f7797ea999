// The chooser of the file a program is exported to.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// get_program_file/3 (Default, Window, File): "ChooseFile {Default}
// {Export to:} 1 Window"; the answer as an atom, empty when the user
// cancelled (an empty answer).
std::optional<Term> get_program_file(const Term& default_name, const Term& window);

}  // namespace eng
