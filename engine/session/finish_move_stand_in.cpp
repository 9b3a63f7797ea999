/*
 * Empties the change log by declining each entry, whatever the model and flag.
 */
#include "session/finish_move_stand_in.h"

#include "compiler/build_services.h"
#include "model/change_log.h"

namespace eng {

void finish_move_stand_in(const Term&, const Term&) {
    const Term entry = Term::var();
    // False asks for the next entry, so none stays pending.
    fetch_update(entry, [] { return false; });
}

void provide_finish_move_stand_in() {
    hooks::finish_move.fill([](const Term& model, const Term& flag) { finish_move_stand_in(model, flag); });
}

}  // namespace eng
