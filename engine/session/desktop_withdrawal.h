// A top-level model whose making did not stand goes again, with what the
// session made for it.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// withdraw_desktop/3 (Model, Window, CurrentBefore): Model's windows
// (Window, when known, and every window recorded as showing Model) are
// forgotten with their display depths, the front end told to close each it
// opened (a hidden window it never opened is only forgotten); Model's
// facts leave the store unlogged; its box sizes, save status and ring are
// forgotten and, last, its log is deleted; CurrentBefore, when given, is
// the current window again.  Runs while an error leaves a scope: it uses
// the room kept aside for that, tries a step that fails once more and goes
// on past it, and never raises.  A window is forgotten only once the front
// end has heard ZapWindow; what the steps left (a window still open, facts
// still stored) is owed (support/owed_work.h), and goes, its log last,
// before the next goal from the front end acts on the models.
void withdraw_desktop(const Term& model, const std::optional<Term>& window,
                      const std::optional<Term>& current_before) noexcept;

// Start-up: model editing reaches withdraw_desktop/3 through its hook.
void provide_desktop_withdrawal();

}  // namespace eng
