// Identifier pairs: the list of Old-New identifier pairs through which a
// restore or a session replay maps the identifiers written in a log onto
// those of the store.  The first pair with a given Old counts, and pairs
// made while remapping go to the front.  A copy mapping of a large model
// starts with a pair per component, so the list is held indexed by Old and
// by New: a lookup, a new pair in front and a header's merge cost nothing
// that grows with the list.  Old and New are atoms.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

class IdPairs {
public:
    IdPairs() = default;
    // From a list term of Old-New pairs of atoms; empty for anything else.
    static std::optional<IdPairs> from_term(const Term& pairs);
    // The pairs as a list term, in list order.
    Term to_term() const;

    std::size_t size() const { return by_order_.size(); }

    // The New of the first pair whose Old is `old`.
    std::optional<Atom> lookup(Atom old) const;
    // Puts Old-New in front of every pair.
    void push_front(Atom old, Atom fresh);
    // Puts Old-New behind every pair.
    void push_back(Atom old, Atom fresh);
    // The first pair whose New is `fresh` gets Old `old`, in its place;
    // false when no pair has that New.
    bool rename_old_of(Atom fresh, Atom old);
    // merge_id_swaps/3: for each A-B of `translated`, in order, the first
    // pair A-C is taken out and B-C goes into the result; the result is
    // those pairs in the order of `translated`, then the pairs not taken.
    // False, the pairs as they were, when some A has no pair (the pairs
    // given are then checked before anything is taken).
    bool merge(const std::vector<std::pair<Atom, Atom>>& translated);

    // Calls `visit` with the New of every pair.
    void each_new(FunctionRef<void(Atom)> visit) const;

private:
    struct Pair {
        Atom old, fresh;
    };
    using Orders = std::vector<int64_t>;  // ascending: list order

    void insert(int64_t order, Atom old, Atom fresh);
    void erase(int64_t order);
    static void add_order(Orders& orders, int64_t order);
    static void remove_order(Orders& orders, int64_t order);

    std::map<int64_t, Pair> by_order_;  // the list, by position key
    std::unordered_map<Atom, Orders> by_old_, by_new_;
    int64_t front_ = 0, back_ = 0;  // the list's keys lie in [front_, back_)
};

// A restore or a replay under way marks its pairs as in use while it
// works through its records: a New may name an element that a record still
// to come brings back, so its identifier stays withheld.
class PairsInUse {
public:
    explicit PairsInUse(const IdPairs& pairs);
    ~PairsInUse();
    PairsInUse(const PairsInUse&) = delete;
    PairsInUse& operator=(const PairsInUse&) = delete;

    // Calls `visit` with the New of every pair in use.
    static void each_new(FunctionRef<void(Atom)> visit);

private:
    const IdPairs* pairs_;
};

}  // namespace eng
