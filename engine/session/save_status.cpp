/*
 * Keeps a model's status as a fact keyed by the model: setting one replaces the old, reading
 * unifies with it, and forgetting removes it whatever the status was.
 */
#include "session/save_status.h"

#include "session/session_facts.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom save_status_of("save_status_of");

}  // namespace

void set_save_status(const Term& model, const Term& status) { set_keyed_fact(save_status_of, 1, {model, status}); }

void forget_save_status(const Term& model) {
    facts().retractall(Term::compound(save_status_of, {model, Term::var()}));
}

bool get_save_status(const Term& model, const Term& status) {
    return facts().first(Term::compound(save_status_of, {model, status}));
}

}  // namespace eng
