// Dependency linking: every make block of a build becomes a converted block
// whose dependencies are the blocks that make its prerequisites.
//
// A raw block is make(Target, Prerequisites, ContextPath, Phase, Actions),
// Phase an integer or unset.  Its converted block is
// make(Target, Deps-[], ContextPath, [Kind, Phase, Step, Slot | _], Actions)
// with Kind, Step and Slot unset, and Phase the raw phase or, when that is
// unset, the free phase.
#pragma once

#include <optional>
#include <vector>

#include "compiler/maker_index.h"
#include "terms/term.h"

namespace eng {

// unfinished_in/2: Block is a make block with the given target; an unset
// Block becomes make(Target, _, _, _, _).
bool unfinished_in(const Term& block, const Term& target);

// handle_key_functors/3: the dependency that stands for one prerequisite,
// and the key that is left to resolve for it (none for the tokens that need
// no maker: time, on_reset, on_step, can_find_id(_)).
struct LinkedPrerequisite {
    Term dependency;
    std::optional<Term> key;  // B, or nodep(B) for this_step(_) and later(_)
};
LinkedPrerequisite handle_key_functors(const Term& prerequisite);

// convert_form/4: one raw block converted; its keys in the order of its
// dependencies.  A block in a variable-membership loop over S first depends
// on earlier(can_enter(S)) (not when it makes a lastvalue(_)), and a block
// in an array loop bounded by pra_bound(_, P) before that on startable(P);
// only the innermost such entry counts.
struct ConvertedForm {
    Term block;
    std::vector<Term> keys;
};
ConvertedForm convert_form(const Term& raw, const Term& free_phase);

// The converted blocks of a build with their makers indexed by target.
class ConvertedBlocks {
public:
    void add(const Term& block);
    const std::vector<Term>& blocks() const { return blocks_; }

    // add_to_deps/2: binds the key's block reference to the first block, in
    // list order, that unifies with it.  A plain key whose token no block
    // makes becomes an empty block when the token is lastvalue(_) or
    // update(_) and raises cond_not_found(Token) otherwise; a nodep(_) key
    // without maker fails.
    bool add_to_deps(const Term& key) const;
    // find_member/2: add_to_deps for each key in order.
    bool find_member(const std::vector<Term>& keys) const;

private:
    std::vector<Term> blocks_;
    MakerIndex makers_;
};

// The empty block that stands for a missing lastvalue(_) or update(_)
// token: no dependencies, empty path and actions, already ordered (slot -2).
Term empty_block(const Term& token);

// Converts every block in list order, then resolves every block's keys in
// list order.  The converted blocks in the order of `raw`; empty when a
// this_step(_) or later(_) prerequisite has no maker.  Nothing stays bound
// when it fails or raises.
std::optional<Term> link_blocks(const Term& raw, const Term& free_phase);

// set_free_phases/3: tells the front end the build is at pl_xref, then
// link_blocks.
std::optional<Term> set_free_phases(const Term& raw, const Term& free_phase);

}  // namespace eng
