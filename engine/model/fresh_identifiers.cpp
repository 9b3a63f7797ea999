/*
 * Hands out names for new nodes and arcs that nothing still holds. fresh_store_identifier first
 * checks what the unique-name counter offers against the store's marks; only when that fails does
 * it renew the marks, through reclaim_identifiers and identifiers_held, and search the slots
 * itself. The marks may cover more than is held, but must not cover less.
 */
#include "model/fresh_identifiers.h"

#include "frontend/messages.h"
#include "model/change_log.h"
#include "model/edit_journal.h"
#include "model/identifiers.h"
#include "model/struct_db.h"
#include "support/unique_names.h"
#include "terms/error.h"

namespace eng {

namespace hooks {
// Until the session fills the hook, false keeps reclaim_identifiers from clearing marks it cannot
// account for, so a counter past the last slot ends in the error.
Hook<bool(HeldIdentifiers&, const std::optional<Atom>&)> identifier_holders(
    "identifier_holders", [](HeldIdentifiers&, const std::optional<Atom>&) { return false; });
}  // namespace hooks

namespace {

const Atom used_up_a("identifiers_used_up"), node_a("node");

bool names_a_slot(Atom kind, const Term& offer) {
    const Term& o = offer.deref();
    if (!o.is_atom()) return false;
    return kind == node_a ? node_number(o.as_atom()).has_value() : arc_number(o.as_atom()).has_value();
}

}  // namespace

HeldIdentifiers::HeldIdentifiers() : nodes_(slot_count, false), arcs_(slot_count, false) {}

void HeldIdentifiers::hold(Atom id) {
    if (const auto n = node_number(id)) nodes_[*n] = true;
    else if (const auto a = arc_number(id)) arcs_[*a] = true;
}

void HeldIdentifiers::hold_all_in(const Term& t) {
    // An explicit stack keeps a deep term or long list from using up the call stack. Its pointers
    // reach into `t`, and only arguments are visited, not the name of a compound.
    std::vector<const Term*> stack{&t};
    while (!stack.empty()) {
        const Term& d = stack.back()->deref();
        stack.pop_back();
        if (d.is_atom()) hold(d.as_atom());
        else if (d.is_compound())
            for (unsigned i = 0; i < d.arity(); ++i) stack.push_back(&d.arg(i));
    }
}

bool HeldIdentifiers::holds(Atom id) const {
    if (const auto n = node_number(id)) return nodes_[*n];
    if (const auto a = arc_number(id)) return arcs_[*a];
    return false;
}

bool identifier_withheld(Atom id) { return struct_db().node_marked(id) || struct_db().arc_marked(id); }

void reserve_identifier(Atom id) { struct_db().reserve_identifier(id); }

std::optional<HeldIdentifiers> identifiers_held(const std::optional<Atom>& restarting) {
    HeldIdentifiers held;
    if (!hooks::identifier_holders(held, restarting)) return std::nullopt;
    some_pending_entry([&](bool, const Term& fact) {
        held.hold_all_in(fact);
        return false;
    });
    each_fact_to_put_back([&](const Term& fact) { held.hold_all_in(fact); });
    return held;
}

bool reclaim_identifiers() {
    const std::optional<HeldIdentifiers> held = identifiers_held();
    if (!held) return false;
    struct_db().renew_marks(held->nodes(), held->arcs());
    return true;
}

Term fresh_store_identifier(Atom kind, FunctionRef<bool(const Term&)> is_free) {
    const auto acceptable = [&](const Term& offer) {
        // The slot test comes first: only after it is the offer known to be an atom, as as_atom
        // needs.
        return names_a_slot(kind, offer) && !identifier_withheld(offer.deref().as_atom()) && is_free(offer);
    };
    if (const std::optional<Term> name = unique_name(Term(kind), Term::integer(5), acceptable)) return *name;
    // The counter has run past the last slot, or what it offers is held:
    // the marks that nothing holds any more come off, and the numbering
    // starts again from the first slot left free.
    if (reclaim_identifiers()) {
        const StructDb& db = struct_db();
        // With slots 1 and 2 marked and 3 free, the first try is 3; if is_free refuses it, the
        // search goes on from 4.
        for (uint32_t from = 1;;) {
            const std::optional<uint16_t> n = kind == node_a ? db.first_unmarked_node(from) : db.first_unmarked_arc(from);
            if (!n) break;
            const Term name = build_name(Term(kind), *n, Term::integer(5));
            if (acceptable(name)) {
                // Without this the counter could stay past the last slot, and the next call would
                // have to renew the marks again.
                restart_name_counter(Term(kind), *n);
                return name;
            }
            from = *n + 1u;
        }
    }
    // Reached both when no session could tell what is held and when no free slot was acceptable.
    raise_exception(Term::compound(used_up_a, {Term(kind)}));
}

bool is_identifiers_used_up(const Term& error) { return error.deref().is_compound(used_up_a, 1); }

void tell_identifiers_used_up(const Term& kind) {
    query(Term::compound(used_up_a, {kind}), "warning", "top", Term::list({Term::atom("ok")}));
}

}  // namespace eng
