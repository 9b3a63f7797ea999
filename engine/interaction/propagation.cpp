/*
 * Carries a change through the model by recolouring the elements it touches and deriving their
 * stored units and dimensions again. spread_dims recompiles a component's equation through
 * rederive, stores a changed result and calls spread_colour. That refreshes the element and those
 * whose status depends on it, and refresh_and_pass_on then calls spread_dims on what their
 * presence affects. The two so recurse along the model, with the mode as the brake: `none`
 * refreshes but passes nothing on.
 */
#include "interaction/propagation.h"

#include <optional>
#include <vector>

#include "diagram/completeness.h"
#include "diagram/drawn_moves.h"
#include "diagram/highlights.h"
#include "dialog/exchange_facts.h"
#include "dialog/input_usage.h"
#include "dialog/trial_compilation.h"
#include "editing/border_services.h"
#include "editing/edit_effects.h"
#include "editing/flow_units.h"
#include "editing/inherited_settings.h"
#include "editing/model_lookups.h"
#include "editing/parameter_names.h"
#include "editing/parameters.h"
#include "editing/stored_roles.h"
#include "editing/unit_checks.h"
#include "equations/dimension_specs.h"
#include "equations/value_types.h"
#include "expressions/path_sections.h"
#include "interaction/collected_answers.h"
#include "interaction/value_propagation.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "modelfiles/service_hooks.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom none_a("none"), dims_a("dims"), units_a("units"), any_a("any"), influence_a("influence");

// How far a feedback loop may run back to the component, in influence
// steps after the first.
constexpr int64_t feedback_reach = 5;

struct Derived {
    Atom mode;
    Term base, dims;  // what is stored, unless the mode is none
};

// Stands both for a result equal to the stored one and for one that could not be worked out;
// either way the stored units stay and the spread stops here.
const Derived unchanged{none_a, Term(), Term()};

// Keeps the first of identical answers in the order found, so an element reached by two routes is
// passed on once from here.
std::vector<Term> unique_answers(const Term& var, FunctionRef<bool(Cont)> relation) {
    std::vector<Term> found = collected_answers(var, [&](Cont k) { return relation(k); });
    std::vector<Term> once;
    for (const Term& t : found) {
        bool seen = false;
        for (const Term& o : once) seen = seen || identical(o, t);
        if (!seen) once.push_back(t);
    }
    return once;
}

std::optional<Term> level0(const Term& node, const char* key) {
    return lookups::first_value(
        [&](const Term& v) { return get_av_pair(node, Term::integer(0), Term::atom(key), v); });
}

// Some element the component feeds in one step reaches it again within the
// bound.
bool on_short_feedback_loop(const Term& component) {
    const Term next = Term::var();
    for (const Term& x :
         collected_answers(next, [&](Cont k) { return value_propagates(Term::atom("out"), component, next, Term::var(), k); })) {
        // Each trial's bindings are undone before the next neighbour is tried, so one search
        // cannot constrain another.
        TrailScope undo;
        const bool back = multi_prop(Term::atom("out"), x, component, Term::integer(feedback_reach), [] { return true; });
        if (back) return true;
    }
    return false;
}

std::optional<Term> actual_sizes(const Term& component, const Term& dims) {
    return lookups::first_value([&](const Term& sizes) {
        return get_actual_sizes(component, dims, Quoting::quoted, sizes, Term::var(), Term::var());
    });
}

bool is_ok(const Term& error) { return error.deref().is_nil(); }

// The equation recompiled in its context: what its value's units and
// dimensions are now, against what is stored.
Derived rederive(const Term& component, const Term& fn, const Term& value, const Term& stored, const Term& inputs) {
    // A state keeps its stored units whatever its equation would give.
    if (find_type(component, Term::atom("state"))) return unchanged;
    const std::optional<std::vector<Term>> around = index_types_around(fn);
    if (!around) return unchanged;
    const Term index_types = copy_term(Term::list(*around));
    const Term type = Term::var(), new_dims = Term::var(), used = Term::var(), error = Term::var();
    {
        // The node's table is put up as table_data_is for the compile alone; the enclosing block
        // bounds the life of the fact.
        const std::optional<Term> table = level0(fn, "table_data");
        std::optional<OwnedFact> table_fact;
        if (table) table_fact.emplace(Term::compound("table_data_is", {*table}));
        if (!test_eqn(value, fn, index_types, inputs, type, new_dims, used, error)) return unchanged;
    }
    const ArrayLayers old = analyze_array(stored);
    const Term old_dims = Term::list(old.sizes);
    // The equation compiled with an error. On a short feedback loop the units become `any` with
    // the old dimensions, and the change is passed on. Once `any` is stored the next visit returns
    // unchanged, which keeps the spread from circling the loop without end.
    if (!unify(error, Term(atoms::nil))) {
        if (!old.base.deref().is_atom(any_a) && on_short_feedback_loop(component))
            return Derived{units_a, Term(any_a), old_dims};
        return unchanged;
    }
    {
        const std::optional<InputUsage> usage = check_param_usage(inputs, Term(atoms::nil), used);
        if (!usage) return unchanged;
    }
    // Dimensions are compared by their actual sizes, not as written, so two spellings of the same
    // size count as equal. Sizes that cannot be worked out count as changed.
    const std::optional<Term> new_sizes = actual_sizes(component, new_dims);
    const std::optional<Term> old_sizes = actual_sizes(component, old_dims);
    const bool dims_changed = !new_sizes || !old_sizes || !identical(*new_sizes, *old_sizes);
    const Term new_type = type.deref().is_atom(Atom("real")) ? Term::integer(1) : type.deref();
    // The check takes 1 instead of 2 when the function node has units switched off, or when an
    // equation without inputs has a type that can be promoted to 1.
    const bool strict_one =
        use_units_in(fn, Term::atom("No")) || (inputs.deref().is_nil() && promote_unit(new_type, Term::integer(1)));
    const bool units_changed = !is_ok(check_unit(new_type, old.base, strict_one ? 1 : 2));
    // This runs before the comparison is acted on, so links and variables are brought up to date
    // even when units and dimensions prove unchanged. If it fails, nothing new is stored.
    if (!update_links_and_vars(inputs)) return unchanged;
    if (!units_changed && !dims_changed) return unchanged;
    // Suppose m over size 3 is stored. An equation now giving m over 4 yields mode `dims` with m
    // and the new dimensions; one giving s over 3, once check_unit objects, yields mode `units`
    // with s and the old dimensions.
    if (!dims_changed) return Derived{units_a, new_type, old_dims};
    if (!units_changed) return Derived{dims_a, old.base, copy_term(new_dims)};
    // Both changed: the new units as the compile gave them, with their
    // dimensions.
    return Derived{dims_a, new_type, copy_term(new_dims)};
}

