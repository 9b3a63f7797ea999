/*
 * Holds the pair list in a map keyed by position, with two hash indexes giving the ascending
 * positions of each Old and each New. Insertion, erasure and renaming update the map and the
 * indexes together. An index entry may stay behind empty, so lookups test for that as well as for
 * absence. Apart from this, a static list keeps the addresses of the pair lists in use.
 */
#include "session/identifier_pairs.h"

#include <algorithm>

namespace eng {
namespace {

const Atom minus_a("-");

}  // namespace

std::optional<IdPairs> IdPairs::from_term(const Term& pairs) {
    IdPairs out;
    const Term* p = &pairs.deref();
    for (; p->is_cons(); p = &p->arg(1).deref()) {
        const Term& pair = p->arg(0).deref();
        if (!pair.is_compound(minus_a, 2) || !pair.arg(0).is_atom() || !pair.arg(1).is_atom()) return std::nullopt;
        out.push_back(pair.arg(0).as_atom(), pair.arg(1).as_atom());
    }
    // A list with an unbound or other odd tail is refused too, so the caller gets every pair or
    // nothing; an empty list gives an empty IdPairs.
    if (!p->is_nil()) return std::nullopt;
    return out;
}

Term IdPairs::to_term() const {
    std::vector<Term> items;
    items.reserve(by_order_.size());
    for (const auto& [order, pair] : by_order_)
        items.push_back(Term::compound(minus_a, {Term(pair.old), Term(pair.fresh)}));
    return Term::list(items);
}

std::optional<Atom> IdPairs::lookup(Atom old) const {
    auto it = by_old_.find(old);
    if (it == by_old_.end() || it->second.empty()) return std::nullopt;
    return by_order_.at(it->second.front()).fresh;
}

// Keys are not reused: on a new list the first pair put in front gets -1 and the first put behind
// gets 0.
void IdPairs::push_front(Atom old, Atom fresh) { insert(--front_, old, fresh); }

void IdPairs::push_back(Atom old, Atom fresh) { insert(back_++, old, fresh); }

bool IdPairs::rename_old_of(Atom fresh, Atom old) {
    auto it = by_new_.find(fresh);
    if (it == by_new_.end() || it->second.empty()) return false;
    const int64_t order = it->second.front();
    Pair& pair = by_order_.at(order);
    // The position leaves the index of the previous Old before pair.old is overwritten, as that
    // name is the key to it.
    remove_order(by_old_[pair.old], order);
    pair.old = old;
    add_order(by_old_[old], order);
    return true;
}

// With pairs a-x, b-y, a-z and translated a-p, a-q, the two a pairs are taken in turn and the
// result is p-x, q-z, b-y.
bool IdPairs::merge(const std::vector<std::pair<Atom, Atom>>& translated) {
    // Each A takes its first pair not yet taken by an earlier A.
    std::unordered_map<Atom, std::size_t> uses;
    std::vector<int64_t> taken;
    taken.reserve(translated.size());
    for (const auto& [a, b] : translated) {
        auto it = by_old_.find(a);
        const std::size_t use = uses[a]++;
        if (it == by_old_.end() || use >= it->second.size()) return false;
        taken.push_back(it->second[use]);
    }
    std::vector<Atom> news;
    news.reserve(taken.size());
    // The New values are copied out before the erasures remove the pairs that hold them.
    for (int64_t order : taken) news.push_back(by_order_.at(order).fresh);
    for (int64_t order : taken) erase(order);
    // Going backwards leaves the first translated pair at the very front.
    for (std::size_t i = translated.size(); i-- > 0;) push_front(translated[i].second, news[i]);
    return true;
}

void IdPairs::insert(int64_t order, Atom old, Atom fresh) {
    by_order_.emplace(order, Pair{old, fresh});
    add_order(by_old_[old], order);
    add_order(by_new_[fresh], order);
}

void IdPairs::erase(int64_t order) {
    auto it = by_order_.find(order);
    if (it == by_order_.end()) return;
    remove_order(by_old_[it->second.old], order);
    remove_order(by_new_[it->second.fresh], order);
    by_order_.erase(it);
}

void IdPairs::add_order(Orders& orders, int64_t order) {
    // A renamed pair can bring a position from the middle of the list, so the place is searched
    // for.
    orders.insert(std::upper_bound(orders.begin(), orders.end(), order), order);
}

void IdPairs::remove_order(Orders& orders, int64_t order) {
    auto it = std::lower_bound(orders.begin(), orders.end(), order);
    if (it != orders.end() && *it == order) orders.erase(it);
}

void IdPairs::each_new(FunctionRef<void(Atom)> visit) const {
    for (const auto& [order, pair] : by_order_) visit(pair.fresh);
}

namespace {

std::vector<const IdPairs*>& pairs_in_use() {
    static std::vector<const IdPairs*> in_use;
    return in_use;
}

}  // namespace

// Only the address is kept: the pairs must outlive this object, and pairs added meanwhile are
// visited too.
PairsInUse::PairsInUse(const IdPairs& pairs) : pairs_(&pairs) { pairs_in_use().push_back(pairs_); }

PairsInUse::~PairsInUse() { std::erase(pairs_in_use(), pairs_); }

void PairsInUse::each_new(FunctionRef<void(Atom)> visit) {
    for (const IdPairs* pairs : pairs_in_use()) pairs->each_new(visit);
}

}  // namespace eng
