// Work owed: what a clean-up could not finish for want of memory, even on
// the room kept aside (a window to draw again, what is left of a closed
// model to remove, log records to write, a new model to withdraw, a step
// to take back, the windows of submodels a step took away to close, a
// window to forget, the telling that a model's autosave stopped, a tool or
// mode choice to make or to put back, the facts of a pointer gesture to
// put back), noted where
// noting asks for no memory and finished as soon as a goal ends with
// room.  Each kind of work is finished by the folder that knows how,
// through the finisher it fills at start-up.
#pragma once

#include <cstdint>

#include "terms/atom.h"

namespace eng {

// Finished in this order, the redraws last.
enum class OwedWork : std::uint8_t {
    redraw,              // a window (Atom(): every window) to draw its model whole
    closed_model,        // what is left of a top-level model whose window the front end closed
    held_records,        // a model's log records held where memory ran short on their way
    desktop_withdrawal,  // a new top-level model that did not stand, the window made for it
    taking_back,         // a top-level model to take a step's enactment back in
    gone_models_windows, // the windows whose submodel an Undo or Redo took away, to close (Atom())
    window_to_forget,    // a window the front end has closed
    autosave_told,       // a model whose autosave stopped, its log's name to tell
    mode_chosen,         // a mode to choose, once the goal's step stood; the mode it found
    tool_chosen,         // a class to add chosen, once the goal's step stood; the mode it found
    choice_put_back,     // a tool or mode choice not made, to put back as it was before
    gesture_put_back,    // the gesture's session facts as a press or motion not made found them (last)
};

// Notes `what` about `subject`, with `detail` for its finisher; work noted
// twice is owed once, with the later detail.  Where the table is full the
// redraws owed give way to one of every window; where that leaves no room,
// the kind is owed for every subject (Atom()), which not every kind can be
// finished for.  Asks for no memory.
void owe_work(OwedWork what, Atom subject, Atom detail = Atom()) noexcept;

// The work is no longer owed: done, or its subject gone.
void settle_work(OwedWork what, Atom subject) noexcept;

bool work_owed(OwedWork what, Atom subject) noexcept;

// Nothing owed any more: the windows and models it was owed to are gone.
void forget_owed_work() noexcept;

// Whether work is owed that leaves a model other than whole, a log
// untold or a window counted that the front end has closed: any but a
// redraw, or records held, which go out before their model's next record
// whatever comes first.  Until it is done no goal may act on the models
// as whole.
bool model_work_owed() noexcept;

// Finishes `subject`'s work of its kind (Atom(): every subject's), or
// raises std::bad_alloc where memory runs short, the work staying owed;
// work whose finisher raises any other error can never be done, and is
// no longer owed.
using OwedWorkFinisher = void (*)(Atom subject, Atom detail);
void finish_owed_work_by(OwedWork what, OwedWorkFinisher finish);

// Every work owed finished, each on the room kept aside, the model work
// before the redraws (a taking back changes what the windows are to
// draw); what still runs short stays owed.  With `redraws` false, the
// windows are left owed their redraws.  Never raises.
void finish_owed_work(bool redraws = true) noexcept;

// Before a goal from the front end: the model work owed finished; false
// where some of it still runs short, or where the table is left without
// room for the work one goal may owe (held records fill it), and the goal
// is to be refused for want of memory rather than drop work it owes.
// Never raises.
bool models_settled() noexcept;

}  // namespace eng
