#include "support/array_types.h"

namespace eng {
namespace {

const Atom array_atom("array");
const Atom list_atom("list");
const Atom var_atom("var");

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

}  // namespace eng
