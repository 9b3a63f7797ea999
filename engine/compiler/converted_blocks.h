// Converted make blocks: make(Target, Deps-[], ContextPath,
// [Kind, Phase, Step, Slot | _], Actions).  A dependency of a block is the
// maker's block itself (or a reference unified with it), so a kind, step or
// slot bound through one holder is seen through all of them.  The blocks of
// a dependency cycle are therefore cyclic terms: code that walks blocks
// follows dependencies explicitly and never traverses a block as a whole.
#pragma once

#include "terms/term.h"

namespace eng {

namespace block_atoms {
inline const Atom make("make");
inline const Atom update("update");
inline const Atom eval("eval");
inline const Atom time("time");
inline const Atom on_reset("on_reset");
inline const Atom on_step("on_step");
inline const Atom can_find_id("can_find_id");
inline const Atom this_step("this_step");
inline const Atom later("later");
inline const Atom earlier("earlier");
inline const Atom lastvalue("lastvalue");
}  // namespace block_atoms

// Any make/5 term: a raw block, a converted block or a block reference.
inline bool is_block(const Term& t) { return t.is_compound(block_atoms::make, 5); }

// Read access to the fields of a converted block; every accessor follows
// bindings.
class BlockView {
public:
    explicit BlockView(const Term& block);

    const Term& term() const { return block_; }
    const Term& target() const { return block_.arg(0); }
    const Term& context() const { return block_.arg(2); }
    const Term& actions() const { return block_.arg(4); }

    // The dependency list Deps of Deps-[]; the empty list when the field is
    // unset (an empty block leaves it so) or of another form.
    Term deps() const;

    // The info list's element: 0 kind, 1 phase, 2 step, 3 slot.  Null when
    // the list does not reach it.
    const Term* info_field(unsigned n) const { return info_[n]; }
    bool has_info() const { return info_[3] != nullptr; }

    // The info list itself, whose cell identifies the block among the
    // references to it.
    const Term& info() const { return block_.arg(3).deref(); }

private:
    Term block_;
    const Term* info_[4] = {};  // into the info list's cells, which block_ keeps
};

// Raises a type error naming a converted block unless t is one with a
// complete info list.
BlockView converted_block(const Term& t);

}  // namespace eng
