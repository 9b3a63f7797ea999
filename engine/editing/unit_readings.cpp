/*
 * Lists the ways a destination can refer to an influence's source, and picks the stored use that
 * belongs to one of them. get_unit_conversion has setting_of work out the enclosing components and
 * dimensions once, then passes that Setting and the caller's arguments, held in Wanted, through
 * hierarchy_rows, base_rows and associate_rows in turn. Each reading is unified with the caller's
 * terms and offered to the continuation, and a true result ends the search. relation_of_source
 * uses the same location test without a Setting, while use_destination reads the influence's role
 * attribute and relies on check_unit to choose the type.
 */
#include "editing/unit_readings.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "editing/bracketed_names.h"
#include "editing/compiler_services.h"
#include "editing/location_kinds.h"
#include "editing/model_lookups.h"
#include "editing/unit_checks.h"
#include "equations/submodel_dimensions.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/reference_numbers.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom none_a("none"), outside_a("outside"), var_a("var"), relation_a("relation"), root_a("root"),
    in_hierarchy_a("in_hierarchy"), in_base_a("in_base"), in_assoc_a("in_assoc"), up_hierarchy_a("up_hierarchy"),
    in_8_nbrs_a("in_8_nbrs"), in_6_nbrs_a("in_6_nbrs"), rect_grid_a("rect_grid"), hex_grid_a("hex_grid"),
    role_a("role"), of_a("of"), use_a("use"), usr_a("usr");

// Where a reading's source and destination lie.
struct Setting {
    Atom plain_relation;              // outside or none, for row 1
    // Role arrows are numbered in this component's references, whichever component of the path
    // they touch.
    Term destination_component;
    Term common;
    std::vector<Term> source_chain;   // innermost first, common left out
    std::vector<Term> destination_path;
    // The first source_chain.size() entries are the chain itself, so an index below that size
    // means a chain component and that size is the common component's index.
    std::vector<Term> source_levels;  // the source chain, then the common component and up, root left out
    std::vector<Term> hierarchy_dims;
};

// For an outside node only the first container found counts, and a node without one leaves
// setting_of with no result.
std::optional<Term> context_of(const Term& node, bool outside) {
    if (!outside) return node.deref();
    return lookups::first_value([&](const Term& p) { return is_part_of(node, p); });
}

bool append_dims(const Term& component, std::vector<Term>& dims) {
    const Term d = Term::var();
    // The scope unbinds d on return, so each size has to be copied into dims while the scope is
    // still open.
    TrailScope undo;
    if (!get_all_dims(component, d)) return false;
    for (const Term& size : lookups::list_items(d)) dims.push_back(copy_term(size));
    return true;
}

// The dimensions of the levels, outermost first; empty when a level's
// dimensions cannot be read.
using Dims = std::optional<std::vector<Term>>;
// An empty vector means the levels have no dimensions, whereas nullopt means one could not be
// read; callers must keep the two apart.
Dims dims_of(const std::vector<Term>& levels_outermost_first) {
    std::vector<Term> dims;
    for (const Term& level : levels_outermost_first)
        if (!append_dims(level, dims)) return std::nullopt;
    return dims;
}

// The source levels strictly below index j, outermost first.
std::vector<Term> below(const Setting& s, std::size_t j) {
    std::vector<Term> out;
    // For levels [c0, c1, c2] and j = 2 this gives [c1, c0]; for j = 0 it gives nothing.
    for (std::size_t i = j; i-- > 0;) out.push_back(s.source_levels[i]);
    return out;
}

