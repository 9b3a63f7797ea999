#include "equations/macro_table.h"

#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom macro_expansion_atom("macro_expansion");
const Atom arrow("-->");

Term macro_fact(const Term& category, const Term& definition) {
    return Term::compound(macro_expansion_atom, {category, definition});
}

Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

}  // namespace

void reset_macros() {
    facts().retractall(macro_fact(Term::var(), Term::var()));
    const Term built_in = Term::atom("Built-in");
    {
        const Term c = Term::var(), a = Term::var(), b = Term::var();
        facts().assertz(macro_fact(built_in, f("-->", {f("if", {f("then", {c, f("else", {a, b})})}),
                                                      f("choose", {c, a, b})})));
    }
    {
        const Term c = Term::var(), a = Term::var(), r = Term::var();
        facts().assertz(macro_fact(built_in, f("-->", {f("if", {f("then", {c, f("elseif", {a, r})})}),
                                                      f("choose", {c, a, f("if", {r})})})));
    }
}

bool macro_expansion(const Term& category, const Term& definition, Cont k) {
    return facts().enumerate(macro_fact(category, definition), k);
}

bool is_macro_head_name(Atom name) {
    const Term head = Term::var();
    return facts().enumerate(macro_fact(Term::var(), Term::compound(arrow, {head, Term::var()})),
                             [&] { return head.name() == name && (head.is_atom() || head.is_compound()); });
}

}  // namespace eng
