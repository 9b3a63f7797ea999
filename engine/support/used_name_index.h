// A look-up index beside a used-names list, so that asking whether a name
// is taken, or where it stands, does not walk the whole list.  A program
// file takes tens of thousands of names against one list that grows at its
// open end; walking the list per name made naming quadratic.
//
// The list stays the one truth: the index is rebuilt from it whenever the
// trail has undone a binding the index was built from, and extended by
// what was appended since it was last asked.  A list holding an unbound
// element is read afresh each time (the element may be bound at any
// moment).  The few most recently asked lists are kept indexed.
#pragma once

#include <cstdint>
#include <span>

#include "terms/term.h"

namespace eng {

struct UsedNameEntry;

class UsedNames {
public:
    // The index of `used`, brought up to date.  Valid until the next
    // binding, undo or UsedNames of another list.
    explicit UsedNames(const Term& used);

    // The elements of the closed front, in order.
    std::span<const Term> front() const;
    // The term after the closed front: unbound for an open list.
    const Term& tail() const;
    // Every element of the front is ground, and the tail is unbound or
    // ground.
    bool ground() const;
    // The 1-based place of the first element of the front identical to
    // `name`; 0 when there is none.
    int64_t place(const Term& name) const;
    bool contains(const Term& name) const { return place(name) != 0; }

private:
    UsedNameEntry* entry_;
};

}  // namespace eng