std::optional<Setting> setting_of(const Term& source, const Term& destination) {
    if (!source.deref().is_atom() || !destination.deref().is_atom()) return std::nullopt;
    const bool outside = hooks::counts_as_outside(source);
    const auto source_context = context_of(source, outside);
    const auto destination_context = context_of(destination, hooks::counts_as_outside(destination));
    if (!source_context || !destination_context) return std::nullopt;
    const auto source_component = lookups::drawn_in(*source_context);
    const auto destination_component = lookups::drawn_in(*destination_context);
    if (!source_component || !destination_component) return std::nullopt;
    // Only the source's outside status reaches the relation of the first reading; the
    // destination's status merely shifts its context.
    Setting s{outside ? outside_a : none_a, *destination_component, Term(), {}, {}, {}, {}};
    {
        const Term common = Term::var(), chain = Term::var(), path = Term::var();
        TrailScope undo;
        if (!get_chain(*source_component, *destination_component, common, chain, path)) return std::nullopt;
        // The three results are copied out before the scope closes and unbinds the variables that
        // hold them.
        s.common = copy_term(common);
        s.source_chain = lookups::list_items(copy_term(chain));
        s.destination_path = lookups::list_items(copy_term(path));
    }
    // The chain, then the common component and each container above it.
    s.source_levels = s.source_chain;
    // When the common component is root the loop adds nothing, and source_levels is just the
    // chain.
    for (std::optional<Term> level = s.common; level && !level->deref().is_atom(root_a);
         level = lookups::drawn_in(*level)) {
        if (s.source_levels.size() > 4096) break;  // only a broken model nests so deep
        s.source_levels.push_back(level->deref());
    }
    // Passing the chain's length selects the chain alone, without the common component and the
    // levels above it. An unreadable dimension here rules out every reading, since no Setting is
    // returned.
    const Dims hierarchy = dims_of(below(s, s.source_chain.size()));
    if (!hierarchy) return std::nullopt;
    s.hierarchy_dims = *hierarchy;
    return s;
}

bool is_relation(Atom arc) { return graph::has_type(arc, relation_a); }

// The relation link chains from `from` to `to`: for each, its first
// section and each of its sections that ends at `to`.
struct Arrow {
    Atom first;
    Atom arriving;
};
// Collects everything before any answer is offered, so the continuation does not run inside the
// connects enumeration or its trail scope.
std::vector<Arrow> arrows(const Term& from, const Term& to) {
    std::vector<Arrow> out;
    const auto to_atom = to.deref().is_atom() ? std::optional<Atom>(to.deref().as_atom()) : std::nullopt;
    if (!to_atom || !from.deref().is_atom()) return out;
    const Term arc = Term::var();
    TrailScope undo;
    connects(arc, from, to, [&] {
        const Atom a = arc.deref().as_atom();
        const auto ends = graph::ends(a);
        if (!is_relation(a) || !ends || ends->to != *to_atom) return false;
        const Atom first = graph::first_section(a);
        // The same pair of sections may be met again, and without this test its reading would be
        // answered twice. Two chains that share a first section but arrive by different sections
        // both stay.
        for (const Arrow& known : out)
            if (known.first == first && known.arriving == a) return false;
        out.push_back({first, a});
        // Returning false asks connects for the next link, so the enumeration runs to its end.
        return false;
    });
    return out;
}

// Stops at the first relation link and leaves no bindings, so it is a plain yes or no test.
bool joined(const Term& from, const Term& to) {
    if (!from.deref().is_atom() || !to.deref().is_atom()) return false;
    const Term arc = Term::var();
    TrailScope undo;
    return connects(arc, from, to, [&] { return is_relation(arc.deref().as_atom()); });
}

// The first pair that a relation link joins decides, in_hierarchy when
// none does.
Atom located_by(const std::vector<Term>& chain, const std::vector<Term>& path) {
    for (const Term& s : chain)
        for (const Term& d : path) {
            // Within a pair the direction from source to destination is tried first, so a pair
            // linked both ways gives in_base. An earlier pair still wins over a later one: with
            // chain [a, b] and path [d], a link from d to a gives in_assoc even if b is linked to
            // d.
            if (joined(s, d)) return in_base_a;
            if (joined(d, s)) return in_assoc_a;
        }
    return in_hierarchy_a;
}

bool any_pair(const std::vector<Term>& chain, const std::vector<Term>& path, bool from_source) {
    for (const Term& s : chain)
        for (const Term& d : path)
            if (from_source ? joined(s, d) : joined(d, s)) return true;
    return false;
}

// An open location gets a single answer, but a given one is only tested. With links in both
// directions, in_base and in_assoc can therefore each succeed when given, though the open form
// yields just one of them.
bool location_agrees(const std::vector<Term>& chain, const std::vector<Term>& path, const Term& location) {
    const Term& l = location.deref();
    if (l.is_var()) return unify(location, Term(located_by(chain, path)));
    if (l.is_atom(in_hierarchy_a)) return true;
    if (l.is_atom(in_base_a)) return any_pair(chain, path, true);
    if (l.is_atom(in_assoc_a)) return any_pair(chain, path, false);
    return false;
}

