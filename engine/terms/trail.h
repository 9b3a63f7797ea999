// Variable bindings and the trail that undoes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

using TrailMark = std::size_t;

// The trail as it stood at one moment, for asking later how far it has been
// undone since.
struct TrailStamp {
    uint64_t undos;  // undo_to calls that had something to undo, up to then
    TrailMark mark;
};

// Every binding is recorded; undo_to(mark) unbinds, newest first, every
// variable bound after the mark was taken.
class Trail {
public:
    TrailMark mark() const { return entries_.size(); }
    void undo_to(TrailMark mark);
    // Keeps the bindings made after `mark` for good (they can no longer be
    // undone); the idle loop calls this after each goal.
    void forget_to(TrailMark mark);
    void bind(VarCell* var, const Term& value);

    TrailStamp stamp() const { return {undos_, entries_.size()}; }
    // The lowest mark undo_to has gone back to since the stamp was taken;
    // the stamp's own mark when nothing below it has been undone.  Every
    // binding seen in place when the stamp was taken still holds unless this
    // is below the stamp's mark: a side index built from bound terms uses it
    // to learn whether it is still true.
    TrailMark lowest_undo_since(TrailStamp since) const;

private:
    void grow();

    std::vector<VarCell*> entries_;  // each holds one reference to its cell
    uint64_t undos_ = 0;
    // (undo number, mark undone to) of the undos that no later undo went
    // below: both rise from front to back, so the first undo after a stamp
    // in this list went lowest of all the undos after it.  Never longer
    // than `entries_` can be without growing (grow()).
    std::vector<std::pair<uint64_t, TrailMark>> floors_;
};

namespace detail {
extern constinit Trail* the_trail;  // made at the first use, never destroyed
Trail& make_trail();
}  // namespace detail

// The engine's one trail.  Asked for on every binding: a plain load once
// it is made.
inline Trail& trail() {
    Trail* t = detail::the_trail;
    return t ? *t : detail::make_trail();
}

// Binds an unbound variable term to a value, on the trail.
inline void bind(const Term& var, const Term& value) { trail().bind(var.deref().var_cell(), value); }

// A continuation: called once per answer of a relation, it returns true when
// the caller is satisfied and no further answers are wanted.
using Cont = FunctionRef<bool()>;

// One candidate answer of a relation: `make` makes its bindings and says
// whether they hold; then `k` is asked.  Unless `k` is satisfied, the
// bindings are undone so the next candidate starts clean.
template <class Make>
bool offer(Make&& make, Cont k) {
    const TrailMark m = trail().mark();
    if (make() && k()) return true;
    trail().undo_to(m);
    return false;
}

// Undoes, on scope exit, every binding made after construction, unless
// keep() was called.
class TrailScope {
public:
    TrailScope() : mark_(trail().mark()) {}
    ~TrailScope() {
        if (!kept_) trail().undo_to(mark_);
    }
    void keep() { kept_ = true; }
    TrailScope(const TrailScope&) = delete;
    TrailScope& operator=(const TrailScope&) = delete;

private:
    TrailMark mark_;
    bool kept_ = false;
};

}  // namespace eng
