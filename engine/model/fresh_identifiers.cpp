#include "model/fresh_identifiers.h"

#include "frontend/messages.h"
#include "model/identifiers.h"
#include "model/struct_db.h"
#include "support/unique_names.h"
#include "terms/error.h"

namespace eng {
namespace {

const Atom used_up_a("identifiers_used_up"), node_a("node");

bool names_a_slot(Atom kind, const Term& offer) {
    const Term& o = offer.deref();
    if (!o.is_atom()) return false;
    return kind == node_a ? node_number(o.as_atom()).has_value() : arc_number(o.as_atom()).has_value();
}

}  // namespace

bool identifier_ever_used(Atom id) { return struct_db().node_ever_made(id) || struct_db().arc_ever_made(id); }

Term fresh_store_identifier(Atom kind, FunctionRef<bool(const Term&)> is_free) {
    const std::optional<Term> name = unique_name(Term(kind), Term::integer(5), [&](const Term& offer) {
        return names_a_slot(kind, offer) && !identifier_ever_used(offer.deref().as_atom()) && is_free(offer);
    });
    if (!name) raise_exception(Term::compound(used_up_a, {Term(kind)}));
    return *name;
}

bool is_identifiers_used_up(const Term& error) { return error.deref().is_compound(used_up_a, 1); }

void tell_identifiers_used_up(const Term& kind) {
    query(Term::compound(used_up_a, {kind}), "warning", "top", Term::list({Term::atom("ok")}));
}

}  // namespace eng
