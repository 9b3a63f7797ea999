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

class FactStore {
public:
    FactStore();
    ~FactStore();
    FactStore(const FactStore&) = delete;
    FactStore& operator=(const FactStore&) = delete;

    void assertz(const Term& fact);  // as the last fact of its relation
    void asserta(const Term& fact);  // as the first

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
    void clear(Atom name, unsigned arity);
    void clear_all();

private:
    struct Relation;
    Relation* find(const Term& t) const;
    Relation& relation_for(const Term& fact);
    std::unordered_map<uint64_t, std::unique_ptr<Relation>> relations_;
};

// The engine's one fact store.
FactStore& facts();

}  // namespace eng
