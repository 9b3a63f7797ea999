// A tool or mode chosen stands whole or not at all: the editing mode (and
// with it the cursor and whether captions are edited in place), the
// caption in editing, and the class a press adds.
#pragma once

#include <new>
#include <optional>

#include "support/spare_room.h"
#include "terms/term.h"

namespace eng {

// What a choice changes, as it was before the choice.
class ChoiceBefore {
public:
    ChoiceBefore();
    // The mode as it was, so that the choice made again changes it whole.
    void put_back_mode() const;
    // Everything as it was, the front end told again.
    void put_back() const;

private:
    std::optional<Term> mode_, adding_, focus_;
};

// Runs choose() (a link waiting for its finish given up, then
// menu_select/1 or mode_select/1).  A choice that runs out of memory part
// way is made again from its start on the room kept aside, the mode it
// found put back first, so that it is made whole; where even that runs
// short, the mode, the cursor, the caption in editing and the class to add
// are put back as they were, as far as memory allows, and the choice
// fails.  Whether the choice was made; memory running out never raises
// from here.
template <class Choose>
bool chosen_whole(Choose choose) {
    std::optional<ChoiceBefore> before;
    try {
        before.emplace();
        return choose();
    } catch (const std::bad_alloc&) {
    }
    bool made = false;
    if (run_on_spare_room([&] {
            if (before)
                before->put_back_mode();
            else
                before.emplace();
            made = choose();
        }))
        return made;
    if (before) run_on_spare_room([&] { before->put_back(); });
    return false;
}

}  // namespace eng
