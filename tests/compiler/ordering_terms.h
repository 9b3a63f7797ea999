// Helpers for the ordering's tests: literal converted blocks written as
// Name = make(...) pairs, so that a dependency can name its maker, and an
// instruction list shown by its targets, instruction blocks by their one
// instruction.
#pragma once

#include <string>
#include <vector>

#include "block_terms.h"
#include "compiler/phase_order.h"

namespace eng::testing {

// "[A = make(a, [B]-[], [], [eval,1,1,_|_], [x]), B = make(...)]": each
// variable is bound to its block; the blocks in order.
inline std::vector<Term> blocks_from(std::string_view text) {
    std::vector<Term> pairs;
    list_to_vector(term(text), pairs);
    std::vector<Term> blocks;
    for (const Term& p : pairs) {
        EXPECT_TRUE(unify(p.arg(0), p.arg(1))) << text;
        blocks.push_back(p.arg(1).deref());
    }
    return blocks;
}

// One instruction list: a block by its target, an instruction block by its
// instruction, separated by blanks.
inline std::string listing(const std::vector<Term>& instructions) {
    std::string out;
    for (const Term& b : instructions) {
        const Term& target = b.deref().arg(0);
        const Term& actions = b.deref().arg(4);
        out += (out.empty() ? "" : " ") +
               (target.is_atom(Atom("none")) && actions.is_cons() ? shown(actions.arg(0)) : shown(target));
    }
    return out;
}

inline std::string listing(const std::optional<std::vector<Term>>& instructions) {
    return instructions ? listing(*instructions) : "fails";
}

inline std::string slot_of(const Term& block) { return shown(info(block, 3)); }

}  // namespace eng::testing
