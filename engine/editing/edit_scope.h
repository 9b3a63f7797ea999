// The edit scope: an editing verb that fails or raises leaves no trace.
// Everything the verb changes through the model vocabulary is journalled
// (model/edit_journal.h); when it fails or raises, the changes are taken
// back without logging, pending change-log entries it cancelled come back
// in their places, and the bindings it made are undone.  Scopes nest: an
// inner verb that succeeds inside an outer one that then fails is taken
// back with the outer one.
//
// Not taken back: unique-name counters and commands already sent.  The
// relations that change the model and then fail on purpose (their callers
// run them for the effect) do not use a scope.
#pragma once

#include <utility>

#include "model/edit_journal.h"
#include "support/spare_room.h"
#include "terms/trail.h"

namespace eng {

class EditScope {
public:
    EditScope() : trail_mark_(trail().mark()), journal_mark_(open_edit_journal()) {}
    // Left by an exception, the scope takes its changes back, with the
    // room kept aside for it.  When that finds no memory (or raises
    // otherwise), the exception that left the scope goes on all the same,
    // since a throw from here would end the engine: the bindings are
    // undone, and the changes not taken back stay, each whole with its log
    // entries, for an enclosing scope to take back (model/edit_journal.h).
    ~EditScope() {
        if (settled_) return;
        try {
            const SpareRoomInUse room;
            take_back();
        } catch (...) {
            trail().undo_to(trail_mark_);
        }
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

    // Keeps the changes when the verb succeeded, takes them back when it
    // failed; gives the verb's outcome.
    bool settle(bool succeeded) {
        if (succeeded) {
            settled_ = true;
            close_edit_journal();
        } else {
            take_back();
        }
        return succeeded;
    }

private:
    void take_back() {
        settled_ = true;
        take_back_edit_journal(journal_mark_);
        trail().undo_to(trail_mark_);
    }

    TrailMark trail_mark_;
    std::size_t journal_mark_;
    bool settled_ = false;
};

// Runs verb() (returning bool) as one edit: all or nothing.
template <class Verb>
bool as_one_edit(Verb&& verb) {
    EditScope scope;
    return scope.settle(std::forward<Verb>(verb)());
}

}  // namespace eng
