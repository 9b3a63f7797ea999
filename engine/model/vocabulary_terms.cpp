/*
 * Takes apart the arguments of the model words and puts questions to the model store. The parsers
 * follow bindings first and return nothing for a term of another shape, so a word can simply fail
 * on it. The query helpers open a TrailScope, so what they return must be plain data and not a
 * term that leans on a binding.
 */
#include "vocabulary_terms.h"

#include "terms/unify.h"
#include "database.h"

namespace eng::vocabulary {

namespace names {
const Atom root("root"), of("of"), from("from"), to("to"), minus("-");
const Atom is_node("is_node"), subsystem("subsystem"), node_class("node_class"),
    node_refinement("node_refinement"), node_attribute("node_attribute"), graphical_info("graphical_info"),
    is_arc("is_arc"), connection("connection"), arc_type("arc_type"), arc_info("arc_info"),
    continues("continues");
}  // namespace names

std::optional<Property> property_of(const Term& arg) {
    const Term& p = arg.deref();
    // The binding is left standing, so the caller's own variable is filled in as key and value
    // become known.
    if (p.is_var()) {
        Property parts{Term::var(), Term::var()};
        bind(p, Term::compound(names::of, {parts.key, parts.value}));
        return parts;
    }
    if (!p.is_compound(names::of, 2)) return std::nullopt;
    return Property{p.arg(0), p.arg(1)};
}

std::optional<Property> property_or_key(const Term& arg) {
    const Term& a = arg.deref();
    if (a.is_atom()) return Property{a, Term::var()};
    if (a.is_compound(names::of, 2)) return Property{a.arg(0), a.arg(1)};
    return std::nullopt;
}

std::optional<Change> change_of(const Term& arg, Atom short_name) {
    const Term& c = arg.deref();
    if (c.is_compound(names::from, 2) && c.arg(1).is_compound(names::to, 2))
        return Change{c.arg(0), c.arg(1).arg(0), c.arg(1).arg(1)};
    if (c.is_compound(short_name, 2)) return Change{c.arg(0), Term::var(), c.arg(1)};
    return std::nullopt;
}

Term fact(Atom name, std::initializer_list<Term> args) { return Term::compound(name, args); }

std::optional<Atom> atom_of(const Term& t) {
    const Term& d = t.deref();
    if (!d.is_atom()) return std::nullopt;
    return d.as_atom();
}

bool holds(const Term& fact) {
    TrailScope undo;
    return query_model(fact);
}

std::size_t count_answers(const Term& fact, std::size_t limit) {
    TrailScope undo;
    std::size_t n = 0;
    // Returning true ends the query, so with a limit of 2 no third answer is sought.
    query_model(fact, [&] { return ++n >= limit; });
    return n;
}

std::optional<Atom> first_atom(const Term& fact, const Term& slot) {
    TrailScope undo;
    if (!query_model(fact)) return std::nullopt;
    // The slot is read before undo closes and takes its binding away.
    return atom_of(slot);
}

}  // namespace eng::vocabulary
