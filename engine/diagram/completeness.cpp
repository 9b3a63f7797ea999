/*
 * Decides whether a component or link is complete and remembers the verdict as a mark on the
 * element. complete answers from the mark if there is one; otherwise it runs test_complete and
 * stores the result. Functions are judged by their value, units and inputs, submodels by their
 * outgoing links, and influences by the host at the start of their chain. Because marks outlive
 * the facts they were drawn from, check_complete has to remove them when an element may have
 * changed, so that the next question is worked out afresh.
 */
#include "diagram/completeness.h"

#include <optional>
#include <vector>

#include "diagram/drawn_colours.h"
#include "editing/implicit_functions.h"
#include "editing/input_links.h"
#include "editing/unit_checks.h"
#include "equations/subexpression_rewrite.h"
#include "model/class_catalogue.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "model/vocabulary_terms.h"
#include "support/array_types.h"
#include "support/expression_helpers.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

// Off while a CompletenessUnmarked lives.
bool marks_stored = true;

const Atom complete_a("complete"), true_a("true"), false_a("false"), of_a("of"), line_a("line");
const Atom function_a("function"), has_function_a("has_function"), cloud_a("cloud"), channel_a("channel");
const Atom text_a("text"), submodel_a("submodel"), influence_a("influence"), relation_a("relation");
const Atom value_a("value"), units_a("units"), min_val_a("min_val"), max_val_a("max_val"), boolean_a("boolean");
const Atom a_a("a"), state_a("state"), role_a("role"), use_a("use"), usr_a("usr"), var_pair_a("var_pair");
const Atom comma_a(","), on_a("on"), minus_a("-"), continuous_a("continuous"), top_down_a("top_down");

Term of(Atom key, const Term& value) { return Term::compound(of_a, {Term(key), value}); }

// Whether a and b unify; the bindings are undone.
bool unifies(const Term& a, const Term& b) {
    TrailScope undo;
    return unify(a, b);
}

// The implicit function nodes of a host, as a snapshot: the tests below
// add marks while they go through them.
std::vector<Atom> implicit_functions(Atom host) {
    std::vector<Atom> found;
    const Term fn = Term::var();
    implicit_function(Term(host), fn, [&] {
        if (fn.is_atom()) found.push_back(fn.as_atom());
        return false;
    });
    return found;
}

// Lines keep the mark as an arc attribute, other elements as a class refinement. Reading and
// storing must make the same choice, or a stored mark would not be found again.
std::optional<Term> mark_of(Atom element, bool line) {
    return line ? graph::arc_attribute(element, complete_a) : graph::class_refinement(element, complete_a);
}

bool store_mark(Atom element, bool line, bool verdict) {
    const Term mark = of(complete_a, Term(verdict ? true_a : false_a));
    return line ? has_new_attribute(Term(element), mark) : has_new_class_refinement(Term(element), mark);
}

// Condition 2: a component that holds its equation elsewhere, has a type
// that needs none, is bounded, or is a file parameter.
bool needs_no_equation_of_its_own(Atom e) {
    // One implicit function is enough here; whether those functions are complete themselves is
    // asked in base_and_functions_complete.
    if (!implicit_functions(e).empty()) return true;
    if (const auto units = graph::class_refinement(e, units_a)) {
        // The array layers are taken off first, so an array of booleans counts like a single
        // boolean.
        const Term base = analyze_array(*units).base.deref();
        if (base.is_atom(boolean_a) || base.is_compound(a_a, 1)) return true;
    }
    // Both bounds are required; a minimum or maximum alone does not excuse the missing equation.
    if (graph::class_refinement(e, min_val_a) && graph::class_refinement(e, max_val_a)) return true;
    return is_parameter(Term(e), Term::integer(2));
}

// Condition 4: every link other than a relation that leaves the submodel
// carries on a link from inside.
bool connected_inside(Atom submodel) {
    const Term pairs = Term::var();
    std::vector<Term> equivalences;
    // When there are no equivalences the list stays empty, so a single outgoing link other than a
    // relation makes the submodel incomplete, while a submodel without such links passes.
    if (has_link_equivalences(Term(submodel), pairs)) list_to_vector(pairs, equivalences);
    for (Atom arc : graph::arcs_from(submodel)) {
        if (graph::has_type(arc, relation_a)) continue;
        bool carried_on = false;
        // The outgoing link is the second half of a pair. With the one pair a-x, the link x is
        // carried on, but a second link y is not.
        for (const Term& pair : equivalences)
            if (pair.is_compound(minus_a, 2) && pair.arg(1).is_atom(arc)) carried_on = true;
        if (!carried_on) return false;
    }
    return true;
}

// Condition 5: the host of the component where the influence's chain
// starts draws complete.
bool source_draws_complete(Atom influence) {
    const Term start = Term::var(), host = Term::var();
    return initiates(Term(influence), start) && get_host(start, host) && draws_complete(host);
}

