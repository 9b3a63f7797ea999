/*
 * Turns a function node's equation into instance/5 terms. function_node_instance looks up the host
 * and the value; build then sums the discrete inputs, rewrites the value's references, has
 * select_kind choose the form of the result and unifies it with the caller's Instances and
 * Patterns. A committed flag is raised along the way, and it decides whether a failure in build is
 * reported as passed or as failed. The rows for trigger-driven hosts are read from one shared
 * table, so a change to that table affects later calls.
 */
#include "compiler/instance_tree.h"
#include "compiler/function_instances.h"

#include "compiler/compartment_rates.h"
#include "compiler/component_settings.h"
#include "compiler/equation_references.h"
#include "expressions/formal_parameter_marker.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom elt("elt");
const Atom minus("-");
const Atom of("of");
const Atom value_key("value");
const Atom sub_name("sub");
const Atom var_pair("var_pair");
const Atom identified("identified");
const Atom discrete("discrete");
const Atom function_kind("function");
const Atom init_function("init_function");
const Atom creation("creation");
const Atom compartment("compartment");
const Atom state("state");
const Atom event("event");
const Atom squirt("squirt");
const Atom condition("condition");
const Atom alarm("alarm");
const Atom immigration("immigration");
const Atom reproduction("reproduction");
const Atom loss("loss");
const Atom bad_parameter("bad_parameter");

std::optional<Term> first_value(const Term& node) {
    const Term value = Term::var();
    TrailScope undo;
    // The value is dereferenced in the return, before the scope ends and the binding made here is
    // undone.
    if (!has_class_refinement(node, Term::compound(of, {Term(value_key), value}))) return std::nullopt;
    return value.deref();
}

// The node's input pairs of one kind, a sorted set.
std::vector<Term> input_pairs(const Term& node, Atom kind) {
    std::vector<Term> pairs;
    const Term pair = Term::var();
    // Copied, as each answer's bindings are undone before the next.
    generate_input_pair(node, Term(kind), pair, [&] {
        pairs.push_back(copy_term(pair));
        return false;
    });
    sort_terms(pairs, true);
    return pairs;
}

bool type_is(const Term& type, std::initializer_list<Atom> types) {
    for (Atom a : types)
        if (type.is_atom(a)) return true;
    return false;
}

bool event_code(const Term& node) {
    const Term code = Term::var();
    TrailScope undo;
    // An event whose parameter is unbound, no integer or an integer such as 2 matches no later
    // test in trigger_row, so it ends as a plain function.
    if (!is_parameter(node, code) || !code.deref().is_int()) return false;
    const int64_t c = code.deref().as_int();
    return c == 0 || c == 1;
}

// The trigger-driven row for the host, when one applies.  Empty when the
// host takes a plain row.
std::optional<KindRow*> trigger_row(const FunctionNodeView& view) {
    // The result points at the table's slot rather than at the function in it, so that an empty
    // slot (a null row, which fails the node) stays distinct from no row at all (a plain kind).
    TriggerKindRows& rows = trigger_kind_rows();
    const Term& t = view.type;
    if (t.is_atom(state)) return &rows.state;
    if (t.is_atom(event) && event_code(view.node)) return &rows.event;
    if (t.is_atom(squirt)) return &rows.squirt;
    if (t.is_atom(condition)) return &rows.condition;
    if (t.is_atom(alarm)) return &rows.alarm;
    // build starts the sum at the integer 1 and replaces it only when build_sum gives a result, so
    // a compound sum or another integer counts as triggered. A loss channel with sum 1 gets no row
    // and becomes a plain function.
    const bool untriggered = view.trig.is_int() && view.trig.as_int() == 1;
    if (type_is(t, {immigration, reproduction, loss}) && !untriggered) return &rows.triggered_channel;
    return std::nullopt;
}

// The kind selection; false when the chosen row fails.
bool select_kind(const FunctionNodeView& view, KindChoice& choice) {
    // Tested ahead of the trigger rows. commits keeps its default of true here, so a failure later
    // in build is final, unlike for the plain function below.
    if (type_is(view.type, {creation, compartment})) {
        choice.kind = Term(init_function);
        choice.expr = view.equation;
        return true;
    }
    // A null row returns false with commits still true, so build marks the node committed and the
    // outcome is failed, not passed.
    if (const auto row = trigger_row(view)) return **row != nullptr && (**row)(view, choice);
    choice.kind = Term(function_kind);
    choice.expr = view.equation;
    choice.commits = false;
    return true;
}

// The first name the rewrite left bare: no input matched it.
std::optional<Term> bare_name(const Term& rewrites) {
    std::vector<Term> records;
    if (!list_to_vector(rewrites, records)) return std::nullopt;
    for (const Term& r : records) {
        const Term d = r.deref();
        // Only var_pair/2 records count. The name is their second argument, and it is bare when
        // get_solo_list_depth gives a depth for it.
        if (d.is_compound(var_pair, 2) && get_solo_list_depth(d.arg(1)).has_value()) return d.arg(1).deref();
    }
    return std::nullopt;
}

