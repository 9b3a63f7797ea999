/*
 * Defines the hook through which fragment loading merges model text.
 */
#include "editing/model_file_services.h"

namespace eng::hooks {

Hook<std::optional<Term>(const Term& target, const Term& file)> merge_model_text("ryn_merge");

}  // namespace eng::hooks
