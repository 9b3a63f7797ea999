/*
 * Passes progress calls on to the front end's progress box; once provide_progress_messages has
 * filled the hook, messages raised through it arrive at reassure_user as well.
 */
#include "dialog/progress_messages.h"

#include "frontend/progress_box.h"
#include "modelfiles/service_hooks.h"

namespace eng {

bool start_progress_dialogue(const Term& owner) { return tk_start_progress_dialogue(owner); }

bool reassure_user(const Term& key, const Term& arguments) {
    tk_update_infobox(key, arguments);
    return true;
}

bool finish_progress_dialogue() { return tk_finish_progress_dialogue(); }

void provide_progress_messages() {
    hooks::reassure_user.fill([](const Term& key, const Term& arguments) { reassure_user(key, arguments); });
}

}  // namespace eng
