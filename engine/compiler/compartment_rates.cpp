/*
 * Builds a compartment's net rate from its arcs, and separately the sums of discrete inputs over
 * their outer dimensions. For the rate, flows gathers the arcs at the compartment and its ghosts,
 * side_of turns one direction into a term with its patterns, and change_due_to joins the two
 * sides. For the sums, use_type finds the array type inside an input term, summed_count decides
 * how many dimensions go, and build_sum chains the results. Output arguments are bound by
 * unification, and the trail scopes take the bindings back when a later step fails.
 */
#include "compiler/compartment_rates.h"

#include <vector>

#include "compiler/flow_terms.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "support/array_types.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom in("in");
const Atom out("out");
const Atom from("from");
const Atom to("to");
const Atom input("input");
const Atom sofar("sofar");
const Atom times("*");
const Atom plus("+");
const Atom plus_plus("++");
const Atom minus("-");
const Atom choose("choose");
const Atom boolean("boolean");
const Atom var("var");
const Atom mismatch("trigger_vs_event_dims_mismatch");

bool class_listed(const Term& link, const Term& classes) {
    const Term type = Term::var();
    TrailScope undo;
    if (!find_type(link, type)) return false;
    std::vector<Term> listed;
    if (!list_to_vector(classes, listed)) return false;
    // Classes are compared by identity, so the test binds nothing in the caller's list.
    for (const Term& c : listed)
        if (identical(c, type)) return true;
    return false;
}

// The arcs at one candidate, in the store's order.
std::vector<Term> arcs_at(const Term& candidate, bool incoming) {
    std::vector<Term> arcs;
    const Term arc = Term::var();
    const Term ends = incoming ? Term::compound(to, {Term::compound(from, {Term::var()}), candidate})
                               : Term::compound(to, {Term::compound(from, {candidate}), Term::var()});
    is_connector(arc, ends, [&] {
        // The arcs are copied out before any of them is offered, so a continuation runs after this
        // walk over the store has ended.
        arcs.push_back(arc.deref());
        return false;
    });
    return arcs;
}

// One side of the rate: its term, or none when it has no links or its
// term cannot be built.
struct Side {
    std::optional<Term> term;
    Term patterns = Term(atoms::nil);
};
Side side_of(const Term& cls, const Term& compartment, Atom direction, const Term& units, const Term& dims) {
    std::vector<Term> links;
    const Term link = Term::var();
    flows(Term::list({cls}), Term(direction), compartment, link, [&] {
        links.push_back(link.deref());
        return false;
    });
    // Sorting as a set matters because flows gives a link once for each candidate it touches;
    // without it such a link would enter the rate twice.
    sort_terms(links, true);
    Side side;
    if (links.empty()) return side;
    const Term term = Term::var(), patterns = Term::var();
    if (!bind_and_build_term(compartment, Term::list(links), units, dims, term, patterns)) return side;
    side.term = term.deref();
    side.patterns = patterns.deref();
    return side;
}

// The input inside a summable term and the array type it is used in.
std::optional<Term> use_type(const Term& summable) {
    // The wrapper may stand around the product or inside it, so it is looked for on both sides of
    // the factor: sofar(I * F) and sofar(I) * F both lead to I.
    Term t = summable.deref();
    if (t.is_compound(sofar, 1)) t = t.arg(0).deref();
    if (t.is_compound(times, 2)) t = t.arg(0).deref();
    if (t.is_compound(sofar, 1)) t = t.arg(0).deref();
    if (!t.is_compound(input, 4)) return std::nullopt;
    return t.arg(3);
}

bool holds_var(const std::vector<Term>& sizes, std::size_t from_index) {
    for (std::size_t i = from_index; i < sizes.size(); ++i)
        if (sizes[i].is_atom(var)) return true;
    return false;
}

