// The tree of loop levels on which the blocks of one ordering run are hung:
// one level per distinct context path and per outer part of one.  A level's
// key is the context entry it adds to its parent's (top at the root), and
// its level context is the keys from it up to the root, innermost first,
// without top.
#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "terms/term.h"

namespace eng {

struct Level {
    Term key;
    std::vector<Term> blocks;  // in the order they were hung
    std::vector<Level> sublevels;  // in the order they were made
    std::unordered_set<const void*> members;  // the blocks, by identity
};

// hang_on_tree/3: hangs a converted block on `level`, whose level context
// is `level_context`.  The block's context path must end with the level
// context.  When nothing is left, the block joins the level's list unless
// that very block is there already (blocks are compared by identity, never
// merged); otherwise the first sublevel whose key unifies with the
// outermost entry left takes it (the bindings stay, so the blocks of one
// loop share its variables), or a new sublevel is made at the end.
// Iterative over the depth of the path.
void hang_on_tree(const Term& block, const Term& level_context, Level& level);

// The level written as the term make_level(Key, Blocks, Sublevels); a
// block listed twice is kept once.
Level level_from_term(const Term& term);

// select_ext_tests/2: [Block] when the block is an existence test (target
// existence_tested(_), or the membership action of the fixed-membership
// loop that is its innermost entry), else [].
Term select_ext_tests(const Term& block);
bool is_existence_test(const Term& block);

// get_pass_ends/3: the instruction blocks that open and close the section
// of a level with the key: check_cond(C), open_index(I, D) or
// start_submodel(S, V, P, K), and finish_level.  Empty for any other key.
struct PassEnds {
    Term start;
    Term end;
};
std::optional<PassEnds> get_pass_ends(const Term& key);

// An instruction block carrying one instruction: make(none, []-_, _, _,
// [Instruction]).
Term instruction_block(const Term& instruction);

// made_in/3 (Kind, Entry, Instructions): Entry is sm(S, _, _, vm_loop(...))
// and a block of the list has the target Kind(S).  Only a block whose
// target is set counts; nothing is bound.
bool made_in(const Term& kind, const Term& entry, const std::vector<Term>& instructions);

}  // namespace eng
