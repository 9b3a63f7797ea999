/*
 * Defines the progress hook, whose default passes key and arguments unchanged to
 * tk_update_infobox.
 */
#include "modelfiles/progress.h"

#include "frontend/progress_box.h"

namespace eng {

Hook<void(const Term& key, const Term& arguments)> show_progress(
    "reassure_user", [](const Term& key, const Term& arguments) { tk_update_infobox(key, arguments); });

}  // namespace eng
