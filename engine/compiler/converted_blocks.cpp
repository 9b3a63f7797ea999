#include "compiler/converted_blocks.h"

#include "terms/error.h"

namespace eng {

Term BlockView::deps() const {
    const Term& pair = block_.arg(1);
    if (!pair.is_compound(atoms::minus, 2)) return Term(atoms::nil);
    return pair.arg(0).deref();
}

const Term* BlockView::info_field(unsigned n) const {
    const Term* cell = &block_.arg(3);
    for (unsigned i = 0;; ++i) {
        const Term& c = cell->deref();
        if (!c.is_cons()) return nullptr;
        if (i == n) return &c.arg(0);
        cell = &c.arg(1);
    }
}

BlockView converted_block(const Term& t) {
    if (!is_block(t)) throw_type_error("converted_block", t.deref());
    BlockView view(t);
    // The info list names the fault; the block itself may be cyclic.
    if (!view.has_info()) throw_type_error("block_info", view.term().arg(3).deref());
    return view;
}

}  // namespace eng
