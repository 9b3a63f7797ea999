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
//
// Many names made from one text (every flow captioned "flow") would still
// make the suffix search quadratic; a memo per kind of name lets the search
// skip the suffixes it has already found taken.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

    // A memo for the suffix search of a name generator: how many numbered
    // suffixes (_0, _1, ...) of the kind of name `key` stands for are known
    // to give a name already taken.  Names leave the list only by undoing,
    // which forgets every memo of the list, so a generator may start its
    // search there and still find the first free suffix.
    int64_t known_taken_suffixes(const std::string& key) const;
    void note_taken_suffixes(const std::string& key, int64_t count);

private:
    UsedNameEntry* entry_;
};

}  // namespace eng
