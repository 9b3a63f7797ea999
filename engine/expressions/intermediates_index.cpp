#include "expressions/intermediates_index.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

namespace {

const Atom instance("instance"), internal("internal");

// An atom or an integer, the constants a key is told apart by.  Floats are
// left out: they are not worth the care their equality needs.
struct Constant {
    bool integer;
    int64_t value;
    bool operator==(const Constant& o) const { return integer == o.integer && value == o.value; }
    bool operator<(const Constant& o) const { return integer != o.integer ? integer < o.integer : value < o.value; }
};

struct ConstantHash {
    std::size_t operator()(const Constant& c) const {
        return std::hash<int64_t>()(c.value) ^ (c.integer ? 0x9e3779b97f4a7c15ULL : 0);
    }
};

bool constant_of(const Term& t, Constant& out) {
    const Term& d = t.deref();
    if (d.is_atom()) out = Constant{false, d.as_atom().index()};
    else if (d.is_int()) out = Constant{true, d.as_int()};
    else return false;
    return true;
}

uint64_t functor_of(const Term& t) {
    const Term& d = t.deref();
    return (static_cast<uint64_t>(d.name().index()) << 8) ^ d.arity();
}

// Argument positions from the top of a term down to one of its parts.
using Path = std::vector<unsigned>;

struct Placed {
    Path path;
    Constant constant;
};

// The atoms and integers among the arguments of Key, depth first, looking
// at a few parts only.  A key that unifies with an expression has each of
// them at the same place, unless the expression has a variable there or
// above it: any one of them is a sound way to tell keys apart.
void constants_of(const Term& key, Path& path, std::vector<Placed>& out, int& budget) {
    const Term& k = key.deref();
    for (unsigned i = 0; i < k.arity() && budget > 0; ++i, --budget) {
        const Term& a = k.arg(i).deref();
        path.push_back(i);
        Constant c{};
        if (constant_of(a, c)) out.push_back(Placed{path, c});
        else if (a.is_compound() && path.size() < 6) constants_of(a, path, out, budget);
        path.pop_back();
    }
}

// The index follows one chain of list cells, oldest first, each at its
// depth.  The lists asked about grow at their front and share their older
// part: a list that extends the chain adds its new cells, one that is an
// older part of it reads the entries up to its own depth, and one that
// branches off drops the cells above the branch first.
class IntermediatesIndex {
public:
    struct Entry {
        std::size_t depth;
        Term cell;
    };
    using Entries = std::vector<Entry>;
    using Candidates = std::vector<std::pair<std::size_t, Term>>;

    // Brings the chain to List, which the look-ups that follow are about.
    void follow(const Term& list) {
        if (open_end_ && !open_end_->deref().is_var()) clear();
        std::vector<Term> fresh;
        std::size_t known = 0;
        Term p = list.deref();
        for (; p.is_cons(); p = p.arg(1).deref()) {
            const auto found = depth_of_.find(p.compound_cell());
            if (found != depth_of_.end()) {
                known = found->second;
                break;
            }
            fresh.push_back(p);
        }
        if (p.is_cons()) {
            list_closed_ = closed_;
        } else if (fresh.empty()) {
            depth_ = 0;
            list_closed_ = p.is_nil();
            return;
        } else {
            truncate(0);
            set_end(p);
            list_closed_ = closed_;
        }
        if (!fresh.empty()) truncate(known);
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) add(*it);
        depth_ = known + fresh.size();
    }

    bool closed() const { return list_closed_; }

    // The cells that may hold a key unifying with Sub, newest first.
    Candidates keyed_like(const Term& sub) const {
        Candidates out;
        take(wild_keys_, out);
        const Term& s = sub.deref();
        if (s.is_atom() || s.is_compound()) {
            const auto found = by_functor_.find(functor_of(s));
            if (found != by_functor_.end()) take_from(found->second, s, out);
        }
        newest_first(out);
        return out;
    }

    Candidates stored_as(const Term& storage) const {
        Candidates out;
        take(wild_storage_, out);
        const auto found = by_storage_.find(storage.deref().as_atom().index());
        if (found != by_storage_.end()) take(found->second, out);
        newest_first(out);
        return out;
    }

private:
    // The keys of one name and arity: those told apart by one of their
    // constants, by its place, and the others.  Each key is filed under the
    // constant seen least often so far among the keys of its name, so that
    // a part every key shares (the pointer `this`) does not gather them all.
    struct KeyBuckets {
        Entries plain;
        std::map<Path, std::unordered_map<Constant, Entries, ConstantHash>> by_constant;
        std::map<std::pair<Path, Constant>, std::size_t> seen;
    };

    struct Link {
        Term cell;  // holds the cell, so that its address stays its own
        Entries* key_slot;
        Entries* storage_slot;
    };

    void clear() {
        truncate(0);
        open_end_.reset();
        closed_ = true;
    }

    void set_end(const Term& end) {
        closed_ = end.is_nil();
        if (end.is_var()) open_end_ = end;
        else open_end_.reset();
    }

    void truncate(std::size_t depth) {
        while (chain_.size() > depth) {
            const Link& last = chain_.back();
            depth_of_.erase(last.cell.compound_cell());
            if (last.key_slot) last.key_slot->pop_back();
            if (last.storage_slot) last.storage_slot->pop_back();
            chain_.pop_back();
        }
    }

