/*
 * Both press goals fail at once, binding nothing and changing no session state.
 */
#include "interaction/object_press_stand_in.h"

namespace eng {

bool click_obj(const Term&, const Term&, const Term&, const Term&) { return false; }

bool click_text(const Term&, const Term&, const Term&, const Term&) { return false; }

}  // namespace eng
