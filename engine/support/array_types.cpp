#include "support/array_types.h"

namespace eng {
namespace {

const Atom array_atom("array");
const Atom list_atom("list");
const Atom var_atom("var");
const Atom braces("{}");

}  // namespace

ArrayLayers analyze_array(const Term& type) {
    ArrayLayers layers;
    const Term* t = &type.deref();
    for (;;) {
        if (t->is_compound(array_atom, 2)) {
            layers.sizes.push_back(t->arg(1).deref());
            t = &t->arg(0).deref();
        } else if (t->is_compound(list_atom, 1)) {
            layers.sizes.push_back(Term(var_atom));
            t = &t->arg(0).deref();
        } else {
            break;
        }
    }
    layers.base = *t;
    return layers;
}

std::optional<Term> get_solo_list_depth(const Term& term) {
    const Term& t = term.deref();
    if (t.is_atom()) {
        const std::string& text = t.as_atom().text();
        if (text.empty() || text[0] == '"') return std::nullopt;
        return Term::var();
    }
    const bool bracketed = t.is_cons() && t.arg(1).is_nil();
    if (!bracketed && !t.is_compound(braces, 1)) return std::nullopt;
    const std::optional<Term> inner = get_solo_list_depth(t.arg(0));
    if (!inner) return std::nullopt;
    if (bracketed) return Term::compound(array_atom, {*inner, Term::var()});
    return Term::compound(list_atom, {*inner});
}

}  // namespace eng
