/*
 * Translates the identifiers of a model file into store identifiers, either unchanged or through
 * recorded Old-New pairs. The pairs are kept oldest first, with an index to the latest entry of
 * each old identifier and a link from an entry to the one it shadowed, so pairs can be taken back
 * from the end and earlier answers return. The term form runs the other way, newest first, so
 * conversion in both directions walks backwards.
 */
#include "modelfiles/id_mapping.h"

#include "terms/unify.h"

namespace eng {

namespace {

const Atom copy_atom("copy");

}  // namespace

std::optional<IdMapping> IdMapping::from_term(const Term& mode) {
    if (mode.deref().is_atom(copy_atom)) return IdMapping::copy();
    std::vector<Term> items;
    if (!list_to_vector(mode, items)) return std::nullopt;
    IdMapping mapping = IdMapping::merge();
    // The term has its newest pair first and add makes its pair the newest, so the list is fed in
    // from its end: [a-y, a-x] must leave a mapped to y.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Term& pair = it->deref();
        if (!pair.is_compound(atoms::minus, 2) || !pair.arg(0).is_atom() || !pair.arg(1).is_atom())
            return std::nullopt;
        mapping.add(pair.arg(0).as_atom(), pair.arg(1).as_atom());
    }
    return mapping;
}

Term IdMapping::to_term() const {
    if (copy_) return Term(copy_atom);
    std::vector<Term> items;
    items.reserve(pairs_.size());
    for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
        items.push_back(Term::compound(atoms::minus, {Term(it->old), Term(it->fresh)}));
    return Term::list(items);
}

std::optional<Atom> IdMapping::match(Atom old) const {
    if (copy_) return old;
    auto it = newest_.find(old);
    if (it == newest_.end()) return std::nullopt;
    return pairs_[it->second].fresh;
}

std::vector<Atom> IdMapping::all_matches(Atom old) const {
    if (copy_) return {old};
    std::vector<Atom> out;
    auto it = newest_.find(old);
    for (std::ptrdiff_t at = it == newest_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second); at >= 0;
         at = pairs_[at].shadowed)
        out.push_back(pairs_[at].fresh);
    return out;
}

void IdMapping::add(Atom old, Atom fresh) {
    if (copy_) return;
    auto [it, inserted] = newest_.try_emplace(old, pairs_.size());
    // After a-x and then a-y, entry 1 has shadowed 0 and newest_ gives 1 for a; truncate(1) drops
    // entry 1 and points a back at entry 0.
    const std::ptrdiff_t shadowed = inserted ? -1 : static_cast<std::ptrdiff_t>(it->second);
    it->second = pairs_.size();
    pairs_.push_back({old, fresh, shadowed});
}

void IdMapping::truncate(std::size_t size) {
    while (pairs_.size() > size) {
        const Entry& e = pairs_.back();
        if (e.shadowed < 0) newest_.erase(e.old);
        else newest_[e.old] = static_cast<std::size_t>(e.shadowed);
        pairs_.pop_back();
    }
}

bool get_match(const Term& old, const Term& mode, const Term& fresh, Cont k) {
    const Term& m = mode.deref();
    if (m.is_atom(copy_atom)) return offer([&] { return unify(fresh, old); }, k);
    // The list as given, first pair first, so that any Old term matches.
    for (const Term* p = &m; p->deref().is_cons(); p = &p->deref().arg(1)) {
        const Term& pair = p->deref().arg(0).deref();
        if (!pair.is_compound(atoms::minus, 2)) continue;
        if (offer([&] { return unify(old, pair.arg(0)) && unify(fresh, pair.arg(1)); }, k)) return true;
    }
    return false;
}

std::optional<Term> translate_all(const Term& olds, const IdMapping& mode) {
    std::vector<Term> items;
    // The list check comes before the copy test, so a term that is no list fails in copy mode too.
    if (!list_to_vector(olds, items)) return std::nullopt;
    if (mode.is_copy()) return olds.deref();
    for (Term& item : items) {
        if (!item.is_atom()) return std::nullopt;
        const std::optional<Atom> fresh = mode.match(item.as_atom());
        if (!fresh) return std::nullopt;
        item = Term(*fresh);
    }
    return Term::list(items);
}

}  // namespace eng
