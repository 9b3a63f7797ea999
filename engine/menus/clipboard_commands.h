// Edit > cut, copy and paste.  A selection travels between models,
// windows, top-level models and runs of the engine through one file,
// clipboard.pl in the preferences folder, which every cut or copy replaces
// whole (a write that does not finish leaves the last copy as it was).
// Cut and copy also note which written ghosts leave their base behind, so
// that a paste into the top-level model holding that base makes them its
// ghosts again.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// The clipboard file: the preferences folder followed by "/clipboard.pl".
// Empty while no preferences folder is known.
std::optional<Term> clipboard_file();

// record_lost_ghosts/1 (Model): for every element E that Model contains
// (Model itself and everything inside it, selected or not, in contains/2
// order) whose base B is another element, lost_ghost_in_seln(E, B) is
// asserted unless B is selected and lies inside Model.  Always succeeds.
void record_lost_ghosts(const Term& model);

// Edit > cut, Edit > copy (Item): progress pl_action [caption of Item];
// the lost ghosts recorded afresh for the Edit-menu target model, what
// goes with its selection written to the clipboard file; for cut, what is
// doomed then deleted as one move (flag 1).  The progress box is closed on
// every way out.  False when a step fails: no target, no preferences
// folder, a file that cannot be written (the old one kept), a cut with
// nothing to delete (the file written all the same); and for any other
// Item.
bool edit_cut_or_copy(const Term& window, const Term& item);

// Edit > paste: the clipboard file inserted into the Edit-menu target
// model, placed from the recorded point (the model itself when none was
// recorded), then the selection's menu entries updated.  False, doing
// nothing, without a clipboard file; false when the insertion fails.
bool edit_paste(const Term& window);

}  // namespace eng
