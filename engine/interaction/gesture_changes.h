// The changes of one pointer gesture, from its press to its release.  A
// press opens an edit journal (model/edit_journal.h) that stays open
// across the drags up to the release, so that a release that fails or
// raises can take back what its gesture changed and nothing else: changes
// that were waiting for the next move end before the press (a window
// resized, a visible area grown, a drawing area fitted to an opened
// model) stay pending.  A move end or an abandoned move during the
// gesture (a caption committed by the press, a dialog that a double click
// opens) puts what came before it out of reach; only what followed is
// taken back.
#pragma once

#include "model/edit_journal.h"

namespace eng {

// begin_gesture/0: at a press.  A gesture whose release never came is
// closed, keeping its changes, and a new one begins.
void begin_gesture();

// A goal that is no part of a gesture may come between its press and its
// release: the canvas scrolled or the window resized while a drag goes
// on, a menu chosen after a press that opened the context menu.  What
// such a goal changes, for as long as this lives, is never taken back by
// the gesture's release.
class OutsideGesture {
public:
    OutsideGesture() : place_(edit_journal_place()) {}
    ~OutsideGesture() { keep_edit_journal_since(place_); }
    OutsideGesture(const OutsideGesture&) = delete;
    OutsideGesture& operator=(const OutsideGesture&) = delete;

private:
    std::size_t place_;
};

// The gesture a release ends: the one its press began, or, for a release
// without a press, one that begins now.  Once the release is settled the
// gesture is kept or taken back; when neither is asked (the release left
// by an exception), it is taken back.
class GestureRelease {
public:
    GestureRelease();
    ~GestureRelease();
    GestureRelease(const GestureRelease&) = delete;
    GestureRelease& operator=(const GestureRelease&) = delete;

    // The gesture's changes stand.
    void keep();
    // The gesture's changes are taken back; true when there was any.
    bool take_back();

private:
    std::size_t mark_;
    bool settled_ = false;
};

}  // namespace eng
