// Variable bindings and the trail that undoes them.
#pragma once

#include <cstddef>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

using TrailMark = std::size_t;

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

private:
    std::vector<VarCell*> entries_;  // each holds one reference to its cell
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