void refresh_and_pass_on(const Term& element, const Term& mode) {
    const Atom m = mode.deref().as_atom();
    // Mode `dims` always goes on to the affected elements. The other modes stop as soon as
    // update_color fails, and `none` stops even when it succeeds. The mode must be an atom.
    if (m == dims_a) {
        check_complete(element);
        redisplay_border(element);
    } else if (!update_color(element)) {
        return;
    }
    if (m == none_a) return;
    const Term z = Term::var();
    for (const Term& affected : unique_answers(z, [&](Cont k) { return presence_affects(element, z, k); }))
        spread_dims(affected);
}

bool is_influence(const Term& element) {
    TrailScope undo;
    return find_type(element, Term(influence_a));
}

}  // namespace

void spread_colour(const Term& element, const Term& mode) {
    const Term line = Term::var();
    // Sections that must share the element's dimensions are refreshed first, by a recursive call
    // with `none`, so they do not start a spread of their own.
    for (const Term& section : collected_answers(line, [&](Cont k) { return need_same_dims(element, line, k); }))
        spread_colour(section, Term(none_a));
    const Term y = Term::var();
    std::vector<Term> set = collected_answers(y, [&](Cont k) { return status_affects(element, y, k); });
    set.push_back(element.deref());
    sort_terms(set, true);
    // The set is complete before any refresh, and the passes fix the order: the element itself,
    // then the others that are not influences, then the influences.
    for (const Term& e : set)
        if (identical(e, element)) refresh_and_pass_on(e, mode);
    for (const Term& e : set)
        if (!identical(e, element) && !is_influence(e)) refresh_and_pass_on(e, mode);
    for (const Term& e : set)
        if (is_influence(e)) refresh_and_pass_on(e, mode);
}

bool spread_dims(const Term& component) {
    const std::optional<Term> fn = lookups::first_value([&](const Term& f) { return implicit_function(component, f); });
    if (!fn) {
        // Without a function node there is no equation to derive from, so a submodel spreads as if
        // its dimensions had changed and any other component is refused.
        if (!find_type(component, Term::atom("submodel"))) return false;
        spread_colour(component, Term(dims_a));
        return true;
    }
    // Set before the value and units are read, so the containing model is marked even if the
    // derivation fails afterwards.
    if (const std::optional<Term> model = lookups::drawn_in(*fn))
        add_parameter(*model, Term::integer(1), Term::atom("c_new"), Term::integer(0));
    const std::optional<Term> value = level0(*fn, "value");
    const std::optional<Term> units = level0(*fn, "units");
    if (!value || !units) return false;
    const Term inputs = Term::var();
    if (!get_input_info(*fn, inputs)) return false;
    const Derived derived = rederive(component, *fn, *value, *units, inputs);
    // The result must be stored before the spread: if the spread comes back to this component,
    // rederive then compares with the new units and can find nothing changed. Stored after it, the
    // same difference would be found again on each return.
    if (derived.mode != none_a) {
        const std::optional<Term> stored = build_array(derived.base, derived.dims);
        if (!stored || !add_parameter(*fn, Term::integer(0), Term(units_a), *stored)) return false;
    }
    // Reached with `none` as well, so the component and what depends on its status are recoloured
    // even when nothing was derived.
    spread_colour(component, Term(derived.mode));
    return true;
}

void provide_propagation() {
    hooks::spread_colour.fill([](const Term& element, const Term& mode) { spread_colour(element, mode); });
    hooks::spread_dims.fill(spread_dims);
}

}  // namespace eng
