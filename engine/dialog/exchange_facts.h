// The facts the equation dialog exchange keeps while it runs: its
// defaults for the whole exchange, the table data for one validation.  A
// goal the front end sends while the engine waits may run a second
// exchange inside the first, with facts of the same relations; each owner
// therefore takes away only the fact it added, never its outer
// exchange's.
#pragma once

#include "terms/fact_store.h"
#include "terms/term.h"

namespace eng {

// A fact that lives as long as its owner: asserted in front of the facts of
// its relation, so that readers find the innermost exchange's first, and
// removed when the owner goes, however that happens.  The owner holds the
// very fact it stored, so that removing it asks for no memory: the owner
// often goes because memory ran out.
class OwnedFact {
public:
    explicit OwnedFact(const Term& fact);
    ~OwnedFact();
    OwnedFact(const OwnedFact&) = delete;
    OwnedFact& operator=(const OwnedFact&) = delete;

private:
    HeldFact held_;
};

}  // namespace eng
