// Helpers for the compiler's tests: blocks read from text, converted, and
// shown with their variables named A, B ... in order of appearance.
#pragma once

#include <string>
#include <vector>

#include "compiler/converted_blocks.h"
#include "compiler/dependency_linking.h"
#include "helpers/parsed_terms.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng::testing {

// The quoted text of an acyclic term with its unbound variables written as
// A, B, ...; nothing stays bound.
inline std::string shown(const Term& t) {
    TrailScope undo;
    std::vector<Term> vars;
    term_variables(t, vars);
    for (std::size_t i = 0; i < vars.size(); ++i)
        bind(vars[i], Term::compound(atoms::var_, {Term::integer(static_cast<int64_t>(i))}));
    return term_text(t, WriteOptions{.quoted = true, .numbervars = true});
}

// The exception a call raises, shown as above; "" when it raises none.
template <class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return shown(e.term());
    }
    return "";
}

// The converted blocks of a list of raw blocks read from text.
inline std::vector<Term> linked(std::string_view raw, int64_t free_phase = 4) {
    std::vector<Term> out;
    const auto converted = link_blocks(term(raw), Term::integer(free_phase));
    EXPECT_TRUE(converted.has_value()) << raw;
    if (converted) list_to_vector(*converted, out);
    return out;
}

inline const Term& info(const Term& block, unsigned n) { return *BlockView(block).info_field(n); }

// A block's dependencies, each maker written as its target: b, earlier(b) ...
inline std::string deps_of(const Term& block) {
    std::string out;
    for (Term d = BlockView(block).deps(); d.is_cons(); d = d.arg(1).deref()) {
        const Term dep = d.arg(0).deref();
        std::string one;
        if (is_block(dep))
            one = shown(dep.arg(0));
        else if (dep.arity() == 1 && is_block(dep.arg(0)))
            one = dep.name().text() + "(" + shown(dep.arg(0).arg(0)) + ")";
        else
            one = shown(dep);
        out += (out.empty() ? "" : " ") + one;
    }
    return out;
}

// Gives every block of the list the kind eval.
inline void mark_eval(const std::vector<Term>& blocks) {
    for (const Term& b : blocks) unify(info(b, 0), Term::atom("eval"));
}

// The one block in the list with the given target.
inline Term block_making(const std::vector<Term>& blocks, std::string_view target) {
    for (const Term& b : blocks)
        if (shown(b.arg(0)) == target) return b;
    ADD_FAILURE() << "no block makes " << target;
    return Term();
}

inline bool same_block(const Term& a, const Term& b) {
    return BlockView(a).info().compound_cell() == BlockView(b).info().compound_cell();
}

}  // namespace eng::testing