// How many outer dimensions are summed; raises when Kept fits neither way.
std::size_t summed_count(const std::vector<Term>& sizes, const Term& kept) {
    // Counts upwards so that the longest possible tail wins. With sizes [var, 3] and Kept open, n
    // = 0 is skipped for its var and n = 1 binds Kept to [3], so one dimension is summed. At n
    // equal to the number of sizes the tail is [], which an open Kept always takes.
    for (std::size_t n = 0; n <= sizes.size(); ++n) {
        if (holds_var(sizes, n)) continue;
        const std::vector<Term> tail(sizes.begin() + std::ptrdiff_t(n), sizes.end());
        if (unify(kept, Term::list(tail))) return n;
    }
    std::vector<Term> given;
    // Here the input has no more dimensions than Kept and is used as it is: sizes [3] fit Kept [3,
    // 5], and a scalar fits any list. This is also the way a var dimension can stay unsummed.
    // Sizes [3] against [5] fit neither way and raise the mismatch.
    if (list_to_vector(kept, given) && given.size() >= sizes.size()) {
        TrailScope probe;
        bool begins = true;
        for (std::size_t i = 0; begins && i < sizes.size(); ++i) begins = unify(sizes[i], given[i]);
        if (begins) {
            probe.keep();
            return 0;
        }
    }
    raise_exception(Term(mismatch));
}

}  // namespace

bool flows(const Term& classes, const Term& direction, const Term& component, const Term& link, Cont k) {
    const bool incoming = direction.deref().is_atom(in);
    if ((!incoming && !direction.deref().is_atom(out)) || !component.deref().is_atom()) return false;
    std::vector<Term> candidates{component.deref()};
    const Term ghost = Term::var();
    find_ghosts(component, ghost, [&] {
        candidates.push_back(ghost.deref());
        return false;
    });
    // The component comes before its ghosts, and a continuation that returns true ends the whole
    // search.
    for (const Term& c : candidates)
        for (const Term& arc : arcs_at(c, incoming))
            if (class_listed(arc, classes) && offer([&] { return unify(link, arc); }, k)) return true;
    return false;
}

bool change_due_to(const Term& cls, const Term& compartment, const Term& units, const Term& dims, const Term& term,
                   const Term& patterns) {
    if (!compartment.deref().is_atom()) return false;
    TrailScope undo;
    const Side in_side = side_of(cls, compartment, in, units, dims);
    const Side out_side = side_of(cls, compartment, out, units, dims);
    // The rate stays 0 when neither side has a term. With in-term A and out-term B it is A ++
    // -(B), with B alone it is -(B).
    Term rate = Term::integer(0);
    if (in_side.term && out_side.term)
        rate = Term::compound(plus_plus, {*in_side.term, Term::compound(minus, {*out_side.term})});
    else if (in_side.term)
        rate = *in_side.term;
    else if (out_side.term)
        rate = Term::compound(minus, {*out_side.term});
    std::vector<Term> all, part;
    list_to_vector(in_side.patterns, all);
    list_to_vector(out_side.patterns, part);
    all.insert(all.end(), part.begin(), part.end());
    if (!unify(term, rate) || !unify(patterns, Term::list(all))) return false;
    undo.keep();
    return true;
}

bool sum_over_dims(const Term& input_term, const Term& kept, const Term& sum) {
    const auto type = use_type(input_term);
    if (!type) return false;
    const ArrayLayers layers = analyze_array(*type);
    TrailScope undo;
    const std::size_t n = summed_count(layers.sizes, kept);
    // Booleans become 1 or 0 before the sums are put around them, so summing counts the true
    // elements. Sizes [4, 3] with Kept [3] give sum(choose(Input, 1, 0)).
    const Term element = layers.base.is_atom(boolean)
                             ? Term::compound(choose, {input_term, Term::integer(1), Term::integer(0)})
                             : input_term.deref();
    Term summed = element;
    for (std::size_t i = 0; i < n; ++i) summed = Term::compound("sum", {summed});
    if (!unify(sum, summed)) return false;
    undo.keep();
    return true;
}

std::optional<Term> build_sum(const Term& inputs) {
    std::vector<Term> items;
    if (!list_to_vector(inputs, items) || items.empty()) return std::nullopt;
    std::vector<Term> sums;
    for (const Term& i : items) {
        // Each input gets its own open Kept, so inputs with different dimensions do not constrain
        // one another.
        const Term s = Term::var();
        if (!sum_over_dims(i, Term::var(), s)) return std::nullopt;
        sums.push_back(s.deref());
    }
    Term out = sums.back();
    // Folds from the right: three sums give S1 + (S2 + S3), and a single one is returned without a
    // plus.
    for (std::size_t i = sums.size() - 1; i-- > 0;) out = Term::compound(plus, {sums[i], out});
    return out;
}

}  // namespace eng
