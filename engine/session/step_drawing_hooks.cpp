#include "session/step_drawing_hooks.h"

namespace eng {

void redisplay_border_stand_in(const Term&) {}
void adjust_submodel_internals_stand_in(const Term&) {}
void make_any_links_follow_stand_in(const Term&) {}
void tweak_link_connections_stand_in(const Term&, const Term&) {}

}  // namespace eng

namespace eng::hooks {

Hook<void(const Term& element)> redisplay_border("redisplay_border", redisplay_border_stand_in);
Hook<void(const Term& pair)> adjust_submodel_internals("adjust_submodel_internals",
                                                       adjust_submodel_internals_stand_in);
Hook<void(const Term& element)> make_any_links_follow("make_any_links_follow", make_any_links_follow_stand_in);
Hook<void(const Term& element, const Term& flag)> tweak_link_connections("tweak_link_connections",
                                                                         tweak_link_connections_stand_in);

}  // namespace eng::hooks
