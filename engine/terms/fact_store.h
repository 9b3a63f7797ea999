// The fact store: relations by name and arity, each an ordered list of facts
// with an index on the first argument.  An enumeration sees the facts that
// were there when it began, whatever is asserted or retracted meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "terms/trail.h"

namespace eng {

struct FactRecord;

// A fact as the store holds it, kept by whoever asserted it so that it can
// take that very fact away again (FactStore::retract_held) without looking
// for it, and so without asking for memory: a clean-up that runs while an
// error leaves a scope uses it.  The fact it names may already be gone
// (retracted, or its relation cleared); taking it away then does nothing.
class HeldFact {
public:
    HeldFact() = default;
    ~HeldFact();
    HeldFact(HeldFact&& other) noexcept : record_(other.record_), relation_(other.relation_) {
        other.record_ = nullptr;
    }
    HeldFact& operator=(HeldFact&& other) noexcept;
    HeldFact(const HeldFact&) = delete;
    HeldFact& operator=(const HeldFact&) = delete;

private:
    friend class FactStore;
    HeldFact(FactRecord* record, uint64_t relation);
    FactRecord* record_ = nullptr;
    uint64_t relation_ = 0;
};

class FactStore {
public:
    FactStore();
    ~FactStore();
    FactStore(const FactStore&) = delete;
    FactStore& operator=(const FactStore&) = delete;

    void assertz(const Term& fact);  // as the last fact of its relation
    void asserta(const Term& fact);  // as the first
    // The same, giving the owner a hold on the fact it stored.
    [[nodiscard]] HeldFact assertz_held(const Term& fact);
    [[nodiscard]] HeldFact asserta_held(const Term& fact);
    // Takes away the fact held, if it is still there, and lets go of the
    // hold.  Asks for no memory.
    void retract_held(HeldFact& held) noexcept;

    // Removes the first fact that unifies with pattern; the bindings of that
    // unification stay.  False when none does.
    bool retract(const Term& pattern);
    // Removes every fact that unifies with pattern; binds nothing.
    std::size_t retractall(const Term& pattern);

    // Calls k once per fact that unifies with pattern, in order, with the
    // bindings of that answer in force; stops when k is satisfied.
    bool enumerate(const Term& pattern, Cont k);
    // The first answer of enumerate, its bindings kept.
    bool first(const Term& pattern);

    std::size_t count(Atom name, unsigned arity) const;
    // Every fact of the relation goes.  Asks for no memory.
    void clear(Atom name, unsigned arity) noexcept;
    void clear_all() noexcept;

private:
    struct Relation;
    Relation* find(const Term& t) const;
    Relation& relation_for(const Term& fact);
    HeldFact add_held(const Term& fact, bool at_front);
    std::unordered_map<uint64_t, std::unique_ptr<Relation>> relations_;
};

// The engine's one fact store.
FactStore& facts();

}  // namespace eng
