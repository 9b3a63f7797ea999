// Room in the change log for entries taken out that are to be entered
// again (relog_additions, change_log.h), taken before they leave: putting
// them back then asks for no memory while the room lasts, and
// relog_additions enters them all or, memory running out as it takes what
// room is missing, none.
#pragma once

#include <cstddef>

namespace eng {

void make_room_to_relog(std::size_t n);

}  // namespace eng
