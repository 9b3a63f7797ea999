#include "compiler/external_code.h"

#include <string>

#include "terms/order.h"

namespace eng {
namespace {

const Atom make_atom("make");
const Atom def_set_atom("def_set");
const Atom ptr_atom("ptr");
const Atom sm_atom("sm");

bool is_make(const Term& t) { return t.deref().is_compound(make_atom, 5); }

bool numbered(const Term& target, const std::string& stem) {
    const Term t = target.deref();
    if (!t.is_atom()) return false;
    const std::string_view name = t.as_atom().text();
    if (name.substr(0, stem.size()) != stem) return false;
    return name.size() == stem.size() || name[stem.size()] == '_';
}

}  // namespace

std::vector<Term> list_params_from(std::string_view prefix, int64_t n, const std::vector<Term>& blocks) {
    std::vector<Term> names;
    for (;; ++n) {
        const std::string stem = std::string(prefix) + std::to_string(n);
        const Term* found = nullptr;
        for (const Term& b : blocks) {
            if (is_make(b) && numbered(b.deref().arg(0), stem)) {
                found = &b;
                break;
            }
        }
        if (!found) return names;
        names.push_back(found->deref().arg(0).deref());
    }
}

std::optional<DelayedOutputs> delay_params_out_made(const Term& marker, const std::vector<Term>& outputs,
                                                    const std::vector<Term>& blocks) {
    DelayedOutputs out;
    std::vector<Term> pool = blocks;
    for (const Term& o : outputs) {
        auto it = pool.begin();
        while (it != pool.end() && !(is_make(*it) && identical(it->deref().arg(0), o))) ++it;
        if (it == pool.end()) return std::nullopt;
        const Term b = it->deref();
        pool.erase(it);
        const Term context = b.arg(2), phase = b.arg(3);
        out.blocks.push_back(Term::compound(make_atom, {o, marker, context, phase, Term(atoms::nil)}));
        const Term made = Term::compound(def_set_atom, {o});
        out.blocks.push_back(Term::compound(make_atom, {made, b.arg(1), context, phase, b.arg(4)}));
        out.defaults.push_back(made);
        const Term c = context.deref();
        const bool in_loop = c.is_cons() && c.arg(0).deref().is_compound(sm_atom, 4);
        out.arguments.push_back(in_loop ? Term::compound(ptr_atom, {o}) : o);
    }
    out.blocks.insert(out.blocks.end(), pool.begin(), pool.end());
    return out;
}

}  // namespace eng
