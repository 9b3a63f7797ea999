#include "editing/severed_links.h"

#include <algorithm>
#include <vector>

#include "editing/border_services.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/input_links.h"
#include "editing/link_sections.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "editing/parameters.h"
#include "model/captions.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/parameter_kinds.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

using vocabulary::atom_of;

namespace {

const Atom start_a("start"), finish_a("finish"), influence_a("influence"), flow_a("flow"), variable_a("variable"),
    cloud_a("cloud"), border_a("border"), function_a("function"), submodel_a("submodel"), along_a("along"),
    name_a("name"), units_a("units"), min_val_a("min_val"), none_a("none"), minus_a("-"), from_a("from"), to_a("to");

// The class of the replacement for the sections that lose Arc at End:
// only the start of an influence and either end of a flow get one.
std::optional<Atom> replacement_class(Atom arc, Atom end) {
    const std::optional<Atom> type = graph::type_of(arc);
    if (type == flow_a && (end == start_a || end == finish_a)) return cloud_a;
    if (type == influence_a && end == start_a) return variable_a;
    return std::nullopt;
}

// The sections across Submodel's border that continue Arc (End start) or
// that Arc continues (End finish), sorted by identifier.
std::vector<Atom> cut_sections(Atom submodel, Atom arc, Atom end) {
    const Term pairs = Term::var();
    TrailScope undo;
    if (!has_link_equivalences(Term(submodel), pairs)) return {};
    Term facing = pairs;
    if (end == finish_a) {
        facing = Term::var();
        if (!swap_pairs(pairs, facing)) return {};
    }
    std::vector<Term> found;
    for (const Term& p : lookups::list_items(facing))
        if (atom_of(p.deref().arg(0)) == arc) found.push_back(p.deref().arg(1).deref());
    sort_terms(found, true);
    std::vector<Atom> sections;
    for (const Term& s : found)
        if (auto a = atom_of(s)) sections.push_back(*a);
    return sections;
}

struct RoutePoint {
    Term x, y;
};

// Where Section's route meets its End: routes run finish end first.
std::optional<RoutePoint> route_end(Atom section, Atom end) {
    const Term route = Term::var();
    TrailScope undo;
    if (!hooks::get_link_route(Term(section), route)) return std::nullopt;
    const std::vector<Term> points = lookups::list_items(route);
    if (points.empty()) return std::nullopt;
    const std::vector<Term> xy = lookups::list_items(end == start_a ? points.back() : points.front());
    if (xy.size() != 2 || !xy[0].deref().is_number() || !xy[1].deref().is_number()) return std::nullopt;
    return RoutePoint{xy[0].deref(), xy[1].deref()};
}

// The replacement node at the cut node: a new node beside a submodel in
// its parent, or a border node with a place on the border converted in
// place.  Empty, changing nothing, for any other cut node.
std::optional<Term> replacement_node(Atom cut, const Term& level, Atom cls) {
    if (graph::has_class(cut, submodel_a)) {
        const Term fresh = Term::var();
        if (!make_node(level, Term(cls), fresh)) return std::nullopt;
        return fresh.deref();
    }
    if (!graph::has_class(cut, border_a) || !graph::has_graphic(cut, along_a)) return std::nullopt;
    return as_one_edit([&] {
               return hooks::clear_shape(Term(cut), Term(along_a)) &&
                      change_class(Term(cut), Term(border_a), Term(cls));
           })
               ? std::optional<Term>(Term(cut))
               : std::nullopt;
}

Term pair_of(const Term& prev, const Term& next) { return Term::compound(minus_a, {prev, next}); }

// One crossing of sever_links/2: a replacement end for the sections
// beyond Where, then the continuations leading on from Arc go.
void sever_at(Atom arc, Atom origin, Atom where, Atom end) {
    const std::optional<Term> caption = lookups::first_value([&](const Term& c) { return caption_for(Term(origin), c); });
    if (!caption) return;
    const std::optional<Term> units = lookups::first_value([&](const Term& u) {
        return get_link_source_data(Term(arc), Term(where), Term::var(), u, Term(none_a), Term::var(), Term::var(),
                                    [] { return true; });
    });
    if (!units) return;
    make_new_end_node(Term(where), Term(arc), Term(end), *caption, *units);
    remove_equivs(pair_of(Term(arc), Term::var()));
}

}  // namespace