// Holds references to the caller's terms, so it must not outlive the call of get_unit_conversion
// that builds it.
struct Wanted {
    const Term& dims;
    const Term& relation;
    const Term& role_ref;
    const Term& location;
};

bool answer(const Wanted& w, const Term& role_ref, const Term& location, const std::vector<Term>& dims,
            const Term& relation, Cont k) {
    return offer(
        [&] {
            return unify(w.role_ref, role_ref) && unify(w.location, location) && unify(w.relation, relation) &&
                   unify(w.dims, Term::list(dims));
        },
        k);
}

// The front list is taken by value, so the caller's own list stays as it was.
std::vector<Term> joined_dims(std::vector<Term> front, const std::vector<Term>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

bool hierarchy_rows(const Setting& s, const Wanted& w, Cont k) {
    const bool row1 = offer(
        [&] {
            // location_agrees comes last because it may search the links of every pair; it runs
            // only once the other three terms agree.
            return unify(w.role_ref, Term(none_a)) && unify(w.relation, Term(s.plain_relation)) &&
                   unify(w.dims, Term::list(s.hierarchy_dims)) &&
                   location_agrees(s.source_chain, s.destination_path, w.location);
        },
        k);
    if (row1) return true;
    // The neighbour dimension is the outermost one: hierarchy dimensions [3] become [var, 3].
    const std::vector<Term> neighbours = joined_dims({Term(var_a)}, s.hierarchy_dims);
    // The grid's two arguments are fresh variables, as only the kind of grid matters here.
    if (ready_type(s.common, Term::compound(rect_grid_a, {Term::var(), Term::var()})) &&
        answer(w, Term::integer(-2), Term(in_8_nbrs_a), neighbours, Term(none_a), k))
        return true;
    if (ready_type(s.common, Term::compound(hex_grid_a, {Term::var(), Term::var()})) &&
        answer(w, Term::integer(-3), Term(in_6_nbrs_a), neighbours, Term(none_a), k))
        return true;
    // Common dimensions [4] and hierarchy dimensions [3] give [4, 3]. Without dimensions of its
    // own the common component offers no such reading.
    const Dims own = dims_of({s.common});
    return own && !own->empty() &&
           answer(w, Term::integer(-1), Term(up_hierarchy_a), joined_dims(*own, s.hierarchy_dims), Term(none_a), k);
}

// Whether a role reference or location given by the caller leaves room
// for the readings through role arrows.
bool arrows_may_agree(const Wanted& w, Atom location) {
    // The other readings use none or a negative number, so a role reference of that sort cannot
    // come from an arrow. Turning it away here avoids the link searches and keeps find_reference
    // from adding entries for a query that cannot match.
    const Term& r = w.role_ref.deref();
    const Term& l = w.location.deref();
    return (r.is_var() || (r.is_int() && r.as_int() >= 0)) && (l.is_var() || l.is_atom(location));
}

// One reading through a role arrow: its number is asked for only once
// everything else agrees.
bool arrow_answer(const Setting& s, const Wanted& w, Atom location, const std::vector<Term>& dims,
                  Atom first, Atom numbered, Cont k) {
    return offer(
        [&] {
            if (!unify(w.location, Term(location)) || !unify(w.relation, Term(first)) ||
                !unify(w.dims, Term::list(dims)))
                return false;
            // The lookup may append to the references lists, so it has to stay behind the
            // unifications above. The caller's role reference is not handed to it but compared
            // with the number it finds.
            const auto index = lookups::first_value(
                [&](const Term& i) { return find_reference(s.destination_component, i, Term(numbered)); });
            return index && unify(w.role_ref, *index);
        },
        k);
}

bool base_rows(const Setting& s, const Wanted& w, Cont k) {
    if (!arrows_may_agree(w, in_base_a)) return false;
    const std::size_t n = s.source_chain.size();
    std::vector<std::size_t> order;
    // The chain is visited from its outermost component inward, then the common component and the
    // levels above it outward. With a chain of two and four levels in all, the order is 1, 0, 2,
    // 3.
    for (std::size_t j = n; j-- > 0;) order.push_back(j);
    for (std::size_t j = n; j < s.source_levels.size(); ++j) order.push_back(j);
    for (std::size_t j : order) {
        const Term& b = s.source_levels[j];
        for (const Term& d : s.destination_path) {
            const std::vector<Arrow> found = arrows(b, d);
            if (found.empty()) continue;
            // For j = 2 these are the dimensions of levels 1 and 0, level 2 itself being left out.
            // A level that cannot be read drops this pair only, and the search goes on.
            const Dims dims = dims_of(below(s, j));
            if (!dims) continue;
            // The first section is answered as the relation, while the arriving section is the one
            // numbered.
            for (const Arrow& a : found)
                if (arrow_answer(s, w, in_base_a, *dims, a.first, a.arriving, k)) return true;
        }
    }
    return false;
}

bool associate_rows(const Setting& s, const Wanted& w, Cont k) {
    if (!arrows_may_agree(w, in_assoc_a)) return false;
    // Only chain components are tried, outermost first; the common component and those above it
    // are not candidates here, unlike in base_rows.
    for (std::size_t j = s.source_chain.size(); j-- > 0;) {
        const Term& a = s.source_levels[j];
        for (const Term& d : s.destination_path) {
            // The first section serves as both relation and numbered section here, so several
            // arrivals of one chain would give identical readings. Keeping each first section once
            // prevents that.
            std::vector<Atom> firsts;
            for (const Arrow& arrow : arrows(d, a))
                if (std::find(firsts.begin(), firsts.end(), arrow.first) == firsts.end()) firsts.push_back(arrow.first);
            for (Atom first : firsts) {
                const Dims lower = dims_of(below(s, j));
                // An exclusive role yields a present but empty list, which passes the test below,
                // where nullopt would drop the reading. With own dimensions [5] and lower ones
                // [2], an ordinary role gives [5, 2] and an exclusive one [2].
                const Dims own = is_exclusive_role(Term(first)) ? Dims(std::vector<Term>{}) : dims_of({a});
                if (!lower || !own) continue;
                if (arrow_answer(s, w, in_assoc_a, joined_dims(*own, *lower), first, first, k)) return true;
            }
        }
    }
    return false;
}

}  // namespace

