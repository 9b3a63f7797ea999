// The id mapping of one reading of model text: `copy` (the file's
// identifiers are used unchanged) or the Old-New pairs that the record
// handlers record as they place nodes and arcs, newest first.  A lookup
// takes the newest pair of an identifier.  Pairs are only ever added; a
// handler that fails has its pairs taken back by the reader (truncate), so
// the mapping holds only what handlers that succeeded returned.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "terms/trail.h"

namespace eng {

class IdMapping {
public:
    static IdMapping copy() { return IdMapping(true); }
    static IdMapping merge() { return IdMapping(false); }
    // The mapping a term spells: the atom copy or a list of Old-New pairs
    // of atoms, newest first.  Empty for anything else.
    static std::optional<IdMapping> from_term(const Term& mode);

    bool is_copy() const { return copy_; }
    // The term form: `copy`, or the list of pairs newest first.
    Term to_term() const;

    // The store identifier of a file identifier: itself in copy mode, else
    // the newest pair's; empty when it is not mapped.
    std::optional<Atom> match(Atom old) const;
    // Every store identifier paired with old, newest pair first.
    std::vector<Atom> all_matches(Atom old) const;

    // Puts Old-New in front (merge mode only; copy mode records nothing).
    void add(Atom old, Atom fresh);

    // How many pairs there are, for taking back a failed handler's pairs.
    std::size_t size() const { return pairs_.size(); }
    void truncate(std::size_t size);

private:
    explicit IdMapping(bool copy) : copy_(copy) {}
    struct Entry {
        Atom old, fresh;
        std::ptrdiff_t shadowed;  // the older entry of the same old, or -1
    };
    bool copy_;
    std::vector<Entry> pairs_;                        // oldest first
    std::unordered_map<Atom, std::size_t> newest_;  // old -> its newest entry
};

// get_match/3 (Old, Mode, New) over a mapping term: each answer in turn.
bool get_match(const Term& old, const Term& mode, const Term& fresh, Cont k);

// translate_all/3: the match of every identifier of a list, in order: the
// list itself in copy mode; empty when the list is none or, in merge mode,
// an element is not mapped.
std::optional<Term> translate_all(const Term& olds, const IdMapping& mode);

}  // namespace eng
