#include "menus/write_failures.h"

#include "frontend/messages.h"

namespace eng {

bool is_io_error(const Term& error) {
    const Term& e = error.deref();
    return e.is_compound() && e.name() == Atom("error") && e.arity() == 2 && e.arg(0).deref().is_compound() &&
           e.arg(0).deref().name() == Atom("io_error");
}

void warn_bad_access(const Term& error) {
    query(Term::compound("bad_access", {error}), "warning", "top", Term::list({Term::atom("ok")}));
}

}  // namespace eng