    void add(const Term& cell) {
        const Entry entry{chain_.size() + 1, cell};
        Link link{cell, key_slot(cell.arg(0)), storage_slot(cell.arg(0))};
        if (link.key_slot) link.key_slot->push_back(entry);
        if (link.storage_slot) link.storage_slot->push_back(entry);
        chain_.push_back(link);
        depth_of_[cell.compound_cell()] = chain_.size();
    }

    // Whether the entry may be an internal instance: an unbound entry or
    // kind may still become one.
    static bool may_be_internal(const Term& entry) {
        const Term& e = entry.deref();
        if (e.is_var()) return true;
        if (!e.is_compound(instance, 5)) return false;
        return e.arg(0).is_var() || e.arg(0).is_atom(internal);
    }

    Entries* key_slot(const Term& entry) {
        if (!may_be_internal(entry)) return nullptr;
        const Term& e = entry.deref();
        if (e.is_var()) return &wild_keys_;
        const Term& key = e.arg(2).deref();
        if (!key.is_atom() && !key.is_compound()) return &wild_keys_;
        KeyBuckets& buckets = by_functor_[functor_of(key)];
        Path path;
        std::vector<Placed> constants;
        int budget = 16;
        constants_of(key, path, constants, budget);
        if (constants.empty()) return &buckets.plain;
        const Placed* rarest = nullptr;
        std::size_t fewest = 0;
        for (const Placed& p : constants) {
            std::size_t& count = buckets.seen[{p.path, p.constant}];
            if (!rarest || count < fewest) {
                rarest = &p;
                fewest = count;
            }
            ++count;
        }
        return &buckets.by_constant[rarest->path][rarest->constant];
    }

    Entries* storage_slot(const Term& entry) {
        if (!may_be_internal(entry)) return nullptr;
        const Term& e = entry.deref();
        if (e.is_var() || e.arg(3).is_var()) return &wild_storage_;
        if (!e.arg(3).is_atom()) return nullptr;
        return &by_storage_[e.arg(3).as_atom().index()];
    }

    // The entries of the list (up to its depth) among these.
    void take(const Entries& entries, Candidates& out) const {
        const auto end = std::upper_bound(entries.begin(), entries.end(), depth_,
                                          [](std::size_t d, const Entry& e) { return d < e.depth; });
        for (auto it = entries.begin(); it != end; ++it) out.emplace_back(it->depth, it->cell);
    }

    void take_all(const std::unordered_map<Constant, Entries, ConstantHash>& by, Candidates& out) const {
        for (const auto& bucket : by) take(bucket.second, out);
    }

    void take_from(const KeyBuckets& buckets, const Term& sub, Candidates& out) const {
        take(buckets.plain, out);
        for (const auto& [path, by] : buckets.by_constant) {
            Term at = sub;
            bool open = false, reached = true;
            for (unsigned i : path) {
                const Term& d = at.deref();
                if (d.is_var()) {
                    open = true;
                    break;
                }
                if (!d.is_compound() || d.arity() <= i) {
                    reached = false;
                    break;
                }
                at = d.arg(i);
            }
            if (!reached) continue;
            Constant constant{};
            if (open || at.deref().is_var()) {
                take_all(by, out);
            } else if (constant_of(at, constant)) {
                const auto found = by.find(constant);
                if (found != by.end()) take(found->second, out);
            }
        }
    }

    static void newest_first(Candidates& out) {
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    }

    std::vector<Link> chain_;
    std::unordered_map<const void*, std::size_t> depth_of_;
    std::size_t depth_ = 0;    // of the list asked about last
    bool closed_ = true;       // the chain ends in []
    bool list_closed_ = true;  // so does the list asked about last
    std::optional<Term> open_end_;  // the unbound tail of the oldest cell
    Entries wild_keys_, wild_storage_;
    std::unordered_map<uint64_t, KeyBuckets> by_functor_;
    std::unordered_map<uint32_t, Entries> by_storage_;
};

IntermediatesIndex& the_index() {
    static IntermediatesIndex index;
    return index;
}

bool hand_out(const IntermediatesIndex::Candidates& candidates, FunctionRef<bool(const Term& cell)> k) {
    for (const auto& candidate : candidates)
        if (k(candidate.second)) return true;
    return false;
}

// Every cell of the list, for an expression no index narrows down.
bool every_cell(const Term& list, FunctionRef<bool(const Term& cell)> k) {
    for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref())
        if (k(p)) return true;
    return false;
}

}  // namespace

bool entries_keyed_like(const Term& list, const Term& sub, FunctionRef<bool(const Term& cell)> k) {
    if (sub.is_var()) return every_cell(list, k);
    IntermediatesIndex& index = the_index();
    index.follow(list);
    return hand_out(index.keyed_like(sub), k);
}

bool entries_stored_as(const Term& list, const Term& storage, FunctionRef<bool(const Term& cell)> k) {
    if (!storage.is_atom()) return every_cell(list, k);
    IntermediatesIndex& index = the_index();
    index.follow(list);
    return hand_out(index.stored_as(storage), k);
}

bool closed_list(const Term& list) {
    IntermediatesIndex& index = the_index();
    index.follow(list);
    return index.closed();
}

}  // namespace eng
