/*
 * Numbers the indices of a loop by nesting depth and picks out the targets of condition instances.
 */
#include "compiler/loop_names.h"

#include <string>

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

bool name_loop_vars(const Term& indices, const Term& outer_indices) {
    std::vector<Term> items, outer;
    if (!list_to_vector(indices, items) || !list_to_vector(outer_indices, outer)) return false;
    const Atom glob("glob");
    for (const Term& i : items)
        if (!i.deref().is_var() && !i.deref().is_compound(glob, 2)) return false;
    // Takes back the names already given when a later index fails to unify. With two outer indices
    // the names start at fill2, so a first index that already stands for glob(fill0, _) makes the
    // call fail.
    TrailScope undo;
    std::size_t n = outer.size();
    for (const Term& i : items) {
        const Term name = Term::atom_from_internal("fill" + std::to_string(n++));
        if (!unify(i, Term::compound(glob, {name, Term::var()}))) return false;
    }
    undo.keep();
    return true;
}

std::vector<Term> cond_test_in(const std::vector<Term>& child_instances) {
    std::vector<Term> names;
    for (const Term& c : child_instances) {
        const Term i = c.deref();
        if (!i.is_compound(Atom("instance"), 5) || !i.arg(0).deref().is_atom(Atom("condition")) ||
            !i.arg(2).deref().is_atom(Atom("function")))
            continue;
        // A matching instance whose target is not elt/3 is passed over silently.
        const Term target = i.arg(3).deref();
        if (target.is_compound(Atom("elt"), 3)) names.push_back(target.arg(1).deref());
    }
    return names;
}

}  // namespace eng
