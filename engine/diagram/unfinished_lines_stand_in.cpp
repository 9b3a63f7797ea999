/*
 * Gives model editing a removal of unfinished lines that does nothing and succeeds.
 */
#include "diagram/unfinished_lines_stand_in.h"

#include "editing/interface_services.h"

namespace eng {

bool remove_old_incomplete() { return true; }

void provide_unfinished_lines_stand_in() {
    hooks::remove_old_incomplete.fill([] { return remove_old_incomplete(); });
}

}  // namespace eng
