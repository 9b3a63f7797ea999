#include "frontend/progress_box.h"

#include "terms/atom.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"

namespace eng {

double atom_table_percent(std::size_t used, std::size_t capacity) {
    const std::size_t free = used < capacity ? capacity - used : 0;
    if (used + free == 0) return 0.0;
    return 100.0 * static_cast<double>(used) / static_cast<double>(used + free);
}

bool tk_start_progress_dialogue(const Term& window) {
    return send_command(Term::list({Term::atom("OpenProgressBox"), window}));
}

bool tk_update_infobox(const Term& key, const Term& args) {
    const Term args_word = safe_list(args);
    const double percent = atom_table_percent(interned_atom_count());
    return send_command(Term::list({Term::atom("FillProgressBox"), key, args_word, Term::flt(percent)}));
}

bool tk_finish_progress_dialogue() { return send_command(Term::list({Term::atom("CloseProgressBox")})); }

}  // namespace eng
