#include "interaction/gesture_changes.h"

#include "interaction/new_links.h"
#include "model/class_catalogue.h"
#include "model/edit_journal.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"

namespace eng {
namespace {

// The gesture a press began, until its release.  Its journal, when it
// keeps one, is opened between goals, where no other is open: journals of
// single goals (an edit scope, a load) nest inside it and are closed
// before their goal ends, so between goals it is the only one open.  A
// release that comes while another goal still runs (nested in it, and so
// perhaps inside its journals) cannot take it back alone: the release
// then withdraws what is pending, and the journal is closed as soon as it
// is the only one open again.
struct OpenGesture {
    std::optional<Term> top;
    std::optional<std::size_t> journal;
};

std::optional<OpenGesture>& open_gesture() {
    static std::optional<OpenGesture> gesture;
    return gesture;
}

// A gesture's journal that could not be closed when its gesture ended.
bool& journal_left_open() {
    static bool left = false;
    return left;
}

bool only_journal_open() { return edit_journal_depth() == 1; }

// Closes a journal left by a gesture once it is the only one open.
void close_left_journal() {
    if (!journal_left_open() || !only_journal_open()) return;
    close_edit_journal();
    journal_left_open() = false;
}

// The journal a gesture ends with: closed when it is the only one open,
// else left to be closed later.
void end_journal() {
    if (only_journal_open()) close_edit_journal();
    else journal_left_open() = true;
}

bool waiting(const std::optional<Term>& top) { return top ? move_to_record(*top) : move_to_record(); }

// A press that draws a link: the drags that follow change nothing in the
// model, so a journal costs them nothing, and it keeps what a goal between
// the press and the release changes (a scroll) out of the release's reach
// once the press has made the link's start.
bool draws_a_link() {
    const Term cls = Term::var();
    TrailScope undo;
    return doing_add(cls) && is_class_of_sort(cls, Term::atom("line"));
}

// A journal when something waits for the next move end already, or for a
// press that draws a link; one that spans goals only when none is open.
std::optional<std::size_t> journal_if_waiting(const std::optional<Term>& top, bool spanning) {
    if (!(waiting(top) || (spanning && draws_a_link())) || (spanning && edit_journal_open())) return std::nullopt;
    return spanning ? open_spanning_edit_journal() : open_edit_journal();
}

}  // namespace

void begin_gesture(const std::optional<Term>& top) {
    if (open_gesture() && open_gesture()->journal) end_journal();
    close_left_journal();
    open_gesture() = OpenGesture{top, journal_if_waiting(top, true)};
}

bool gesture_open() { return open_gesture().has_value(); }

GestureRelease::GestureRelease(const std::optional<Term>& top) {
    std::optional<OpenGesture>& open = open_gesture();
    if (open) {
        top_ = open->top;
        journal_ = open->journal;
        // A press's journal that another goal's journals now cover.
        if (journal_ && !only_journal_open()) {
            journal_left_open() = true;
            journal_.reset();
        }
    } else {
        close_left_journal();
        top_ = top;
        journal_ = journal_if_waiting(top, false);
    }
    open.reset();
}

// Taking back asks for memory: should that run short too, what is left is
// owed (session/abandoned_moves.h), and nothing leaves the destructor.
GestureRelease::~GestureRelease() {
    if (settled_) return;
    try {
        take_back();
    } catch (...) {
    }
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
        take_back_own_changes(top_.value_or(Term::var()), journal_);
        return changed;
    }
    // The drawing's caches alone are left pending, as a move end leaves
    // them.
    if (!waiting(top_)) return false;
    take_back_own_changes(top_.value_or(Term::var()), std::nullopt);
    return true;
}

OutsideGesture::OutsideGesture()
    : place_(edit_journal_place()),
      journal_from_end_(open_gesture() && !open_gesture()->journal && !waiting(open_gesture()->top)) {}

OutsideGesture::~OutsideGesture() {
    keep_edit_journal_since(place_);
    close_left_journal();
    std::optional<OpenGesture>& open = open_gesture();
    // Only between goals, where no journal of a goal is open.
    if (journal_from_end_ && open && !open->journal && !edit_journal_open())
        open->journal = open_spanning_edit_journal();
}

}  // namespace eng
