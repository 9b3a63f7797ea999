#include "session/identifier_holders.h"

#include "session/identifier_pairs.h"
#include "session/session_facts.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"

namespace eng {

void hold_session_identifiers(HeldIdentifiers& held, const std::optional<Atom>& restarting) {
    each_reachable_entry(restarting, [&](const Term& entry) { held.hold_all_in(entry); });
    const Term pairs = Term::var();
    running_session(Term::var(), Term::var(), pairs, [&] {
        held.hold_all_in(pairs);
        return false;
    });
    PairsInUse::each_new([&](Atom fresh) { held.hold(fresh); });
    for (const Term& model : models_in_windows()) held.hold_all_in(model);
}

void provide_identifier_holders() {
    hooks::identifier_holders.fill([](HeldIdentifiers& held, const std::optional<Atom>& restarting) {
        // Identifiers may be given out again from here: what the session
        // still names of elements that are gone must not come to name new
        // ones.
        forget_gone_elements();
        hold_session_identifiers(held, restarting);
        return true;
    });
}

}  // namespace eng
