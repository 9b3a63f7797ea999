#include "session/log_start.h"

#include "editing/desktop.h"
#include "model/change_log.h"
#include "model/database.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

// The properties of Model itself, at the class level and the model level,
// its name excepted.
std::vector<Term> own_properties(const Term& model) {
    std::vector<Term> facts;
    for (const char* relation : {"node_refinement", "node_attribute"}) {
        const Term key = Term::var();
        const Term value = Term::var();
        const Term fact = Term::compound(relation, {model, key, value});
        query_model(fact, [&] {
            if (!key.deref().is_atom(Atom("name"))) facts.push_back(copy_term(fact));
            return false;
        });
    }
    return facts;
}

bool holds(const std::vector<Term>& facts, const Term& fact) {
    for (const Term& f : facts)
        if (identical(f, fact)) return true;
    return false;
}

}  // namespace

std::vector<Term> start_from_new_model(const Term& model) {
    const std::vector<Term> fresh = new_desktop_properties(model.deref());
    for (const Term& fact : fresh) {
        const Term any_value = Term::compound(fact.name(), {fact.arg(0), fact.arg(1), Term::var()});
        if (!query_model(any_value)) assert_model(fact);
    }
    const std::vector<Term> own = own_properties(model);
    std::vector<Term> entries;
    for (const Term& fact : fresh)
        if (!holds(own, fact)) entries.push_back(Term::compound("remove", {fact}));
    // A property Model has and a new model lacks is added and removed: a
    // restore, which removes before it adds, ends with it, and the ring
    // slot the restore makes holds neither, so its Undo keeps it as the
    // model had it before this log began.
    for (const Term& fact : own) {
        if (holds(fresh, fact)) continue;
        entries.push_back(Term::compound("add", {fact}));
        entries.push_back(Term::compound("remove", {fact}));
    }
    sort_terms(entries, true);
    return entries;
}

}  // namespace eng
