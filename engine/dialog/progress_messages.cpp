#include "dialog/progress_messages.h"

#include "frontend/progress_box.h"
#include "modelfiles/service_hooks.h"

namespace eng {

bool reassure_user(const Term& key, const Term& arguments) {
    tk_update_infobox(key, arguments);
    return true;
}

void provide_progress_messages() {
    hooks::reassure_user.fill([](const Term& key, const Term& arguments) { reassure_user(key, arguments); });
}

}  // namespace eng
