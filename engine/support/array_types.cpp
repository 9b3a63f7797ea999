/*
 * Converts between nested array and list layers and a flat row of sizes, outermost first.
 * analyze_array peels layers from the outside in, and build_array wraps them back on from the
 * inside out. get_solo_list_depth reads the same kind of layers from a parameter name's brackets
 * and leaves sizes and base open.
 */
#include "support/array_types.h"

#include "terms/trail.h"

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
        // array(array(int, 3), 4) gives the sizes 4 and 3 and the base int.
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

Term build_array(const Term& base, const std::vector<Term>& sizes) {
    Term type = base;
    // The last size is innermost, so wrapping starts from the back: sizes 4 and 3 around int give
    // array(int, 3) first.
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        const Term& size = it->deref();
        type = size.is_atom(var_atom) ? Term::compound(list_atom, {type}) : Term::compound(array_atom, {type, size});
    }
    return type;
}

std::optional<Term> build_array(const Term& base, const Term& sizes) {
    // Bindings made to unbound sizes are undone unless keep is reached, so a list with a bad tail
    // leaves them unbound.
    TrailScope scope;
    std::vector<Term> items;
    const Term* rest = &sizes.deref();
    for (; rest->is_cons(); rest = &rest->arg(1).deref()) {
        const Term& size = rest->arg(0).deref();
        if (size.is_var()) bind(size, Term(var_atom));
        items.push_back(size);
    }
    if (!rest->is_nil() && !rest->is_var()) return std::nullopt;
    scope.keep();
    return build_array(base, items);
}

std::optional<Term> get_solo_list_depth(const Term& name) {
    // The layers outermost first: true for braces (a list), false for a
    // one-element list (an array).
    std::vector<bool> braced;
    const Term* t = &name.deref();
    for (;;) {
        if (t->is_cons() && t->arg(1).deref().is_nil()) braced.push_back(false);
        else if (t->is_compound(braces, 1)) braced.push_back(true);
        else break;
        t = &t->arg(0).deref();
    }
    if (!t->is_atom()) return std::nullopt;
    const std::string& text = t->as_atom().text();
    if (text.empty() || text[0] == '"') return std::nullopt;
    Term skeleton = Term::var();
    // Wraps from the innermost bracket outwards: {[x]} gives array(T, _) first and then
    // list(array(T, _)).
    for (auto it = braced.rbegin(); it != braced.rend(); ++it)
        skeleton = *it ? Term::compound(list_atom, {skeleton}) : Term::compound(array_atom, {skeleton, Term::var()});
    return skeleton;
}

}  // namespace eng
