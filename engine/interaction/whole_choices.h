// A tool or mode chosen stands whole or not at all: the editing mode (and
// with it the cursor and whether captions are edited in place), the
// caption in editing, and the class a press adds.
#pragma once

#include <new>
#include <optional>

#include "support/owed_work.h"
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
    // The mode as it was; none when there was none.
    Atom mode() const noexcept;

private:
    std::optional<Term> mode_, adding_, focus_;
};

// A choice whose putting back ran short even on the room kept aside: it
// is put back as work owed, which asks for no memory.
void owe_putting_back(const ChoiceBefore& before) noexcept;

// Start-up: fills the finishers of the choices owed.
void provide_whole_choices();

// A choice the goal can no longer leave undone, a step of it having stood
// (the caption's commit): OwedWork::mode_chosen or tool_chosen, and the
// mode or class chosen.
struct OwedChoice {
    OwedWork kind;
    Atom chosen;
};

// Runs choose() (a link waiting for its finish given up, then
// menu_select/1 or mode_select/1).  A choice that runs out of memory part
// way is made again from its start on the room kept aside, the mode it
// found put back first, so that it is made whole; where even that runs
// short, the mode, the cursor, the caption in editing and the class to add
// are put back as they were (as work owed, should that run short too), and
// the choice fails.  Once a step of the goal stood (`owed`), the choice is
// made all the same: as work owed, which asks for no memory and is done
// before the next goal from the front end acts.  Whether the choice was
// made, or is owed; memory running out never raises from here.
template <class Choose>
bool chosen_whole(Choose choose, std::optional<OwedChoice> owed = std::nullopt) {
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
    if (owed) {
        owe_work(owed->kind, owed->chosen, before ? before->mode() : Atom());
        return true;
    }
    if (before && !run_on_spare_room([&] { before->put_back(); })) owe_putting_back(*before);
    return false;
}

}  // namespace eng
