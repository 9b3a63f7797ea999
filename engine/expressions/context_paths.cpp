#include "expressions/context_paths.h"

namespace eng {

namespace {

const Atom sm_name("sm");

}  // namespace

bool is_submodel_entry(const Term& entry, Atom kind, unsigned arity) {
    return entry.is_compound(sm_name, 4) && entry.arg(3).is_compound(kind, arity);
}

bool loops(const Term& entry) {
    if (entry.is_compound(Atom("set"), 2)) return entry.arg(1).is_compound(Atom("loop"), 2);
    if (entry.is_compound(Atom("cond_section"), 1)) return true;
    if (entry.is_cons()) return entry.arg(0).is_compound(sm_name, 4);
    if (!entry.is_compound(sm_name, 4)) return false;
    const Term& kind = entry.arg(3);
    if (kind.is_compound(Atom("vm_loop"), 4)) return !kind.arg(0).is_atom(Atom("start_only"));
    return kind.is_compound(Atom("vm_retrieve"), 3) || kind.is_atom(Atom("nbrs"));
}

}  // namespace eng
