/*
 * Recognises input/output error terms and builds the warnings about failed writes, which all end
 * in one query.
 */
#include "menus/write_failures.h"

#include "frontend/messages.h"

namespace eng {

bool is_io_error(const Term& error) {
    // Name and arity are tested before arg(0) is looked at, so error/1 or a plain atom gives
    // false.
    const Term& e = error.deref();
    return e.is_compound() && e.name() == Atom("error") && e.arity() == 2 && e.arg(0).deref().is_compound() &&
           e.arg(0).deref().name() == Atom("io_error");
}

void warn_bad_access(const Term& error) {
    query(Term::compound("bad_access", {error}), "warning", "top", Term::list({Term::atom("ok")}));
}

void warn_model_text_unwritten(const Term& file, const Term& formal) {
    const Term writer = Term::compound("/", {Term::atom("ryn_save"), Term::integer(5)});
    warn_bad_access(Term::compound("error", {formal, Term::compound("context", {writer, file})}));
}

}  // namespace eng