// The name pairs of a value: each parameter name it uses, found top down.
std::optional<Term> name_pairs(const Term& value, const Term& function) {
    const auto rewritten = replace_subexps(
        value,
        [](const Term& extra, const Term& sub, const Term& replacement, const Term& again) {
            return pick_var(extra, sub, replacement, again);
        },
        function, Term(top_down_a));
    if (!rewritten) return std::nullopt;
    return rewritten->pairs;
}

// The continuous inputs of a function node, in standard order, each once.
Term continuous_inputs(const Term& function) {
    std::vector<Term> inputs;
    const Term input = Term::var();
    valid_input(function, Term(continuous_a), input, [&] {
        inputs.push_back(input.deref());
        return false;
    });
    sort_terms(inputs, true);
    return Term::list(inputs);
}

bool holds_pair_named(const Term& pairs, const Term& name) {
    std::vector<Term> items;
    list_to_vector(pairs, items);
    // Each trial unification is undone, so looking for a name binds nothing in the pairs that
    // later inputs are matched against.
    for (const Term& pair : items)
        if (unifies(pair, Term::compound(var_pair_a, {name, Term::var()}))) return true;
    return false;
}

// Whether some reading of the input, as seen from the function node, has
// a source type that suits the use's type.
bool source_suits(const Term& input, const Term& function, const Term& type) {
    const Term source = Term::var(), source_type = Term::var();
    TrailScope undo;
    // The continuation accepts a reading when check_unit reports no error, which ends the search;
    // otherwise the next reading is tried.
    return get_link_source_data(input, function, source, source_type, Term::var(), Term::var(), Term::var(),
                                [&] { return check_unit(source_type, type, 2).is_nil(); });
}

}  // namespace

// The earlier setting is kept and put back, so nested guards work: the inner one ending does not
// turn storing on again while the outer one lives.
CompletenessUnmarked::CompletenessUnmarked() : was_(marks_stored) { marks_stored = false; }
CompletenessUnmarked::~CompletenessUnmarked() { marks_stored = was_; }

bool complete(const Term& element) {
    const auto e = vocabulary::atom_of(element);
    if (!e) return false;
    const bool line = element_has_sort(*e, line_a);
    // A stored mark is final until it is removed, even while storing is off. A mark other than
    // true reads as incomplete.
    if (const auto mark = mark_of(*e, line)) return mark->is_atom(true_a);
    const bool verdict = test_complete(Term(*e));
    if (!marks_stored) return verdict;
    // If the mark cannot be stored the answer is false, even for a true verdict.
    return store_mark(*e, line, verdict) && verdict;
}

bool base_and_functions_complete(const Term& element) {
    const auto e = vocabulary::atom_of(element);
    if (!e) return false;
    // The verdict is that of the base and its implicit functions, so the element passed in need
    // not carry a mark of its own.
    const auto base = base_of(*e);
    if (!base || !complete(Term(*base))) return false;
    for (Atom fn : implicit_functions(*base))
        if (!complete(Term(fn))) return false;
    return true;
}

bool test_complete(const Term& element) {
    const auto e = vocabulary::atom_of(element);
    if (!e) return false;
    const Atom x = *e;
    // The conditions are alternatives: one that fails does not settle the matter but passes on to
    // the next, and an element that meets none is incomplete.
    if (graph::has_class(x, function_a) && checks_out_locally(element)) return true;
    if (element_has_sort(x, has_function_a) && needs_no_equation_of_its_own(x)) return true;
    if (element_has_sort(x, cloud_a) || element_has_sort(x, channel_a) || graph::has_class(x, text_a)) return true;
    if (graph::has_class(x, submodel_a) && connected_inside(x)) return true;
    if (graph::has_type(x, influence_a) && source_draws_complete(x)) return true;
    return graph::has_type(x, relation_a);
}

bool check_complete(const Term& element) {
    const auto e = vocabulary::atom_of(element);
    if (!e) return true;
    // An element's verdict and those of its implicit functions are dropped together, since
    // base_and_functions_complete combines them and a stale one would spoil the result.
    std::vector<Atom> marked{*e};
    for (Atom fn : implicit_functions(*e)) marked.push_back(fn);
    colour_may_change(element);
    for (Atom m : marked) {
        // Both forms of the mark are removed, which saves finding out whether the element is a
        // line.
        no_longer_has_class_refinement(Term(m), of(complete_a, Term::var()));
        no_longer_has_attribute(Term(m), of(complete_a, Term::var()));
    }
    return true;
}

