/*
 * Reduces everything that triggers a component to one units - dims pair. The use types come from
 * discrete input links, found by walking outward through the containing function nodes, and are
 * gathered into a sorted set. Each is then split into a base and its sizes: the sizes are merged
 * by common prefix and the bases by a shared value type. Sizes are settled first, so a clash there
 * fails quietly even where the bases would have raised mixed_trigger_units.
 */
#include "expressions/trigger_magnitudes.h"

#include <optional>
#include <vector>

#include "editing/input_links.h"
#include "equations/value_types.h"
#include "expressions/number_literals.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom discrete("discrete"), input_link("input_link"), id("id"), ids("ids"), function("function"),
    boolean("boolean"), int_("int"), var("var");
const Atom no_triggering_events("no_triggering_events"), mixed_trigger_units("mixed_trigger_units");

Term caption_of(const Term& component) {
    const Term caption = Term::var();
    // A blank stands in for an absent caption, so that the exception can still be built.
    if (!caption_for(component, caption)) return Term::atom(" ");
    return caption.deref();
}

// The distinct triggering use types, in standard order.
std::vector<Term> triggering_set(const Term& component) {
    std::vector<Term> set;
    TrailScope undo;
    const Term units = Term::var();
    units_for_evt_antecedents(component, units, [&] {
        // Copied, so that the answer outlives its bindings.
        set.push_back(copy_term(units));
        return false;
    });
    // Several links can carry the same use type, so duplicates are dropped here.
    sort_terms(set, true);
    return set;
}

// The one size list of which every list is a prefix; empty when two
// disagree on their common length.
std::optional<std::vector<Term>> merged_sizes(const std::vector<std::vector<Term>>& lists) {
    // The sizes [3] and [3, 4] merge to [3, 4], in either order; [3] and [4] give nothing. A use
    // type without sizes agrees with every list.
    std::vector<Term> merged;
    for (const std::vector<Term>& sizes : lists) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (i >= merged.size())
                merged.push_back(sizes[i]);
            else if (!identical(merged[i], sizes[i]))
                return std::nullopt;
        }
    }
    return merged;
}

std::vector<Term> after_last_var(const std::vector<Term>& sizes) {
    // From [var, 3, var, 5] only [5] remains. A list ending in var leaves nothing, and one without
    // var is returned whole.
    size_t start = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].deref().is_atom(var)) start = i + 1;
    return {sizes.begin() + static_cast<std::ptrdiff_t>(start), sizes.end()};
}

// The first value type, in the order of value/1, that every base can be
// taken as; empty when there is none.
std::optional<Term> common_units(const std::vector<Term>& bases) {
    std::optional<Term> found;
    const Term type = Term::var();
    value(type, [&] {
        const Term result = Term::var();
        // Repeating one type variable for each base forces them all to be taken as the same type.
        std::vector<Term> types(bases.size(), type), scales;
        for (size_t i = 0; i < bases.size(); ++i) scales.push_back(Term::var());
        if (!try_units(type, Term::list(types), Term::list(bases), result, Term::list(scales))) return false;
        // Copied because the caller undoes the bindings made during this search; returning true
        // then stops at the first type that fits.
        found = copy_term(result);
        return true;
    });
    return found;
}

}  // namespace

// Units is bound while k runs. When k returns false, that binding is undone and the next link,
// then the next containing node, is tried; when it returns true, the search ends with the bindings
// kept.
bool units_for_evt_antecedents(const Term& component, const Term& units, Cont k) {
    const Term holder = Term::var();
    return contains(holder, component, [&] {
        if (!find_type(holder, Term(function))) return false;
        const Term use_type = Term::var();
        const Term link = Term::compound(
            input_link, {Term::compound(id, {Term::var(), Term::var(), Term::var()}), Term::var(), Term::var(),
                         Term::var(), use_type});
        return get_all_links(holder, Term(discrete), Term::compound(ids, {Term::var(), Term::var()}), link, [&] {
            TrailScope undo;
            // Whether physical units are removed is decided by the component asked about, not by
            // the containing node that holds the link.
            if (!remove_physical_units_if_disabled(component, use_type, units) || !k()) return false;
            undo.keep();
            return true;
        });
    });
}

bool units_for_trigger_mag(const Term& component, const Term& units_dims) {
    const std::vector<Term> set = triggering_set(component);
    if (set.empty()) raise_exception(Term::compound(no_triggering_events, {caption_of(component)}));
    std::vector<Term> bases;
    std::vector<std::vector<Term>> size_lists;
    for (const Term& units : set) {
        ArrayLayers layers = analyze_array(units);
        bases.push_back(layers.base);
        size_lists.push_back(std::move(layers.sizes));
    }
    const std::optional<std::vector<Term>> merged = merged_sizes(size_lists);
    if (!merged) return false;
    std::optional<Term> shared;
    {
        // The scope removes what the search for a type bound; the result was copied and survives
        // it.
        TrailScope undo;
        shared = common_units(bases);
    }
    if (!shared) raise_exception(Term::compound(mixed_trigger_units, {caption_of(component), Term::list(set)}));
    // Done after the common type is found, so inputs that are all boolean give int as well.
    const Term units = shared->deref().is_atom(boolean) ? Term(int_) : *shared;
    return unify(units_dims, Term::compound(atoms::minus, {units, Term::list(after_last_var(*merged))}));
}

}  // namespace eng
