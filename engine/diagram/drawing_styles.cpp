/*
 * Chooses how an element is drawn, by style and by stipple, and answers questions about the ends
 * of links and their continuation across a submodel border. Styles come from a small table over
 * kinds, with ghost links settled before the table is reached. Store queries made only for a yes
 * or no run inside a trail scope, so their bindings do not reach the caller.
 */
#include "diagram/drawing_styles.h"

#include <vector>

#include "model/class_catalogue.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom channel_a("channel"), event_a("event"), variable_a("variable"), squirt_a("squirt"), flow_a("flow"),
    ghost_link_a("ghost_link"), relation_a("relation"), gray50_a("gray50"), no_stipple_a("{}"), true_a("true"),
    false_a("false"), start_a("start"), finish_a("finish"), minus_a("-");

bool is_ghost_link(const Term& element) {
    TrailScope undo;
    return ghost_link(element, Term::var(), Term::var());
}

std::optional<graph::Ends> ends_of(const Term& link) {
    const std::optional<Atom> a = vocabulary::atom_of(link);
    return a ? graph::ends(*a) : std::nullopt;
}

// The style by the table for a type that is no atom: the term itself.
Term style_of_type(const Term& type) {
    const Term& t = type.deref();
    return t.is_atom() ? Term(style_of_kind(t.as_atom())) : t;
}

}  // namespace

Atom style_of_kind(Atom kind) {
    if (class_has_sort(kind, channel_a)) return channel_a;
    if (kind == event_a) return variable_a;
    if (kind == squirt_a) return flow_a;
    return kind;
}

bool use_style_for(const Term& type, const Term& style) {
    // An open Style takes the first candidate, its style.
    for (const Term& candidate : {style_of_type(type), type.deref()}) {
        // Each candidate starts from clean bindings. A squirt therefore accepts both flow, its
        // table style, and squirt, its own type, while an open Style gets flow.
        TrailScope undo;
        if (unify(style, candidate)) {
            undo.keep();
            return true;
        }
    }
    return false;
}

bool draw_style_for(const Term& element, const Term& style) {
    // A ghost link has no other style: a bound Style that differs fails here instead of going on
    // to the table.
    if (is_ghost_link(element)) return unify(style, Term(ghost_link_a));
    const std::optional<Atom> e = vocabulary::atom_of(element);
    const std::optional<Atom> kind = e ? kind_of(*e) : std::nullopt;
    return kind && use_style_for(Term(*kind), style);
}

bool density_for(const Term& element, const Term& stipple) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    bool half_tone = false;
    if (e) {
        const std::optional<Atom> base = base_of(*e);
        half_tone = graph::has_type(*e, relation_a) || is_ghost_link(element) || (base && *base != *e);
    }
    return unify(stipple, Term(half_tone ? gray50_a : no_stipple_a));
}

bool get_boundary_end(const Term& link, const Term& flag) {
    const std::optional<graph::Ends> ends = ends_of(link);
    if (!ends) return false;
    bool finishes;
    {
        TrailScope undo;
        finishes = terminates(link, Term(ends->to));
    }
    // Unified after the scope has closed, so the flag's binding survives. A link without ends has
    // already failed and never yields false.
    return unify(flag, Term(finishes ? true_a : false_a));
}

bool has_outer_equiv(const Term& arc, const Term& submodel, const Term& outer, Cont k) {
    const Term pairs = Term::var();
    std::vector<Term> items;
    {
        TrailScope undo;
        if (!has_link_equivalences(submodel, pairs) || !list_to_vector(pairs, items)) return false;
        // The copies must be made before the scope ends, since undoing the trail would take back
        // the bindings that the pairs were read through.
        for (Term& item : items) item = copy_term(item);
    }
    const std::optional<Atom> sub = vocabulary::atom_of(submodel);
    const auto at_submodel = [&] {
        const std::optional<graph::Ends> ends = ends_of(outer);
        return ends && sub && (ends->from == *sub || ends->to == *sub);
    };
    // Pairs can be read from either side. For a pair a-b the first pass offers arc a with outer b,
    // and the second offers arc b with outer a; all pairs are tried one way before any is
    // reversed.
    for (const unsigned own : {0u, 1u})
        for (const Term& pair : items) {
            const Term& p = pair.deref();
            if (!p.is_compound(minus_a, 2)) continue;
            if (offer([&] { return unify(arc, p.arg(own)) && unify(outer, p.arg(1 - own)) && at_submodel(); }, k))
                return true;
        }
    return false;
}

bool connected_at(const Term& link, const Term& end) {
    if (!ends_of(link)) return false;
    const Term& e = end.deref();
    // An open end is bound to start alone; finish is accepted only when the caller names it.
    if (e.is_var()) return unify(end, Term(start_a));
    return e.is_atom(start_a) || e.is_atom(finish_a);
}

}  // namespace eng
