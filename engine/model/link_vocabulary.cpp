/*
 * Arc words turn their arguments into fact terms, read them through query_model and change them
 * through assert_model and retract_model. Words that may bind a caller's variables before they
 * fail work inside a TrailScope and call keep only on success, so a failed word leaves no
 * bindings. Creating an arc stores its record before its connection, and deleting one removes them
 * in the opposite order after everything that hangs on the arc. The words that create an arc or
 * move an end all pass through same_end_container, which rests on parent_of.
 */
#include "link_vocabulary.h"

#include <vector>

#include "change_log.h"
#include "containment.h"
#include "support/answer_sets.h"
#include "terms/unify.h"
#include "fresh_identifiers.h"
#include "database.h"
#include "graphics_vocabulary.h"
#include "identifiers.h"
#include "vocabulary_terms.h"

namespace eng {

using namespace vocabulary;

namespace {

const Atom arc_prefix("arc"), start_a("start"), finish_a("finish");

// The stored fact puts the to-node first, the reverse of the words' order: arc3 from n1 to n2 is
// connection(n2, n1, arc3).
Term connection(const Term& to, const Term& from, const Term& arc) {
    return fact(names::connection, {to, from, arc});
}
Term type_fact(const Term& arc, const Term& type) { return fact(names::arc_type, {arc, type}); }
Term info(const Term& arc, const Term& key, const Term& value) { return fact(names::arc_info, {arc, key, value}); }

bool connected(const Term& arc) { return holds(connection(Term::var(), Term::var(), arc)); }

struct Ends {
    Term from, to;
};

// The parts of `from F to T`, the term to(from(F), T); an unbound argument
// is bound to that shape with fresh variables.
std::optional<Ends> ends_of(const Term& arg) {
    // The variables returned for an unbound argument are the very ones inside the term it is bound
    // to, so solving the connection fills in the caller's term. That binding is made even if the
    // query then fails, so callers take a trail mark or scope first.
    const Term& e = arg.deref();
    if (e.is_var()) {
        Ends ends{Term::var(), Term::var()};
        bind(e, Term::compound(names::to, {Term::compound(names::from, {ends.from}), ends.to}));
        return ends;
    }
    if (!e.is_compound(names::to, 2) || !e.arg(0).is_compound(names::from, 1)) return std::nullopt;
    return Ends{e.arg(0).arg(0), e.arg(1)};
}

// An end that is not yet an atom fails here. The test of cx matters: without it two nodes that
// both lack a container would compare equal and be accepted.
bool same_end_container(const Term& a, const Term& b) {
    auto x = atom_of(a), y = atom_of(b);
    if (!x || !y) return false;
    auto cx = parent_of(*x);
    return cx && cx == parent_of(*y);
}

// The arcs a connection query answers now, in its order.
std::vector<Term> arcs_of(const Term& to, const Term& from) {
    // Returning false from the continuation drives the query on through all its answers.
    // Collecting them first lets the caller delete arcs without a query still walking the facts.
    std::vector<Term> arcs;
    const Term arc = Term::var();
    query_model(connection(to, from, arc), [&] {
        arcs.push_back(arc.deref());
        return false;
    });
    return arcs;
}

}  // namespace

// Take a node whose container is arc7, an arc running from n2 to n5: arc_number recognises arc7,
// the connection gives n2, and the result is the container of n2. Any other container is returned
// as it is, and a line without a connection gives an empty result.
std::optional<Atom> parent_of(Atom node) {
    auto container = container_of(node);
    if (!container || !arc_number(*container)) return container;
    const Term from = Term::var();
    auto line_start = first_atom(connection(Term::var(), from, Term(*container)), from);
    return line_start ? container_of(*line_start) : std::nullopt;
}

// The mark is taken before ends_of because that call may bind an unbound ends term. On success the
// bindings stay for the caller, on failure they are undone by hand.
bool is_connector(const Term& arc, const Term& ends, Cont k) {
    const TrailMark mark = trail().mark();
    auto e = ends_of(ends);
    if (e && query_model(connection(e->to, e->from, arc), k)) return true;
    trail().undo_to(mark);
    return false;
}

bool is_connector(const Term& arc, const Term& ends) {
    return is_connector(arc, ends, [] { return true; });
}

bool is_new_connector(const Term& arc, const Term& ends) {
    TrailScope scope;
    // The ends are checked before anything is made, so a refused arc leaves
    // neither a record nor a log entry.
    auto e = ends_of(ends);
    if (!e || !same_end_container(e->from, e->to)) return false;
    if (arc.is_var()) {
        const Term name = fresh_store_identifier(arc_prefix, [](const Term& offer) { return !connected(offer); });
        if (!unify(arc, name)) return false;
    }
    // Ends with end containers are existing nodes, so once the record is
    // made the connection cannot be refused.
    if (!assert_model(fact(names::is_arc, {arc})) || !assert_model(connection(e->to, e->from, arc))) return false;
    scope.keep();
    return true;
}

bool is_also_connector(const Term& arc, const Term& ends) {
    TrailScope scope;
    auto e = ends_of(ends);
    // No is_arc record is asserted here, which is the one difference in effect from
    // is_new_connector.
    if (!e || !same_end_container(e->from, e->to) || !assert_model(connection(e->to, e->from, arc))) return false;
    scope.keep();
    return true;
}

bool has_type(const Term& arc, const Term& type) { return query_model(type_fact(arc, type)); }

// The test uses a fresh variable for the type, so any type blocks the addition, even the same one:
// an arc of type flow refuses flow again.
bool has_new_type(const Term& arc, const Term& type) {
    if (holds(type_fact(arc, Term::var()))) return false;
    return assert_model(type_fact(arc, type));
}

bool no_longer_has_type(const Term& arc, const Term& type) {
    TrailScope scope;
    if (!retract_model(type_fact(arc, type))) return false;
    scope.keep();
    return true;
}

bool has_changed_type(const Term& arc, const Term& change) {
    TrailScope scope;
    const Term& c = change.deref();
    if (!c.is_compound(names::to, 2) || !c.arg(0).is_compound(names::from, 1)) return false;
    const Term &old_type = c.arg(0).arg(0), &new_type = c.arg(1);
    // The old type must go first, because has_new_type refuses an arc that still has one. If Old
    // was unbound the removal binds it, so old_type below names the type actually removed.
    if (!no_longer_has_type(arc, old_type)) return false;
    if (!has_new_type(arc, new_type)) {
        // The type lives in the arc's record: adding it back restores it
        // exactly and cancels the logged removal.
        assert_model(type_fact(arc, old_type));
        return false;
    }
    scope.keep();
    return true;
}

bool has_attribute(const Term& arc, const Term& property, Cont k) {
    const TrailMark mark = trail().mark();
    auto p = property_of(property);
    if (p && query_model(info(arc, p->key, p->value), k)) return true;
    trail().undo_to(mark);
    return false;
}

bool has_attribute(const Term& arc, const Term& property) {
    return has_attribute(arc, property, [] { return true; });
}

bool has_new_attribute(const Term& arc, const Term& property) {
    TrailScope scope;
    auto p = property_of(property);
    if (!p || !connected(arc) || holds(info(arc, p->key, Term::var()))) return false;
    if (!assert_model(info(arc, p->key, p->value))) return false;
    scope.keep();
    return true;
}

bool no_longer_has_attribute(const Term& arc, const Term& property) {
    TrailScope scope;
    auto p = property_or_key(property);
    // An unbound key is refused, since it would let the removal take whichever attribute happens
    // to match first.
    if (!p || p->key.is_var() || !retract_model(info(arc, p->key, p->value))) return false;
    scope.keep();
    return true;
}

bool has_changed_attribute(const Term& arc, const Term& change) {
    TrailScope scope;
    auto c = change_of(change, names::to);
    if (!c || c->key.is_var()) return false;
    // Binding Old to the first stored match, the one the removal takes, lets
    // the addition's tests run before anything is removed.
    const Term old = info(arc, c->key, c->old_value);
    if (!query_model(old)) return false;
    // Counting stops at two, enough to tell one value from several. Exactly one is required
    // because has_new_attribute accepts only a key with no value left: with two stored values, one
    // would remain after the removal and the addition would fail too late.
    const bool addition_allowed = connected(arc) && count_answers(info(arc, c->key, Term::var()), 2) == 1;
    if (!addition_allowed || !retract_model(old)) return false;
    if (!has_new_attribute(arc, fact(names::of, {c->key, c->new_value}))) return false;
    scope.keep();
    return true;
}

bool has_changed_termination(const Term& arc, const Term& change) {
    TrailScope scope;
    auto c = change_of(change, names::to);
    if (!c) return false;
    const bool start = c->key.is_atom(start_a);
    if (!start && !c->key.is_atom(finish_a)) return false;
    const Term to = Term::var(), from = Term::var();
    if (!arc.is_atom() || !query_model(connection(to, from, arc))) return false;
    // The end being moved is matched against Old, and the staying end supplies the container that
    // New must share.
    const Term& moving = start ? from : to;
    const Term& staying = start ? to : from;
    // The new end is checked before the old connection goes, so a refused
    // move leaves the arc connected as it was.
    if (!unify(c->old_value, moving) || !same_end_container(c->new_value, staying)) return false;
    // Moving the start of arc3 from n1 to n4, when it runs from n1 to n2, replaces connection(n2,
    // n1, arc3) by connection(n2, n4, arc3).
    const Term& new_to = start ? to : c->new_value;
    const Term& new_from = start ? c->new_value : from;
    if (!retract_model(connection(to, from, arc)) || !assert_model(connection(new_to, new_from, arc))) return false;
    scope.keep();
    return true;
}

bool is_no_longer_connector(const Term& arc) {
    // Both tests come before the first removal, so a refused deletion has changed nothing.
    if (!holds(type_fact(arc, Term::var())) || !connected(arc)) return false;
    no_longer_has_type(arc, Term::var());
    const Term key = Term::var(), value = Term::var();
    // The Key-Value pairs are gathered in full before any is retracted, so the removals cannot
    // disturb the query that finds them.
    const Term pairs = any_setof(Term::compound(names::minus, {key, value}),
                                 [&](Cont k) { return query_model(info(arc, key, value), k); });
    std::vector<Term> attributes;
    list_to_vector(pairs, attributes);
    for (const Term& pair : attributes) retract_model(info(arc, pair.arg(0), pair.arg(1)));
    no_longer_has_graphical_attributes(arc);
    // An arc may have many successors but at most one predecessor, hence retractall_model for the
    // first direction and a single retract_model for the second.
    retractall_model(fact(names::continues, {arc, Term::var()}));
    retract_model(fact(names::continues, {Term::var(), arc}));
    retract_model(connection(Term::var(), Term::var(), arc));
    retract_model(fact(names::is_arc, {arc}));
    return true;
}

bool no_longer_has_connections(const Term& node) {
    // Leaving arcs are deleted before the ending ones are looked up, so a deleted arc from the
    // node to itself does not turn up twice. Results are ignored, and a node without arcs also
    // succeeds.
    for (const Term& arc : arcs_of(Term::var(), node)) is_no_longer_connector(arc);
    for (const Term& arc : arcs_of(node, Term::var())) is_no_longer_connector(arc);
    return true;
}

}  // namespace eng
