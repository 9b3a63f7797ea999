/*
 * Fills model editing's merge hook with a call to ryn_merge that hands back the load's mapping, or
 * nothing when the merge fails.
 */
#include "modelfiles/editing_services.h"

#include "editing/model_file_services.h"
#include "modelfiles/model_text_reader.h"

namespace eng {

void provide_model_merge() {
    hooks::merge_model_text.fill([](const Term& target, const Term& file) -> std::optional<Term> {
        const std::optional<LoadResult> loaded = ryn_merge(target, file, Term::var());
        if (!loaded) return std::nullopt;
        return loaded->mapping;
    });
}

}  // namespace eng
