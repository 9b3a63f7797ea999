#include "compiler/enumeration_steps.h"

#include <unordered_set>
#include <vector>

#include "expressions/context_paths.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom vm_loop("vm_loop");
const Atom fm_loop("fm_loop");
const Atom vm_spec_pair("vm_spec_pair");

// The first pair for the submodel whose step unifies with the entry's
// enumeration step; unifies them.
bool take_step(const std::vector<Term>& pairs, const Term& entry) {
    const Term wanted = Term::compound(vm_spec_pair, {entry.arg(0), entry.arg(3).arg(3)});
    for (const Term& p : pairs)
        if (p.is_compound(vm_spec_pair, 2) && unify(wanted, p)) return true;
    return false;
}

}  // namespace

bool insert_enum_phases(const Term& pairs, const Term& paths) {
    std::vector<Term> pair_list;
    for (Term p = pairs.deref(); p.is_cons(); p = p.arg(1).deref()) pair_list.push_back(p.arg(0).deref());

    const TrailMark start = trail().mark();
    // The front of the worklist is the top of `front`; below it the rest of
    // `paths`.  A path already handled (the same list cell, as paths share
    // their outer parts) would give the same bindings again, so it is passed
    // over; that also ends the walk on cyclic paths.
    std::vector<Term> front;
    Term rest = paths.deref();
    std::unordered_set<const CompoundCell*> handled;
    for (;;) {
        Term path;
        if (!front.empty()) {
            path = front.back().deref();
            front.pop_back();
        } else if (rest.is_cons()) {
            path = rest.arg(0).deref();
            rest = rest.arg(1).deref();
        } else {
            return true;
        }
        for (; path.is_cons(); path = path.arg(1).deref()) {
            if (!handled.insert(path.compound_cell()).second) break;
            const Term entry = path.arg(0).deref();
            const bool member_loop = is_submodel_entry(entry, vm_loop, 4);
            if (!member_loop && !is_submodel_entry(entry, fm_loop, 4)) continue;
            if (!take_step(pair_list, entry)) {
                if (!member_loop) continue;
                trail().undo_to(start);
                return false;
            }
            std::vector<Term> nested;
            if (member_loop)
                for (Term n = entry.arg(3).arg(2).deref(); n.is_cons(); n = n.arg(1).deref()) nested.push_back(n.arg(0));
            for (auto it = nested.rbegin(); it != nested.rend(); ++it) front.push_back(*it);
            front.push_back(path.arg(1));
            break;
        }
    }
}

}  // namespace eng
