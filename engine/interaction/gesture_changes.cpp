#include "interaction/gesture_changes.h"

#include "model/edit_journal.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"

namespace eng {
namespace {

// The gesture a press began, until its release.  Journals of single goals
// (an edit scope, a load) nest inside its journal and are closed before
// the goal ends, so between goals the gesture's is the innermost one.
struct OpenGesture {
    std::optional<Term> top;
    std::optional<std::size_t> journal;
};

std::optional<OpenGesture>& open_gesture() {
    static std::optional<OpenGesture> gesture;
    return gesture;
}

bool waiting(const std::optional<Term>& top) { return top ? move_to_record(*top) : move_to_record(); }

// A journal when something waits for the next move end already.
std::optional<std::size_t> journal_if_waiting(const std::optional<Term>& top) {
    if (!waiting(top)) return std::nullopt;
    return open_edit_journal();
}

}  // namespace

void begin_gesture(const std::optional<Term>& top) {
    if (open_gesture() && open_gesture()->journal) close_edit_journal();
    open_gesture() = OpenGesture{top, journal_if_waiting(top)};
}

GestureRelease::GestureRelease(const std::optional<Term>& top) {
    std::optional<OpenGesture>& open = open_gesture();
    if (open) {
        top_ = open->top;
        journal_ = open->journal;
    } else {
        top_ = top;
        journal_ = journal_if_waiting(top);
    }
    open.reset();
}

GestureRelease::~GestureRelease() {
    if (!settled_) take_back();
}

void GestureRelease::keep() {
    if (settled_) return;
    settled_ = true;
    if (journal_) close_edit_journal();
}

bool GestureRelease::take_back() {
    if (settled_) return false;
    settled_ = true;
    if (journal_) {
        const bool changed = edit_journal_holds_changes(*journal_);
        take_back_edit_journal(*journal_);
        return changed;
    }
    // The drawing's caches alone are left pending, as a move end leaves
    // them.
    if (!waiting(top_)) return false;
    if (top_) restart_move(*top_);
    else restart_move();
    return true;
}

OutsideGesture::OutsideGesture()
    : place_(edit_journal_place()),
      journal_from_end_(open_gesture() && !open_gesture()->journal && !waiting(open_gesture()->top)) {}

OutsideGesture::~OutsideGesture() {
    keep_edit_journal_since(place_);
    std::optional<OpenGesture>& open = open_gesture();
    // Only between goals, where no journal of a goal is open.
    if (journal_from_end_ && open && !open->journal && !edit_journal_open()) open->journal = open_edit_journal();
}

}  // namespace eng
