/*
 * Gives the select-all hook a callable that leaves selections untouched.
 */
#include "menus/select_all_in_stand_in.h"

#include "compiler/build_services.h"

namespace eng {

void provide_select_all_in_stand_in() {
    hooks::select_all_in.fill([](const Term&, const Term&) {});
}

}  // namespace eng