bool get_unit_conversion(const Term& source, const Term& destination, const Term& dims, const Term& relation,
                         const Term& role_ref, const Term& location, Cont k) {
    const auto s = setting_of(source, destination);
    if (!s) return false;
    const Wanted w{dims, relation, role_ref, location};
    // The order of these calls is the order of the answers, and a later group is reached only
    // while the continuation keeps returning false.
    return hierarchy_rows(*s, w, k) || base_rows(*s, w, k) || associate_rows(*s, w, k);
}

bool relation_of_source(const Term& source_chain, const Term& destination_path, const Term& location) {
    std::vector<Term> chain, path;
    // Both arguments must convert to vectors; otherwise the call fails before the location is
    // looked at.
    if (!list_to_vector(source_chain, chain) || !list_to_vector(destination_path, path)) return false;
    return location_agrees(chain, path, location);
}

bool use_destination(const Term& influence, const Term& source_type, const Term& role_ref, const Term& location,
                     const Term& name, const Term& use_type) {
    if (!influence.deref().is_atom()) return false;
    const auto uses = lookups::first_value(
        [&](const Term& v) { return has_attribute(influence, Term::compound(of_a, {Term(role_a), v})); });
    if (!uses) return false;
    for (const Term& entry : lookups::list_items(*uses)) {
        const Term& e = entry.deref();
        // Entries are compared with identical rather than unified, so a role reference or location
        // left open by the caller is not filled in from a stored entry.
        if (!e.is_compound(use_a, 4) || !identical(e.arg(0), role_ref) || !identical(e.arg(1), location)) continue;
        const Term stored = e.arg(2).deref().is_compound(usr_a, 1) ? e.arg(2).deref().arg(0) : e.arg(2);
        const Term bare = remove_brackets(stored);
        const ArrayLayers wanted = analyze_array(e.arg(3));
        const ArrayLayers given = analyze_array(source_type);
        // Only the bases are compared, so differing sizes do not stop the stored units from being
        // used. Stored sizes [3] and source sizes [5] give the stored base with sizes [5].
        const bool suits = check_unit(given.base, wanted.base, 2).deref().is_nil();
        const Term type = suits ? build_array(wanted.base, given.sizes) : source_type;
        // The first matching entry settles the result: if its name or type does not unify, later
        // entries are not tried. The brackets follow the source type even when the stored units
        // are used.
        return unify(name, add_brackets(bare, source_type)) && unify(use_type, type);
    }
    return false;
}

}  // namespace eng