bool checks_out_locally(const Term& function) {
    const auto f = vocabulary::atom_of(function);
    if (!f) return false;
    auto value = graph::class_refinement(*f, value_a);
    if (!value || value->is_atom(Atom(""))) return false;
    const auto units = graph::class_refinement(*f, units_a);
    if (!units) return false;
    const ArrayLayers layers = analyze_array(*units);
    const Term error = Term::var();
    // The call has to succeed and also leave the error empty; a reported mismatch fails the
    // function.
    if (!units_match_context(function, layers.base, Term::list(layers.sizes), error) || !error.is_nil()) return false;
    const Term host = Term::var();
    if (!get_host(function, host)) return false;
    // In a state, the value must supply one expression for each event trigger. The triggers are
    // stripped off before the names are gathered, so that only the expressions are matched with
    // the inputs.
    if (host.is_atom() && graph::has_class(host.as_atom(), state_a)) {
        const Term triggers = Term::var(), stripped = Term::var();
        if (!list_evt_captions(function, triggers) || !sieve_all_events(*value, function, triggers, stripped))
            return false;
        value = stripped;
    }
    const auto pairs = name_pairs(*value, function);
    // Names and inputs must cover each other: an unused input fails, and so does a name that no
    // input supplies.
    return pairs && pair_off(function, continuous_inputs(function), *pairs);
}

// Walks the comma list and uses up one trigger per item. With triggers [p, q], the value (a on q,
// b on p) first takes q, then p, and gives (a, b). The order is free, but a trigger used twice,
// left over or unknown fails.
bool sieve_all_events(const Term& value, const Term& element, const Term& triggers, const Term& stripped) {
    const Term& v = value.deref();
    std::vector<Term> entries;
    if (!list_to_vector(triggers, entries)) return false;
    if (v.is_compound(comma_a, 2)) {
        const Term& item = v.arg(0).deref();
        if (!item.is_compound(on_a, 2)) return false;
        std::size_t i = 0;
        while (i < entries.size() && !identical(entries[i], item.arg(1))) ++i;
        if (i == entries.size()) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        const Term rest = Term::var();
        // Bindings are kept only if the whole rest matches, so a failure further down leaves
        // stripped as it was.
        TrailScope undo;
        if (!sieve_all_events(v.arg(1), element, Term::list(entries), rest)) return false;
        if (!unify(stripped, Term::compound(comma_a, {item.arg(0), rest}))) return false;
        undo.keep();
        return true;
    }
    // The last item must meet exactly one remaining trigger, which is how a trigger without an
    // expression is caught.
    if (!v.is_compound(on_a, 2) || entries.size() != 1 || !identical(entries[0], v.arg(1))) return false;
    return unify(stripped, v.arg(0));
}

bool pick_var(const Term&, const Term& subterm, const Term& replacement, const Term& again) {
    // Only a subterm for which a list depth is found is picked; the replacement stays an unbound
    // variable.
    if (!get_solo_list_depth(subterm)) return false;
    TrailScope undo;
    if (!unify(replacement, Term::var()) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

bool pair_off(const Term& function, const Term& inputs, const Term& pairs) {
    std::vector<Term> pending;
    if (!list_to_vector(inputs, pending)) return false;
    Term left = pairs;
    for (const Term& input : pending) {
        std::vector<Term> names;
        const Term name = Term::var();
        // The names are collected before left is changed, because the search reads left while it
        // runs.
        represents(function, input, left, name, [&] {
            names.push_back(copy_term(name));
            return false;
        });
        // An input fails if no remaining name stands for it, including when an earlier input has
        // claimed its names.
        if (names.empty()) return false;
        sort_terms(names, true);
        std::vector<Term> claimed;
        for (const Term& n : names) claimed.push_back(Term::compound(var_pair_a, {n, Term::var()}));
        left = purge(left, Term::list(claimed));
    }
    // With names a and b, an input for a removes a and leaves b; without a second input for b the
    // list is not empty and the function is incomplete.
    return left.is_nil();
}

bool represents(const Term& function, const Term& input, const Term& pairs, const Term& name, Cont k) {
    const auto arc = vocabulary::atom_of(input);
    if (!arc) return false;
    const auto role = graph::arc_attribute(*arc, role_a);
    std::vector<Term> uses;
    if (!role || !list_to_vector(*role, uses)) return false;
    for (const Term& use : uses) {
        if (!use.is_compound(use_a, 4)) continue;
        const Term& used = use.arg(2).deref();
        // A name wrapped as usr(n) may appear in the value with or without the wrapper, so both
        // usr(n) and n are tried.
        std::vector<Term> candidates{used};
        if (used.is_compound(usr_a, 1)) candidates.push_back(used.arg(0));
        for (const Term& candidate : candidates) {
            // The name must still be unclaimed and the source must suit the type of this very use;
            // otherwise the next candidate is tried.
            if (!holds_pair_named(pairs, candidate) || !source_suits(input, function, use.arg(3))) continue;
            if (offer([&] { return unify(name, candidate); }, k)) return true;
        }
    }
    return false;
}

void provide_completeness() {
    // Drawing code that asks through this hook gets the base's verdict, so the hook must be filled
    // before the first such question.
    hooks::draws_complete.fill([](const Term& element) { return base_and_functions_complete(element); });
}

}  // namespace eng
