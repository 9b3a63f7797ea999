#include "interaction/gesture_changes.h"

#include <optional>

namespace eng {
namespace {

// The mark of the open gesture's journal.  Journals of single goals
// (an edit scope, a load) nest inside it and are closed before the goal
// ends, so between goals the gesture's is the innermost one.
std::optional<std::size_t>& open_gesture() {
    static std::optional<std::size_t> mark;
    return mark;
}

}  // namespace

void begin_gesture() {
    if (open_gesture()) close_edit_journal();
    open_gesture() = open_edit_journal();
}

GestureRelease::GestureRelease() {
    std::optional<std::size_t>& open = open_gesture();
    mark_ = open ? *open : open_edit_journal();
    open.reset();
}

GestureRelease::~GestureRelease() {
    if (!settled_) take_back();
}

void GestureRelease::keep() {
    if (settled_) return;
    settled_ = true;
    close_edit_journal();
}

bool GestureRelease::take_back() {
    if (settled_) return false;
    settled_ = true;
    const bool changed = edit_journal_holds_changes(mark_);
    take_back_edit_journal(mark_);
    return changed;
}

}  // namespace eng
