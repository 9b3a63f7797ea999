/*
 * Wraps a name in one bracket for each array or list layer of its type, and strips such brackets
 * again. Stripping needs no type, so a name that is itself a one-element list loses that layer
 * too.
 */
#include "editing/bracketed_names.h"

#include <vector>

namespace eng {
namespace {

const Atom array_atom("array"), list_atom("list");

}  // namespace

Term add_brackets(const Term& name, const Term& type) {
    // The layers outermost first; an array layer is bracketed as one
    // whatever its size says.
    std::vector<bool> braces;
    for (const Term* t = &type.deref();;) {
        if (t->is_compound(array_atom, 2)) braces.push_back(false);
        else if (t->is_compound(list_atom, 1)) braces.push_back(true);
        else break;
        t = &t->arg(0).deref();
    }
    Term bracketed = name;
    // Wrapped from the innermost layer out: for array(list(m), 5), x becomes {x} first and then
    // [{x}].
    for (auto it = braces.rbegin(); it != braces.rend(); ++it)
        bracketed = *it ? Term::compound(atoms::curly, {bracketed}) : Term::list({bracketed});
    return bracketed;
}

Term remove_brackets(const Term& bracketed) {
    const Term* t = &bracketed.deref();
    for (;;) {
        // Only a list with an empty tail is opened; one of two or more elements is returned as it
        // stands.
        if (t->is_cons() && t->arg(1).deref().is_nil()) t = &t->arg(0).deref();
        else if (t->is_compound(atoms::curly, 1)) t = &t->arg(0).deref();
        else return *t;
    }
}

}  // namespace eng
