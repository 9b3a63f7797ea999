#include "expressions/context_paths.h"

namespace eng {

namespace {

const Atom sm_name("sm");
const Atom set_name("set");
const Atom loop_name("loop");
const Atom cond_section("cond_section");
const Atom vm_loop("vm_loop");
const Atom start_only("start_only");
const Atom vm_retrieve("vm_retrieve");
const Atom nbrs("nbrs");

}  // namespace

bool is_submodel_entry(const Term& entry, Atom kind, unsigned arity) {
    return entry.is_compound(sm_name, 4) && entry.arg(3).is_compound(kind, arity);
}

bool loops(const Term& entry) {
    if (entry.is_compound(set_name, 2)) return entry.arg(1).is_compound(loop_name, 2);
    if (entry.is_compound(cond_section, 1)) return true;
    if (entry.is_cons()) return entry.arg(0).is_compound(sm_name, 4);
    if (!entry.is_compound(sm_name, 4)) return false;
    const Term& kind = entry.arg(3);
    if (kind.is_compound(vm_loop, 4)) return !kind.arg(0).is_atom(start_only);
    return kind.is_compound(vm_retrieve, 3) || kind.is_atom(nbrs);
}

}  // namespace eng
