// The changes of one pointer gesture, from its press to its release, so
// that a release that fails or raises can take back what its gesture
// changed and nothing else: changes that were waiting for the next move
// end before the press (a window resized, a visible area grown, a drawing
// area fitted to an opened model) stay pending.
//
// When nothing of the gesture's top-level model waits to be recorded as
// the gesture begins, all that is pending for it when the release fails
// is the gesture's, and is withdrawn (restart_move/1; of every model when
// the top-level model is not known).  Otherwise, and for a press that
// draws a link, an edit journal (model/edit_journal.h) is opened at the
// press and stays open across the drags up to the release, and the
// release takes back what it recorded: the journal is kept for those cases
// alone, since a long drag of the selection fills it with every position
// the motions pass, while drawing a link changes nothing until the
// release.  A move end or an abandoned move during the gesture (a caption
// committed by the press, a dialog that a double click opens) puts what
// came before it out of reach; only what followed is taken back.
#pragma once

#include <cstddef>
#include <optional>

#include "terms/term.h"

namespace eng {

// begin_gesture/1 (Top): at a press in a window of the top-level model
// Top (none when it is not known).  A gesture whose release never came is
// closed, keeping its changes, and a new one begins.
void begin_gesture(const std::optional<Term>& top);

// Whether a press began a gesture whose release has not begun.
bool gesture_open();

// The gesture a release ends: the one its press began, or, for a release
// without a press, one that begins now in the top-level model Top.  Once
// the release is settled the gesture is kept or taken back; when neither
// is asked (the release left by an exception), it is taken back.
class GestureRelease {
public:
    explicit GestureRelease(const std::optional<Term>& top);
    ~GestureRelease();
    GestureRelease(const GestureRelease&) = delete;
    GestureRelease& operator=(const GestureRelease&) = delete;

    // The gesture's changes stand.
    void keep();
    // The gesture's changes are taken back; true when there was any that
    // a move end would record.
    bool take_back();
    // The top-level model of the gesture, when it is known.
    const std::optional<Term>& top() const { return top_; }

private:
    std::optional<Term> top_;
    std::optional<std::size_t> journal_;  // its mark, when the gesture keeps one
    bool settled_ = false;
};

// A goal that is no part of a gesture may come between its press and its
// release: the canvas scrolled or the window resized while a drag goes
// on, a menu chosen after a press that opened the context menu.  What
// such a goal changes, for as long as this lives, is never taken back by
// the gesture's release.  Without a journal that holds only while the
// gesture has changed nothing yet: the gesture then keeps a journal from
// the end of the goal on.  Once it has, a release that fails withdraws the
// goal's changes with its own.
class OutsideGesture {
public:
    OutsideGesture();
    ~OutsideGesture();
    OutsideGesture(const OutsideGesture&) = delete;
    OutsideGesture& operator=(const OutsideGesture&) = delete;

private:
    std::size_t place_;
    bool journal_from_end_;
};

}  // namespace eng
