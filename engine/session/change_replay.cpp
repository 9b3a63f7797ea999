#include "session/change_replay.h"

#include "model/database.h"
#include "session/undo_ring.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom add_a("add"), remove_a("remove"), forward_a("forward"), reverse_a("reverse");

enum class Action { assert_fact, retract_fact };

struct Pass {
    Atom entry;       // the entries the pass takes
    bool existence;   // their facts are existence facts, or all but those
    Action action;
};

// A property fact already there is not added twice: a restore into a new
// model meets the properties a new model starts with.
bool present_property(const Term& fact) {
    const Term& f = fact.deref();
    const bool property = f.is_compound(Atom("node_refinement"), 3) || f.is_compound(Atom("node_attribute"), 3) ||
                          f.is_compound(Atom("arc_info"), 3);
    return property && is_ground(f) && query_model(f);
}

}  // namespace

bool exist_pred(const Term& fact) {
    static const Atom is_node_a("is_node"), is_arc_a("is_arc");
    const Term& f = fact.deref();
    return f.is_compound(is_node_a, 1) || f.is_compound(is_arc_a, 1);
}

void enact_list(const std::vector<Term>& entries, const Term& direction) {
    const Term& d = direction.deref();
    const bool forward = d.is_atom(forward_a);
    if (!forward && !d.is_atom(reverse_a)) return;
    const Atom undone = forward ? remove_a : add_a, done = forward ? add_a : remove_a;
    const Pass passes[] = {
        {undone, false, Action::retract_fact},
        {undone, true, Action::retract_fact},
        {done, true, Action::assert_fact},
        {done, false, Action::assert_fact},
    };
    for (const Pass& pass : passes) {
        for (const Term& entry : entries) {
            const Term& e = entry.deref();
            if (!e.is_compound(pass.entry, 1) || exist_pred(e.arg(0)) != pass.existence) continue;
            if (pass.action == Action::retract_fact) {
                my_retract(e.arg(0));
            } else if (!present_property(e.arg(0))) {
                my_assert(e.arg(0));
            }
        }
    }
}

void enact_list(const Term& entries, const Term& direction) {
    std::vector<Term> items;
    if (list_to_vector(entries, items)) enact_list(items, direction);
}

void enact_changes(const Term& model, const Term& slot, const Term& direction) {
    const Term& s = slot.deref();
    if (!s.is_int()) return;
    std::vector<Term> entries = slot_entries(model, static_cast<int>(s.as_int()));
    if (entries.empty()) return;
    sort_terms(entries, true);
    enact_list(entries, direction);
}

}  // namespace eng
