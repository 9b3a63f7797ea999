/*
 * Creates hidden function nodes and works out which units they should carry. For a transfer the
 * units come from the two ends of its chain, gathered once into a Context that the default, the
 * lookup and the check all read, so the three agree on what the ends imply. Creation and removal
 * each run as one edit, so a step that fails takes back the steps before it. Two smaller jobs
 * stand beside this: renumbering a container's references for a new submodel, and removing a leaf
 * node.
 */
#include "editing/implicit_functions.h"

#include <vector>

#include "editing/edit_scope.h"
#include "editing/flow_units.h"
#include "editing/new_components.h"
#include "editing/session_services.h"
#include "editing/unit_checks.h"
#include "equations/unit_names.h"
#include "equations/units.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom of_atom("of"), sd("sd"), function_class("function"), submodel_class("submodel"),
    references_key("references"), units_key("units"), along_key("along"), local_entry("local"),
    ancestor_entry("ancestor"), obsolete_entry("obsolete");

// The place of a function node on its line, in thousandths of the way.
constexpr int64_t function_node_along = 550;

Term property(Atom key, const Term& value) { return Term::compound(of_atom, {Term(key), value}); }

bool has_sort(const Term& element, const char* sort) {
    const Term& e = element.deref();
    return e.is_atom() && element_has_sort(e.as_atom(), Atom(sort));
}

// The first container of an element (its parent node, or the home of the
// line it is drawn on).
std::optional<Term> first_container(const Term& element) {
    const Term container = Term::var();
    if (!find_all_comps(container, element)) return std::nullopt;
    return container.deref();
}

std::optional<Term> host_of(const Term& element) {
    const Term host = Term::var();
    if (!get_host(element, host)) return std::nullopt;
    return host.deref();
}

// The context of a transfer: its units and sizes when its ends agree and
// carry units, and the ends' disagreement.
struct Context {
    // Units and dims are set together or not at all, so testing units is enough before reading
    // dims. Both stay empty whenever error is not [].
    std::optional<Term> units, dims;
    Term error = Term(atoms::nil);
};

// A host that is no transfer gives an empty context with error [], the same as a transfer whose
// ends carry no units. Ends with base b and sizes [3] give units standard_name(b)/tick and dims
// [3], the tick being 1 unless the host is of sort rate.
Context transfer_context(const Term& host) {
    Context context;
    if (!has_sort(host, "transfer")) return context;
    EndpointUnits ends = endpoint_units(host);
    context.error = ends.error;
    if (!context.error.deref().is_nil() || !ends.first) return context;
    const ArrayLayers layers = analyze_array(*ends.first);
    const Term tick = has_sort(host, "rate") ? Term(default_tick_is()) : Term::integer(1);
    context.units = Term::compound("/", {standard_name(layers.base), tick});
    context.dims = Term::list(layers.sizes);
    return context;
}

// A missing part counts as agreement and leaves the caller's variable as it was, so success does
// not mean that units is bound; make_function_node tests for that.
bool bind_context(const Context& context, const Term& units, const Term& dims) {
    return (!context.units || unify(units, *context.units)) && (!context.dims || unify(dims, *context.dims));
}

// The function node of a new host of sort has_function, with its units.
bool make_function_node(const Term& component, const Term& fn) {
    // On a line, the node is made with the line itself as its holder and needs a position along
    // it. Otherwise it is made beside the component, in the same container, and needs an influence
    // to tie it to its host.
    if (has_sort(component, "line")) {
        if (!make_node(component, Term(function_class), fn) ||
            !has_new_graphical_attribute(fn, property(along_key, Term::integer(function_node_along))))
            return false;
    } else {
        const std::optional<Term> container = first_container(component);
        if (!container || !make_node(*container, Term(function_class), fn) ||
            !new_line(Term::atom("influence"), Term(atoms::nil), fn, component, Term::var()))
            return false;
    }
    TrailScope scope;  // the default units are read, not handed back
    const Term units = Term::var(), dims = Term::var();
    // Having no default units is no error: the node is kept without a units property. Units that
    // are found but cannot be built into an array type do fail, and the whole edit with them.
    if (!default_units(component, units, dims) || units.deref().is_var()) return true;
    const std::optional<Term> type = build_array(units, dims);
    return type && has_new_class_refinement(fn, property(units_key, *type));
}

// A new submodel numbers the relation links its container numbers.
bool inherit_references(const Term& submodel, const Term& references) {
    const std::optional<Term> converted = convert_refs(references, 0);
    return converted && has_new_model_refinement(submodel, property(references_key, *converted));
}

}  // namespace

