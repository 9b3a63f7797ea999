/*
 * Picks how one component becomes instance terms by trying alternatives in a fixed order until one
 * takes it. Some alternatives build the terms here, others call a builder from a replaceable
 * table, and the alias forms tie the component to another node by placing the same unbound target
 * and units variables in both the instance and the pattern. Helpers that return an optional
 * separate "does not apply", which lets the search go on, from a definite success or failure,
 * which ends it. The public entry runs the whole search in one trail scope, so a component that
 * fails leaves no bindings behind.
 */
#include "compiler/instance_tree.h"
#include "compiler/component_dispatch.h"

#include "compiler/component_settings.h"
#include "editing/implicit_functions.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/parameter_kinds.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt");
const Atom minus("-");
const Atom from("from");
const Atom to("to");
const Atom cloud("cloud");
const Atom state("state");
const Atom variable("variable");
const Atom event("event");
const Atom compartment("compartment");
const Atom immigration("immigration");
const Atom reproduction("reproduction");
const Atom function_class("function");
const Atom flow("flow");
const Atom squirt("squirt");
const Atom magnitude("magnitude");
const Atom loss("loss");
const Atom condition("condition");
const Atom creation("creation");
const Atom alarm("alarm");
const Atom remove_orphan("remove_orphan");
const Atom ok("ok");

bool is_one_of(const Term& cls, std::initializer_list<Atom> classes) {
    const Term c = cls.deref();
    for (Atom a : classes)
        if (c.is_atom(a)) return true;
    return false;
}

// The component's instance shares the target and units of the other
// node's instance, with the given kinds and third fields.
bool alias(const Term& own_kind, const Term& node, const Term& own_expr, const Term& other_kind, const Term& other,
           const Term& instances, const Term& patterns) {
    // Both variables are fresh and stand in the two terms, so whatever later binds the target and
    // units of the pattern fills in the component's own instance too.
    const Term target = Term::var(), units_dims = Term::var();
    return unify(instances, Term::list({instance_term(own_kind, node, own_expr, target, units_dims)})) &&
           unify(patterns, Term::list({instance_term(other_kind, other, Term::var(), target, units_dims)}));
}

// Succeeding with two empty lists means the component is handled and stores nothing; returning
// false instead would fail the component.
bool nothing(const Term& instances, const Term& patterns) {
    return unify(instances, Term(atoms::nil)) && unify(patterns, Term(atoms::nil));
}

KindOutcome run(KindBuilder builder, const Term& cls, const Term& node, const Term& path, const Term& instances,
                const Term& patterns) {
    // A null slot counts as a builder that declined, so the caller goes on as if the kind had no
    // special case.
    if (builder == nullptr) return KindOutcome::passed;
    TrailScope undo;
    const KindOutcome outcome = builder(cls, node, path, instances, patterns);
    // The bindings survive for a built result alone. After passed or failed the scope takes them
    // back, so the next alternative finds both lists as they were.
    if (outcome == KindOutcome::built) undo.keep();
    return outcome;
}

// A ghost or a secondary flow section: the instance of its base.
std::optional<bool> base_alias(const Term& node, const Term& instances, const Term& patterns) {
    const Term base = Term::var();
    // A base identical to the node counts as no base: an alias of itself would share storage that
    // nothing else provides. The other kind is left unbound below, so the pattern fits the base's
    // instance whatever its kind.
    if (!find_base(node, base) || identical(base, node)) return std::nullopt;
    return alias(Term(variable), node, Term::var(), Term::var(), base, instances, patterns);
}

// A variable or event without a function node: its default value.
std::optional<bool> parameter(const Term& cls, const Term& node, const Term& path, const Term& instances,
                              const Term& patterns) {
    const Term code = Term::var();
    if (!is_parameter(node, code) || !code.deref().is_int()) return std::nullopt;
    const int64_t p = code.deref().as_int();
    // The threshold differs by class: code 1 is enough for a variable, while an event with code 1
    // is left to the later alternatives and needs 2 or more to be taken here.
    if (!((cls.deref().is_atom(variable) && p > 0) || (cls.deref().is_atom(event) && p > 1))) return std::nullopt;
    const Term units = Term::var(), dims = Term::var(), expr = Term::var();
    // From here the component is committed. False, unlike nullopt, makes the whole dispatch fail
    // when the units or the default value cannot be found.
    if (!get_units(node, units, dims) || !choose_default_value(node, units, code, expr)) return false;
    const Term units_dims = Term::compound(minus, {units, dims});
    // The middle field stays open for a later step to bind. The target and the instance hold the
    // same units and dimensions term, so the two cannot drift apart.
    const Term target = Term::compound(elt, {path, Term::var(), units_dims});
    return unify(instances, Term::list({instance_term(Term(function_class), node, expr, target, units_dims)})) &&
           unify(patterns, Term(atoms::nil));
}

// A function node that carries no equation of its own: its host's value.
bool host_alias(const Term& node, const Term& instances, const Term& patterns) {
    const Term host = Term::var();
    // A function node without a host is accepted with empty lists rather than failing the
    // component.
    if (!get_host(node, host)) return nothing(instances, patterns);
    return alias(Term(variable), node, Term::var(), Term(variable), host, instances, patterns);
}

