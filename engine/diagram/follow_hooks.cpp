#include "diagram/follow_hooks.h"

namespace eng::hooks {

Hook<void(const Term& element)> make_links_follow("make_links_follow");

}  // namespace eng::hooks
