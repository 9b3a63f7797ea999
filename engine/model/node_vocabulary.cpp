/*
 * Node classes and two kinds of Key-Value properties are read and changed here as facts of the
 * model store. Class refinements and model refinements differ only in the relation they are stored
 * under, so both go through the same four helpers for query, add, remove and change. The changing
 * helpers hold a TrailScope and keep it only on success, so a failure leaves the caller's
 * variables as they were.
 */
#include "node_vocabulary.h"

#include "change_log.h"
#include "containment.h"
#include "terms/error.h"
#include "database.h"
#include "vocabulary_terms.h"

namespace eng {

using namespace vocabulary;

namespace {

Term class_fact(const Term& node, const Term& cls) { return fact(names::node_class, {node, cls}); }

bool query_property(Atom relation, const Term& node, const Term& property, Cont k) {
    // The mark precedes property_of so that anything bound while taking the property apart is
    // undone too when no answer is accepted.
    const TrailMark mark = trail().mark();
    auto p = property_of(property);
    if (p && query_model(fact(relation, {node, p->key, p->value}), k)) return true;
    trail().undo_to(mark);
    return false;
}

bool add_property(Atom relation, const Term& node, const Term& property) {
    TrailScope scope;
    auto p = property_of(property);
    // The node must pass is_model_class, and the key must have no value at all: the lookup leaves
    // the value open, so a key holding 3 refuses both 3 and 4.
    if (!p || !is_model_class(node) || holds(fact(relation, {node, p->key, Term::var()}))) return false;
    if (!assert_model(fact(relation, {node, p->key, p->value}))) return false;
    scope.keep();
    return true;
}

bool remove_property(Atom relation, const Term& node, const Term& property) {
    TrailScope scope;
    auto p = property_of(property);
    // The first matching fact is removed, and an unbound value in the property takes the removed
    // one, which keep preserves for the caller.
    if (!p || !retract_model(fact(relation, {node, p->key, p->value}))) return false;
    scope.keep();
    return true;
}

bool change_property(Atom relation, const Term& node, const Term& change) {
    TrailScope scope;
    auto c = change_of(change, names::of);
    if (!c) return false;
    // Binding Old to the first stored match, the one the removal takes, lets
    // the addition's tests run before anything is removed.
    const Term old = fact(relation, {node, c->key, c->old_value});
    if (!query_model(old)) return false;
    // add_property will demand a key without values, so exactly one may be stored now. Counting up
    // to two is enough: a second value would survive the removal and block the addition after the
    // old value had already gone.
    const bool addition_allowed =
        is_model_class(node) && count_answers(fact(relation, {node, c->key, Term::var()}), 2) == 1;
    if (!addition_allowed || !retract_model(old)) return false;
    // The removal has to come first, since add_property refuses a key that still has a value. It
    // repeats the tests made above on the changed store.
    if (!add_property(relation, node, fact(names::of, {c->key, c->new_value}))) return false;
    scope.keep();
    return true;
}

}  // namespace

bool has_class(const Term& node, const Term& cls, Cont k) { return query_model(class_fact(node, cls), k); }

bool has_class(const Term& node, const Term& cls) {
    return has_class(node, cls, [] { return true; });
}

bool has_class_refinement(const Term& node, const Term& property, Cont k) {
    return query_property(names::node_refinement, node, property, k);
}

bool has_class_refinement(const Term& node, const Term& property) {
    return has_class_refinement(node, property, [] { return true; });
}

bool has_model_refinement(const Term& node, const Term& property, Cont k) {
    return query_property(names::node_attribute, node, property, k);
}

bool has_model_refinement(const Term& node, const Term& property) {
    return has_model_refinement(node, property, [] { return true; });
}

bool has_new_class(const Term& node, const Term& cls) {
    // Any class blocks the addition, including the one being added, so a node gets a second class
    // only after no_longer_has_class.
    if (holds(class_fact(node, Term::var()))) return false;
    return assert_model(class_fact(node, cls));
}

bool no_longer_has_class(const Term& node, const Term& cls) {
    TrailScope scope;
    if (!retract_model(class_fact(node, cls))) return false;
    scope.keep();
    return true;
}

bool has_new_class_refinement(const Term& node, const Term& property) {
    return add_property(names::node_refinement, node, property);
}

bool has_new_model_refinement(const Term& node, const Term& property) {
    return add_property(names::node_attribute, node, property);
}

bool no_longer_has_class_refinement(const Term& node, const Term& property) {
    return remove_property(names::node_refinement, node, property);
}

bool no_longer_has_model_refinement(const Term& node, const Term& property) {
    return remove_property(names::node_attribute, node, property);
}

bool no_longer_has_refinements(const Term& node) {
    // An unbound node would match the facts of every node, and the three calls below would strip
    // the whole model of classes and properties.
    if (node.is_var()) throw_instantiation_error();
    // Each relation is cleared on its own, so a node lacking some or all of these facts still
    // succeeds.
    retractall_model(class_fact(node, Term::var()));
    retractall_model(fact(names::node_refinement, {node, Term::var(), Term::var()}));
    retractall_model(fact(names::node_attribute, {node, Term::var(), Term::var()}));
    return true;
}

bool has_changed_class_refinement(const Term& node, const Term& change) {
    return change_property(names::node_refinement, node, change);
}

bool has_changed_model_refinement(const Term& node, const Term& change) {
    return change_property(names::node_attribute, node, change);
}

}  // namespace eng
