#include "session/log_start.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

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

bool same_key(const Term& a, const Term& b) {
    return a.name() == b.name() && identical(a.arg(0), b.arg(0)) && identical(a.arg(1), b.arg(1));
}

// The own properties each top-level model had before a load into it.
std::unordered_map<uint32_t, std::vector<Term>>& before_loads() {
    static std::unordered_map<uint32_t, std::vector<Term>> before;
    return before;
}

}  // namespace

void take_new_model_properties(const Term& model) {
    for (const Term& fact : new_desktop_properties(model.deref())) {
        const Term any_value = Term::compound(fact.name(), {fact.arg(0), fact.arg(1), Term::var()});
        if (!query_model(any_value)) assert_model(fact);
    }
}

std::vector<Term> start_from_new_model(const Term& model) {
    take_new_model_properties(model);
    const std::vector<Term> fresh = new_desktop_properties(model.deref());
    const std::vector<Term> own = own_properties(model);
    std::vector<Term> entries;
    for (const Term& fact : fresh)
        if (!holds(own, fact)) entries.push_back(Term::compound("remove", {fact}));
    // A property Model has and a new model lacks is added and removed, as
    // kept_through_load has it: a restore, which removes before it adds,
    // ends with it.
    for (const Term& fact : own) {
        if (holds(fresh, fact)) continue;
        entries.push_back(Term::compound("add", {fact}));
        entries.push_back(Term::compound("remove", {fact}));
    }
    sort_terms(entries, true);
    return entries;
}


void note_properties_before_load(const Term& model) {
    const Term& m = model.deref();
    if (m.is_atom()) before_loads()[m.as_atom().index()] = own_properties(m);
}

std::vector<Term> kept_through_load(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return {};
    const auto noted = before_loads().find(m.as_atom().index());
    if (noted == before_loads().end()) return {};
    const std::vector<Term> before = std::move(noted->second);
    before_loads().erase(noted);
    const std::vector<Term> fresh = new_desktop_properties(m);
    const std::vector<Term> own = own_properties(m);
    std::vector<Term> entries;
    // A property the load left as it was and a new model lacks: added and
    // removed, as a log begun by File > new has it.
    for (const Term& fact : own) {
        if (!holds(before, fact) || holds(fresh, fact)) continue;
        entries.push_back(Term::compound("add", {fact}));
        entries.push_back(Term::compound("remove", {fact}));
    }
    // A new model's property that the model lacks, unless the file set
    // that key.
    for (const Term& fact : fresh) {
        if (holds(own, fact)) continue;
        const bool set_by_file = std::any_of(own.begin(), own.end(), [&](const Term& f) {
            return same_key(f, fact) && !holds(before, f);
        });
        if (!set_by_file) entries.push_back(Term::compound("remove", {fact}));
    }
    sort_terms(entries, true);
    return entries;
}

void forget_properties_before_load(const Term& model) {
    if (model.deref().is_atom()) before_loads().erase(model.deref().as_atom().index());
}

}  // namespace eng
