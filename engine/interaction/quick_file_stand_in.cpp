/*
 * Gives the last part of a model's recorded file name, or the front end's `unsaved` text when no
 * file is recorded.
 */
#include "interaction/quick_file_stand_in.h"

#include <cctype>

#include "frontend/messages.h"
#include "session/session_state.h"
#include "support/atom_helpers.h"

namespace eng {

std::optional<std::string> quick_file(const Term& model) {
    const Term file = Term::var();
    if (!get_model_file(model, file)) return expand_message(Term::atom("unsaved"));
    const std::optional<std::string> name = atomic_text(file);
    if (!name) return std::nullopt;
    if (const auto slash = name->rfind('/'); slash != std::string::npos) return name->substr(slash + 1);
    // `c:tank` gives `tank`; the cast keeps isalpha defined for chars that are negative.
    if (name->size() >= 2 && std::isalpha(static_cast<unsigned char>((*name)[0])) && (*name)[1] == ':')
        return name->substr(2);
    return std::nullopt;
}

}  // namespace eng
