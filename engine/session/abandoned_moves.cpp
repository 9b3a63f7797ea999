#include "session/abandoned_moves.h"

#include <vector>

#include "model/change_log.h"
#include "model/database.h"
#include "terms/unify.h"

namespace eng {

void scrap_move() { discard_updates(); }

void restart_move() {
    std::vector<Term> entries;
    const Term entry = Term::var();
    fetch_update(entry, [&] {
        entries.push_back(copy_term(entry));
        return false;
    });
    static const Atom add_a("add"), remove_a("remove");
    for (const Term& e : entries) {
        const Term& fact = e.arg(0);
        if (e.is_compound(remove_a, 1)) my_assert(fact);
        else if (e.is_compound(add_a, 1)) my_retract(fact);
    }
}

}  // namespace eng
