#include "compiler/converted_blocks.h"

#include "terms/error.h"

namespace eng {

Term BlockView::deps() const {
    const Term& pair = block_.arg(1);
    if (!pair.is_compound(atoms::minus, 2)) return Term(atoms::nil);
    return pair.arg(0).deref();
}

BlockView::BlockView(const Term& block) : block_(block.deref()) {
    const Term* cell = &block_.arg(3);
    for (const Term*& field : info_) {
        const Term& c = cell->deref();
        if (!c.is_cons()) break;
        field = &c.arg(0);
        cell = &c.arg(1);
    }
}

// Errors name a misplaced term by its name and arity: it may hold blocks,
// and those may be cyclic.
BlockView converted_block(const Term& t) {
    if (!is_block(t)) {
        const Term d = t.deref();
        if (d.is_var()) throw_instantiation_error();
        throw_type_error("converted_block",
                         d.is_compound() ? Term::compound("/", {Term(d.name()), Term::integer(d.arity())}) : d);
    }
    BlockView view(t);
    // The info list names the fault; the block itself may be cyclic.
    if (!view.has_info()) throw_type_error("block_info", view.term().arg(3).deref());
    return view;
}

}  // namespace eng
