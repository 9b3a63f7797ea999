#include "session/session_facts.h"

#include <vector>

#include "terms/fact_store.h"

namespace eng {

void set_single_fact(Atom name, std::initializer_list<Term> args) {
    std::vector<Term> any;
    for (std::size_t i = 0; i < args.size(); ++i) any.push_back(Term::var());
    facts().retractall(Term::compound(name, any));
    facts().assertz(Term::compound(name, std::vector<Term>(args)));
}

bool get_single_fact(Atom name, std::initializer_list<Term> args) {
    return facts().first(Term::compound(name, std::vector<Term>(args)));
}

void set_keyed_fact(Atom name, std::size_t keys, std::initializer_list<Term> args) {
    std::vector<Term> pattern(args);
    for (std::size_t i = keys; i < pattern.size(); ++i) pattern[i] = Term::var();
    facts().retractall(Term::compound(name, pattern));
    facts().assertz(Term::compound(name, std::vector<Term>(args)));
}

}  // namespace eng
