/*
 * Builds the expression for the flows a list of links brings to a compartment, together with the
 * instance patterns that tie each term to the storage it reads. For each link, one_link finds its
 * base and the base's function, checks the submodel borders between them, matches dimensions, sums
 * away the surplus ones and converts the units. bind_and_build_term joins the terms with ++,
 * merges the patterns and only then binds the caller's arguments. A failed step returns false with
 * the bindings undone, while border and dimension conflicts are raised as exceptions for the
 * modeller.
 */
#include "compiler/flow_terms.h"

#include <vector>

#include "compiler/component_settings.h"
#include "compiler/instance_tree.h"
#include "equations/submodel_dimensions.h"
#include "equations/unit_names.h"
#include "equations/units.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom sum_name("sum");
const Atom instance("instance");
const Atom plus_plus("++");
const Atom slash("/");
const Atom squirt("squirt");
const Atom of("of");
const Atom separate("separate");
const Atom splits("flow_splits_at_border");
const Atom crosses("flow_crosses_dll_boundary");
const Atom mismatch("flow_comp_dims_mismatch");

// Used for the arguments of the error terms. An element without a caption gives a single blank, so
// the error can still be raised, and the trail scope drops the lookup's bindings.
Term caption(const Term& element) {
    const Term c = Term::var();
    TrailScope undo;
    if (!caption_for(element, c)) return Term::atom(" ");
    return c.deref();
}

// Only the refinement separate with the value 1 counts; the trail is undone as just the answer
// matters.
bool built_separately(const Term& node) {
    TrailScope undo;
    return has_class_refinement(node, Term::compound(of, {Term(separate), Term::integer(1)}));
}

// An empty vector means the element has no dimensions, whereas an empty optional means they could
// not be determined; the callers treat the two differently.
std::optional<std::vector<Term>> dims_of(const Term& element) {
    const Term dims = Term::var();
    std::vector<Term> out;
    TrailScope undo;
    if (!get_all_dims(element, dims) || !list_to_vector(dims, out)) return std::nullopt;
    return out;
}

// No submodel between the link and the compartment may split the link
// into several values or lie in another build.
void check_borders(const Term& climbed, const Term& link, const Term& compartment) {
    // An element whose dimensions cannot be determined is not taken as splitting the link. For one
    // that both splits and is built separately, the split is reported, as it is tested first.
    std::vector<Term> passed;
    if (!list_to_vector(climbed, passed)) return;
    for (const Term& e : passed) {
        const auto dims = dims_of(e);
        if (dims && !dims->empty())
            raise_exception(Term::compound(splits, {caption(link), caption(compartment), caption(e)}));
        if (built_separately(e))
            raise_exception(Term::compound(crosses, {caption(link), caption(compartment), caption(e)}));
    }
}

bool is_squirt(const Term& link) {
    const Term type = Term::var();
    TrailScope undo;
    return find_type(link, type) && type.deref().is_atom(squirt);
}

// The term and pattern of one link.
bool one_link(const Term& compartment, const Term& link, const Term& units, const Term& dims, Term& term,
              Term& pattern) {
    const Term base = Term::var();
    if (!find_base(link, base)) return false;
    const Term path = Term::var(), climbed = Term::var();
    // The chain yields two lists with different uses: the containers in path contribute dimensions
    // to the value, while the elements in climbed are only checked as borders.
    if (!get_chain(base, compartment, Term::var(), path, climbed)) return false;
    check_borders(climbed, link, compartment);
    const Term fn = Term::var();
    if (!implicit_function(base, fn)) return false;
    const Term fn_units = Term::var(), fn_dims = Term::var();
    if (!get_units(fn, fn_units, fn_dims)) return false;
    std::vector<Term> containers, all_dims, own_dims, comp_dims;
    if (!list_to_vector(path, containers) || !list_to_vector(fn_dims, own_dims) || !list_to_vector(dims, comp_dims))
        return false;
    // Container dimensions come first, in path order, followed by the function's own. The prefix
    // comparison below depends on this order.
    for (const Term& c : containers) {
        const auto d = dims_of(c);
        if (!d) return false;
        all_dims.insert(all_dims.end(), d->begin(), d->end());
    }
    all_dims.insert(all_dims.end(), own_dims.begin(), own_dims.end());
    // The compartment's dimensions must be the leading ones of the link's value. With [3] against
    // [3, 4] the match holds and 4 is left over; [3, 4] against [3] fails on length and [5]
    // against [3] on the value, both ending in the mismatch error.
    bool begins = comp_dims.size() <= all_dims.size();
    for (std::size_t i = 0; begins && i < comp_dims.size(); ++i) begins = unify(comp_dims[i], all_dims[i]);
    if (!begins)
        raise_exception(Term::compound(mismatch, {caption(link), caption(compartment), Term::list(all_dims), dims}));
    // What the compartment does not share is summed: in the [3] against [3, 4] case one dimension
    // is left, so the target is wrapped in a single sum.
    const std::vector<Term> extra(all_dims.begin() + std::ptrdiff_t(comp_dims.size()), all_dims.end());
    const Term target = Term::var();
    const auto summed = sum_dims(Term::list(extra), target);
    if (!summed) return false;
    // The pattern carries the same target variable that sits inside the summed term, so whoever
    // binds the storage through the pattern also fills in the expression.
    pattern = Term::compound(instance, {Term::var(), fn.deref(), Term::var(), target, Term::var()});
    const Term standard = standard_name(units);
    // An ordinary link is a rate, so its value is converted to the compartment's units per default
    // tick; a squirt link is an amount and takes the units without the division.
    const Term rate_units =
        is_squirt(link) ? standard : Term::compound(slash, {standard, Term(default_tick_is())});
    const Term converted = Term::var();
    try_conversion(*summed, fn_units, rate_units, converted);
    term = converted.deref();
    return true;
}

}  // namespace

bool bind_and_build_term(const Term& compartment, const Term& links, const Term& units, const Term& dims,
                         const Term& term, const Term& patterns) {
    std::vector<Term> items;
    // A compartment without links fails here, so the caller has to deal with that case itself.
    if (!list_to_vector(links, items) || items.empty()) return false;
    // Covers the work on all links: leaving by any failure undoes what earlier links bound, and
    // only the keep at the end makes the bindings last.
    TrailScope undo;
    std::vector<Term> terms(items.size()), own(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!one_link(compartment, items[i], units, dims, terms[i], own[i])) return false;
    Term joined = terms.back();
    // Joins from the back, so three terms become T1 ++ (T2 ++ T3). A single link skips the loop
    // and stands without any ++.
    for (std::size_t i = terms.size() - 1; i-- > 0;) joined = Term::compound(plus_plus, {terms[i], joined});
    // Each link's pattern resolved into those of the links after it: two
    // links of one base read one storage.
    const auto resolved = resolve_patterns(Term::list(own), Term(atoms::nil));
    // The pattern list must be resolved before this point, since merging equal patterns unifies
    // target variables that already occur in the joined term.
    if (!resolved || !unify(term, joined) || !unify(patterns, *resolved)) return false;
    undo.keep();
    return true;
}

std::optional<Term> sum_dims(const Term& list, const Term& term) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return std::nullopt;
    // Only the number of entries matters, not their values: two entries turn X into sum(sum(X)),
    // and an empty list returns the term itself.
    Term out = term;
    for (std::size_t i = 0; i < items.size(); ++i) out = Term::compound(sum_name, {out});
    return out;
}

}  // namespace eng
