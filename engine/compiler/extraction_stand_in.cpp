#include "compiler/extraction_stand_in.h"

#include "compiler/converted_blocks.h"
#include "expressions/context_paths.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {
const Atom none("none");
const Atom set_entry("set");
}  // namespace

Term extract_action(const Term& block) {
    if (!is_block(block)) {
        if (block.is_var()) throw_instantiation_error();
        throw_type_error("make_block", block.deref());
    }
    const Term b = block.deref();
    if (b.arg(0).is_var()) bind(b.arg(0), Term(none));
    const Term& deps = b.arg(1);
    if (deps.is_var())
        bind(deps, Term::compound(atoms::minus, {Term(atoms::nil), Term::var()}));
    else if (deps.is_compound(atoms::minus, 2) && deps.arg(0).is_var())
        bind(deps.arg(0), Term(atoms::nil));
    return b.arg(4);
}

LookupRewrite rewrite_member_lookup(std::vector<std::vector<Term>> phase_lists, std::vector<Term> openings,
                                    std::vector<Term> closings, const Term&, const Term&, const Term&) {
    return {std::move(phase_lists), std::move(openings), std::move(closings), Term::var()};
}

}  // namespace eng
