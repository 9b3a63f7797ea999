/*
 * Walks a context path once and collects the submodel names and instance pointers of its sm
 * entries into two parallel lists, either returned or unified with the caller's terms.
 */
#include "compiler/context_base_pointers.h"

#include <vector>

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom sm_atom("sm");
const Atom set_atom("set");

}  // namespace

std::optional<BasePointers> get_base_ptrs(const Term& path) {
    std::vector<Term> entries, submodels, pointers;
    if (!list_to_vector(path, entries)) return std::nullopt;
    for (const Term& entry : entries) {
        const Term& e = entry.deref();
        // A set entry adds to neither list, so the path sm, set, sm gives two names and two
        // pointers, still matched by position.
        if (e.is_compound(set_atom, 2)) continue;
        if (!e.is_compound(sm_atom, 4)) return std::nullopt;
        submodels.push_back(e.arg(0));
        pointers.push_back(e.arg(2));
    }
    return BasePointers{Term::list(submodels), Term::list(pointers)};
}

bool get_base_ptrs(const Term& path, const Term& submodels, const Term& pointers) {
    const std::optional<BasePointers> found = get_base_ptrs(path);
    if (!found) return false;
    TrailScope undo;
    // If the names unify and the pointers do not, the scope releases the names again.
    if (!unify(submodels, found->submodels) || !unify(pointers, found->pointers)) return false;
    undo.keep();
    return true;
}

}  // namespace eng