bool add_implicit_function(const Term& component, const Term& fn) {
    return as_one_edit([&] {
        // This case is final: if making the node fails, the submodel case is not tried.
        if (get_style(Term(sd)) && has_sort(component, "has_function")) return make_function_node(component, fn);
        if (has_class(component, Term(submodel_class))) {
            const std::optional<Term> container = first_container(component);
            const Term references = Term::var();
            // A container without references falls through to the plain success below, while
            // references that cannot be converted fail the edit.
            if (container && has_model_refinement(*container, property(references_key, references)))
                return inherit_references(component, references);
        }
        return true;
    });
}

bool default_units(const Term& element, const Term& units, const Term& dims) {
    const std::optional<Term> host = host_of(element);
    if (!host) return false;
    if (has_sort(*host, "transfer")) return bind_context(transfer_context(*host), units, dims);
    Term found;
    if (has_sort(*host, "level")) found = Term::integer(1);
    else if (has_sort(*host, "cond_value")) found = Term::atom("cond_spec");
    else if (has_sort(*host, "boolean_value")) found = Term::atom("boolean");
    else return false;
    // Dims is fixed to [] for a channel alone; for other hosts it is left to the caller, who may
    // find it unbound.
    return unify(units, found) && (!has_sort(*host, "channel") || unify(dims, Term(atoms::nil)));
}

bool units_from_context(const Term& element, const Term& units, const Term& dims, const Term& error) {
    const std::optional<Term> host = host_of(element);
    if (!host) return false;
    const Context context = transfer_context(*host);
    {
        // The ends' real error is tried first, which settles the matter when error is unbound. If
        // that fails, the mark removes bindings left by the partial match before [] is tried.
        const TrailMark mark = trail().mark();
        if (unify(error, context.error)) return bind_context(context, units, dims);
        trail().undo_to(mark);
    }
    // The ends disagree and the caller demanded agreement: no units.
    return unify(error, Term(atoms::nil));
}

bool units_match_context(const Term& element, const Term& units, const Term& dims, const Term& result) {
    const std::optional<Term> host = host_of(element);
    if (!host) return false;
    const Context context = transfer_context(*host);
    // Disagreement between the ends is reported before the given units are looked at, since there
    // is then no context to compare them with.
    if (!context.error.deref().is_nil()) return unify(result, context.error);
    if (!context.units) return unify(result, Term(atoms::nil));
    // Terms that are already identical need no conversion. Otherwise both sides are built into
    // array types, so that base units and sizes are compared in one check.
    if (identical(*context.units, units) && identical(*context.dims, dims)) return unify(result, Term(atoms::nil));
    const std::optional<Term> expected = build_array(*context.units, *context.dims);
    const std::optional<Term> given = build_array(units, dims);
    if (!expected || !given) return false;
    return unify(result, check_unit(*given, *expected, 2));
}

std::optional<Term> convert_refs(const Term& references, int64_t start) {
    std::vector<Term> entries;
    if (!list_to_vector(references, entries)) return std::nullopt;
    std::vector<Term> converted;
    int64_t index = start;
    for (const Term& entry : entries) {
        const Term& e = entry.deref();
        // The index moves on for obsolete entries too, so a converted entry keeps its place in the
        // numbering, and the old arguments are dropped. From start 0, [local(a), obsolete,
        // ancestor(4)] becomes [ancestor(0), obsolete, ancestor(2)].
        if (e.is_atom(obsolete_entry)) converted.push_back(e);
        else if (e.is_compound(local_entry, 1) || e.is_compound(ancestor_entry, 1))
            converted.push_back(Term::compound(ancestor_entry, {Term::integer(index)}));
        else return std::nullopt;
        ++index;
    }
    return Term::list(converted);
}

bool oblitterfry(const Term& node) {
    const Term& n = node.deref();
    if (!n.is_atom()) return false;
    // Looked up before the edit begins, because the removal of the part relation below has to name
    // the container.
    const std::optional<Atom> container = container_of(n.as_atom());
    if (!container) return false;
    {
        // The test for parts gets its own scope, so that a part it finds does not stay bound.
        TrailScope scope;
        if (has_part(n, Term::var())) return false;
    }
    return as_one_edit([&] {
        no_longer_has_refinements(n);
        no_longer_has_connections(n);
        no_longer_has_graphical_attributes(n);
        is_no_longer_part_of(n, Term(*container));
        is_no_longer_model_class(n);
        return true;
    });
}

}  // namespace eng