bool last_open_tail(const Term& list, Term& tail) {
    // For [a, b | T] the walk ends at T and gives true; for the closed list [a, b] it ends at []
    // and gives false.
    Term rest = list.deref();
    while (rest.is_cons()) rest = rest.arg(1).deref();
    tail = rest;
    return rest.is_var();
}

// The node's instances once it has a host that is no ghost and a value;
// `committed` tells whether a failure still passes the node on.
bool build(const Term& node, const Term& host, const Term& value, const Term& path, const Term& instances,
           const Term& patterns, bool& committed) {
    const Term type = Term::var();
    if (!find_type(host, type)) return false;
    const Term units = Term::var(), dims = Term::var();
    if (!get_units(node, units, dims)) return false;
    const Term units_dims = Term::compound(minus, {units, dims});
    // A formal parameter has no equation to rewrite, so the expression and the target's name stay
    // open and neither inputs nor a trigger row are looked at.
    if (is_formal_parameter(value)) {
        committed = true;
        const Term target = Term::compound(elt, {path, Term::var(), units_dims});
        return unify(instances, Term::list({instance_term(Term(function_kind), node, Term::var(), target, units_dims)})) &&
               unify(patterns, Term(atoms::nil));
    }
    const std::vector<Term> ids = input_pairs(node, identified);
    if (!ids.empty()) committed = true;
    const std::vector<Term> ds = input_pairs(node, discrete);
    if (!ds.empty()) committed = true;
    std::vector<Term> values, trigger_patterns;
    for (const Term& d : ds) {
        values.push_back(d.arg(3));
        // The pair's target goes into the pattern uncopied, so whatever variables it shares with
        // the pair are bound when the pattern is later unified with the source's real instance.
        trigger_patterns.push_back(instance_term(Term::var(), d.arg(1), Term::var(), d.arg(2), Term::var()));
    }
    Term trig = Term::integer(1);
    if (const auto sum = build_sum(Term::list(values))) {
        committed = true;
        trig = *sum;
    }
    std::vector<Term> offered = ids;
    // Only a state's equation may refer to its discrete inputs by name; for other hosts they count
    // in the trigger sum alone.
    if (type.is_atom(state)) offered.insert(offered.end(), ds.begin(), ds.end());
    const Term open_patterns = Term::var();
    // The third argument goes in unbound and comes back as the list of patterns for the references
    // found. Its end may still be open, and it is closed further down once the kind is known.
    const Term context = Term::compound(sub_name, {Term::list(offered), list_fragments_for_use(node), open_patterns});
    const auto resolved = resolve_references(value, context);
    if (!resolved) return false;
    const FunctionNodeView view{node,          host,  type.deref(), path, resolved->result, trig, Term::list(ds),
                                Term::list(trigger_patterns), units, dims};
    KindChoice choice;
    // The kind is chosen before bare names are looked for, so a row that fails ends the build
    // without the bad_parameter error.
    if (!select_kind(view, choice)) {
        committed = committed || choice.commits;
        return false;
    }
    committed = committed || choice.commits;
    if (const auto name = bare_name(resolved->pairs)) {
        const Term caption = Term::var();
        caption_for(node, caption);
        raise_exception(Term::compound(bad_parameter, {caption, *name}));
    }
    Term tail;
    // Closes the pattern list with the row's own patterns, or with []. instantiate_node needs a
    // proper list here, since it copies the patterns into a vector.
    if (last_open_tail(open_patterns, tail) && !unify(tail, choice.tail ? *choice.tail : Term(atoms::nil)))
        return false;
    // A row can replace the units but not the dimensions, which are always the node's own.
    const Term main_units = choice.units ? *choice.units : units;
    const Term main_units_dims = Term::compound(minus, {main_units, dims});
    std::vector<Term> made = choice.before_main;
    made.push_back(instance_term(choice.kind, node, choice.expr, Term::compound(elt, {path, choice.name, main_units_dims}),
                        main_units_dims));
    return unify(instances, Term::list(made)) && unify(patterns, open_patterns);
}

}  // namespace

TriggerKindRows& trigger_kind_rows() {
    static TriggerKindRows rows;
    return rows;
}

KindOutcome function_node_instance(const Term& /*cls*/, const Term& node, const Term& path, const Term& instances,
                                   const Term& patterns) {
    const Term host = Term::var();
    if (!get_host(node, host) || is_ghost(host)) return KindOutcome::passed;
    const auto value = first_value(node);
    if (!value) return KindOutcome::passed;
    TrailScope undo;
    bool committed = false;
    // Bindings survive only when the build succeeds; on both other outcomes the scope undoes them,
    // so the caller's Instances and Patterns are left as they were.
    if (build(node, host.deref(), *value, path, instances, patterns, committed)) {
        undo.keep();
        return KindOutcome::built;
    }
    return committed ? KindOutcome::failed : KindOutcome::passed;
}

}  // namespace eng
