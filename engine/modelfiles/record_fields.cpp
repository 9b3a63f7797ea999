/*
 * Turns Key=Value fields of a record into the Key of Value terms that vocabulary words take, with
 * one word call per field.
 */
#include "modelfiles/record_fields.h"

namespace eng {

namespace {
const Atom of_atom("of"), equals_atom("=");
}  // namespace

Term of(const Term& key, const Term& value) { return Term::compound(of_atom, {key, value}); }

bool key_value(const Term& field, Term& key, Term& value) {
    const Term& d = field.deref();
    if (!d.is_compound(equals_atom, 2)) return false;
    key = d.arg(0);
    value = d.arg(1);
    return true;
}

bool add_each(const Term& element, const std::vector<Term>& fields, bool (*word)(const Term&, const Term&)) {
    // Fields added before a failing one are not taken back here; an empty list succeeds.
    for (const Term& field : fields) {
        Term key, value;
        if (!key_value(field, key, value) || !word(element, of(key, value))) return false;
    }
    return true;
}

}  // namespace eng