bool sever_links(const Term& arc, const Term& submodel) {
    const std::optional<Atom> a = atom_of(arc);
    if (!a || !graph::type_of(*a)) return true;
    const std::optional<Atom> origin = graph::chain_start(*a);
    if (!origin) return true;
    auto wanted = [&](Atom where) {
        TrailScope undo;
        return unify(submodel, Term(where));
    };
    // The border where Arc ends first: the sections that continue Arc
    // start there; then the border where it starts.
    if (const std::optional<Atom> where = border_at_finish(*a); where && wanted(*where))
        sever_at(*a, *origin, *where, start_a);
    if (const std::optional<Atom> where = border_at_start(*a); where && wanted(*where))
        sever_at(*a, *origin, *where, finish_a);
    return true;
}

bool make_new_end_node(const Term& submodel, const Term& arc, const Term& end, const Term& caption,
                       const Term& units) {
    const std::optional<Atom> s = atom_of(submodel), a = atom_of(arc), e = atom_of(end);
    if (!s || !a || !e) return false;
    const std::optional<Atom> cls = replacement_class(*a, *e);
    if (!cls) return false;
    const std::vector<Atom> sections = cut_sections(*s, *a, *e);
    if (sections.empty()) return false;
    const std::optional<graph::Ends> first_ends = graph::ends(sections.front());
    if (!first_ends) return false;
    const Atom cut = *e == start_a ? first_ends->from : first_ends->to;
    const std::optional<RoutePoint> point = route_end(sections.front(), *e);
    const std::optional<Term> level = lookups::drawn_in(Term(cut));
    if (!point || !level) return false;

    // The replacement is made, named and placed as one edit: one that finds
    // no place is taken back whole rather than left half made, unplaced and
    // with the sections still at the old node.
    Term replacement;
    const bool placed = as_one_edit([&] {
        const std::optional<Term> made = replacement_node(cut, *level, *cls);
        if (!made) return false;
        replacement = *made;
        return add_parameter(replacement, Term::integer(0), Term(name_a), caption) &&
               add_parameter(replacement, Term::integer(0), Term(units_a), units) &&
               hooks::insert_variable(*level, point->x, point->y, Term(*cls), replacement);
    });
    if (!placed) return false;

    for (Atom section : sections) {
        const std::optional<graph::Ends> ends = graph::ends(section);
        if (!ends) continue;
        const Atom old_end = *e == start_a ? ends->from : ends->to;
        if (old_end == replacement.as_atom()) continue;
        const Term change = Term::compound(from_a, {Term(*e), Term::compound(to_a, {Term(old_end), replacement})});
        if (!has_changed_termination(Term(section), change)) continue;
        hooks::move_link(Term(section));
        remove_floater(Term(old_end));
    }
    return false;
}

bool swap_pairs(const Term& pairs, const Term& swapped) {
    std::vector<Term> items;
    if (!list_to_vector(pairs, items)) return false;
    for (Term& item : items) {
        const Term& p = item.deref();
        if (!p.is_compound(minus_a, 2)) return false;
        item = pair_of(p.arg(1), p.arg(0));
    }
    return unify(swapped, Term::list(items));
}

bool remove_floater(const Term& node) {
    const std::optional<Atom> n = atom_of(node);
    if (!n) return false;
    if (!graph::arcs_from(*n).empty() || !graph::arcs_into(*n).empty()) return true;
    {
        TrailScope undo;
        if (implicit_function(Term::var(), Term(*n))) return true;
    }
    // Only components of the loose kinds can float; a node without a class
    // (a top-level model) stays.  An arc goes on to fail at its removal.
    if (const std::optional<Atom> cls = graph::class_of(*n)) {
        const Atom loose[] = {variable_a, cloud_a, border_a, function_a};
        if (std::find(std::begin(loose), std::end(loose), *cls) == std::end(loose)) return true;
    } else if (!graph::ends(*n)) {
        return true;
    }
    if (graph::class_refinement(*n, min_val_a)) return true;
    {
        TrailScope undo;
        if (is_parameter(Term(*n), Term::integer(2))) return true;
    }
    hooks::off(Term(*n));
    return oblitterfry(Term(*n));
}

}  // namespace eng
