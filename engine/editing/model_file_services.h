// What model editing asks of the model files, a later folder: merging a
// model text file into a node.  The model files fill the hook at start-up.
#pragma once

#include <optional>

#include "terms/hooks.h"

namespace eng::hooks {

// ryn_merge/5 (Target, File, _, _, Mapping): reads the model text in File
// into Target and gives the identifier mapping; empty when the text cannot
// be read as model text.
extern Hook<std::optional<Term>(const Term& target, const Term& file)> merge_model_text;

}  // namespace eng::hooks