// A flow or squirt: the value its function node computes.
bool flow_alias(const Term& cls, const Term& node, const Term& instances, const Term& patterns) {
    const Term part = Term::var();
    bool found = false;
    // The pattern asks for kind function when a flow is aliased and for kind magnitude when a
    // squirt is.
    const Term fn_kind = cls.deref().is_atom(flow) ? Term(function_class) : Term(magnitude);
    has_part(node, part, [&] {
        const Term type = Term::var();
        TrailScope undo;
        found = find_type(part, type) && type.deref().is_atom(function_class);
        // Returning false asks for the next part, after the scope has dropped the type binding of
        // this one. The part that ends the search must stay bound, since the alias below reads it.
        if (!found) return false;
        undo.keep();
        return true;
    });
    return found && alias(cls, node, Term::var(), fn_kind, part.deref(), instances, patterns);
}

// The first arc with an end at the node, one ending there first.
std::optional<Term> first_connected_arc(const Term& node) {
    // With arcs in both directions the incoming one wins, because the outgoing form is tried after
    // the incoming search has found nothing.
    for (const bool incoming : {true, false}) {
        const Term arc = Term::var();
        const Term ends = incoming ? Term::compound(to, {Term::compound(from, {Term::var()}), node})
                                   : Term::compound(to, {Term::compound(from, {node}), Term::var()});
        TrailScope undo;
        // The arc is copied into the result before the scope undoes the search, so the node at its
        // other end is not handed back and the caller looks it up again.
        if (is_connector(arc, ends)) return arc.deref();
    }
    return std::nullopt;
}

// A component connected to nothing leaves the model; the user is told.
bool remove_orphan_node(const Term& node, const Term& instances, const Term& patterns) {
    const Term caption = Term::var(), parent = Term::var(), parent_caption = Term::var();
    // The caption and the parent are read before oblitterfry, because the message below needs them
    // once the node has gone.
    if (!caption_for(node, caption) || !is_part_of(node, parent) || !oblitterfry(node)) return false;
    if (!caption_for(parent, parent_caption)) return false;
    query(Term::compound(remove_orphan, {caption, parent_caption}), "info", "top", Term::list({Term(ok)}));
    return nothing(instances, patterns);
}

// A component sharing the storage of the node that starts its first
// connected arc; the third field of its instance becomes that instance's
// kind.
bool connected_alias(const Term& cls, const Term& node, const Term& instances, const Term& patterns) {
    const auto arc = first_connected_arc(node);
    if (!arc) return remove_orphan_node(node, instances, patterns);
    const Term start = Term::var();
    // An arc without a starting node fails the component; the orphan path is for nodes with no
    // arc.
    if (!initiates(*arc, start)) return false;
    const Term kind = Term::var();
    return alias(cls, node, kind, kind, start.deref(), instances, patterns);
}

// The order carries meaning. Ghosts are settled before the builders are asked, so a ghost
// compartment becomes an alias and its builder never sees it. The class tests further down do not
// overlap, so a compartment, flow, squirt or loss that its own step does not take reaches the
// final false.
bool dispatch(const Term& cls, const Term& node, const Term& path, const Term& instances, const Term& patterns) {
    KindBuilders& builders = kind_builders();
    if (is_one_of(cls, {cloud, state})) return nothing(instances, patterns);
    if (const auto aliased = base_alias(node, instances, patterns)) return *aliased;
    if (const auto param = parameter(cls, node, path, instances, patterns)) return *param;
    if (cls.deref().is_atom(compartment)) {
        const KindOutcome o = run(builders.compartment, cls, node, path, instances, patterns);
        if (o != KindOutcome::passed) return o == KindOutcome::built;
    }
    // Unlike the other builder calls, this one does not tell failed from passed. The outcome is
    // the same, since no later test names these two classes.
    if (is_one_of(cls, {immigration, reproduction}) &&
        run(builders.channel, cls, node, path, instances, patterns) == KindOutcome::built)
        return true;
    if (cls.deref().is_atom(function_class)) {
        const KindOutcome o = run(builders.function_node, cls, node, path, instances, patterns);
        if (o != KindOutcome::passed) return o == KindOutcome::built;
        return host_alias(node, instances, patterns);
    }
    if (is_one_of(cls, {flow, squirt}) && flow_alias(cls, node, instances, patterns)) return true;
    if (cls.deref().is_atom(loss)) {
        const KindOutcome o = run(builders.loss, cls, node, path, instances, patterns);
        if (o != KindOutcome::passed) return o == KindOutcome::built;
    }
    if (is_one_of(cls, {variable, condition, creation, alarm, event}))
        return connected_alias(cls, node, instances, patterns);
    return false;
}

}  // namespace

// The table is created on first use and returned by reference, so a builder put into a slot serves
// each later dispatch in the process.
KindBuilders& kind_builders() {
    static KindBuilders builders;
    return builders;
}

// An alternative may bind the instances and then fail on the patterns; the scope here undoes such
// half-made results.
bool instance_of(const Term& cls, const Term& node, const Term& path, const Term& instances, const Term& patterns) {
    TrailScope undo;
    if (!dispatch(cls, node, path, instances, patterns)) return false;
    undo.keep();
    return true;
}

}  // namespace eng
