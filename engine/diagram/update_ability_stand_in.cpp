/*
 * Passes a menu item's state on to the front end: the model is widened to the chain of models
 * around it, each of those to its windows, and each window gets a command of its own.
 */
#include "diagram/update_ability_stand_in.h"

#include "editing/session_services.h"
#include "frontend/window_commands.h"
#include "model/drawing_containment.h"

namespace eng {

namespace hooks {
Hook<void(const Term&, const Term&, const Term&, const Term&, const Term&)> update_ability("update_ability");
}  // namespace hooks

void update_ability_stand_in(const Term& model, const Term& item, const Term& menu, const Term& label,
                             const Term& value) {
    const Term& m = model.deref();
    // An unbound or non-atom model names no level, so nothing is sent.
    if (!m.is_atom()) return;
    for (Atom level : enclosing(m.as_atom()))
        for (const Term& window : hooks::windows_showing(Term(level)))
            tk_update_ability(window, item, menu, label, value);
}

void provide_update_ability_stand_in() {
    hooks::update_ability.fill([](const Term& model, const Term& item, const Term& menu, const Term& label,
                                  const Term& value) { update_ability_stand_in(model, item, menu, label, value); });
}

}  // namespace eng
