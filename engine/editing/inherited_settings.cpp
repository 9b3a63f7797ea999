/*
 * Works out what a level of the model tree inherits from the levels around it. For enumerated
 * types it climbs from the level to root, reads each level's definitions and merges them from the
 * outermost inward, so that the nearest definition of a name wins. For the units setting it climbs
 * the same way but stops at the first level that stores a value. Malformed definitions or a climb
 * that never reaches root make the type listing fail instead of giving a partial answer.
 */
#include "editing/inherited_settings.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "editing/location_kinds.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom enum_types("enum_types"), eqn_units("eqn_units"), root("root"), yes("yes"), no_setting("No"),
    yes_setting("Yes"), rect_grid("rect_grid"), hex_grid("hex_grid");

Term definition(std::initializer_list<const char*> names) {
    std::vector<Term> items;
    for (const char* n : names) items.push_back(Term::atom(n));
    return Term::list(items);
}

// The neighbour type of a grid interpretation; empty for any other.
std::optional<Term> neighbour_type(const Term& interpretation) {
    if (interpretation.is_compound(rect_grid, 2))
        return definition({"rect_nbr", "sw", "s", "se", "w", "e", "nw", "n", "ne"});
    if (interpretation.is_compound(hex_grid, 2))
        return definition({"hex_nbr", "7h", "5h", "9h", "3h", "11h", "1h"});
    return std::nullopt;
}

// The submodel's own definitions; empty when enum_types is malformed.
std::optional<std::vector<Term>> own_definitions(Atom submodel) {
    std::vector<Term> out;
    // A submodel that stores no types succeeds with an empty list; only a stored value of the
    // wrong shape gives nullopt.
    const auto stored = graph::class_refinement(submodel, enum_types);
    if (!stored) return out;
    std::vector<Term> pairs;
    if (!list_to_vector(*stored, pairs)) return std::nullopt;
    for (const Term& p : pairs) {
        const Term& pair = p.deref();
        if (!pair.is_compound(atoms::minus, 2)) return std::nullopt;
        // The entry colour-[red, green] becomes [colour, red, green], so the name is the head that
        // same_name compares.
        out.push_back(Term::cons(pair.arg(0), pair.arg(1)));
    }
    return out;
}

std::optional<std::vector<Term>> definitions_for(Atom submodel, bool with_grid) {
    auto own = own_definitions(submodel);
    if (!own || !with_grid) return own;
    const Term interpretation = Term::var();
    // Takes back what ready_type binds on every way out. The result survives this because
    // neighbour_type builds its list from new atoms and keeps no part of the interpretation.
    TrailScope undo;
    // Having no interpretation is normal and leaves the own definitions as they are; having one
    // that is not a grid fails below.
    if (!ready_type(Term(submodel), interpretation)) return own;
    const auto neighbours = neighbour_type(interpretation.deref());
    if (!neighbours) return std::nullopt;
    own->insert(own->begin(), *neighbours);
    return own;
}

// Compares the heads without binding variables; an entry that is not a non-empty list matches
// nothing.
bool same_name(const Term& a, const Term& b) {
    const Term &x = a.deref(), &y = b.deref();
    return x.is_cons() && y.is_cons() && identical(x.arg(0), y.arg(0));
}

// Each inner definition removes at most one outer namesake. Inner [[a, x]] over outer [[a, y], [a,
// z], [b, w]] gives [[a, x], [a, z], [b, w]].
std::vector<Term> merged(std::vector<Term> inner, std::vector<Term> outer) {
    for (const Term& definition : inner) {
        for (auto it = outer.begin(); it != outer.end(); ++it) {
            if (same_name(definition, *it)) {
                outer.erase(it);
                break;
            }
        }
    }
    inner.insert(inner.end(), outer.begin(), outer.end());
    return inner;
}

}  // namespace

bool enum_types_for(const Term& submodel, const Term& types, const Term& with_grid) {
    const Term& s = submodel.deref();
    if (!s.is_atom()) return false;
    const auto found = definitions_for(s.as_atom(), with_grid.deref().is_atom(yes));
    return found && unify(types, Term::list(*found));
}

bool get_all_enum_types(const Term& level, const Term& types) {
    const Term& start = level.deref();
    if (!start.is_atom()) return false;
    // The levels from the given one outward; root, reached, ends the climb.
    std::vector<Atom> levels;
    std::unordered_set<Atom> seen;
    for (Atom at = start.as_atom(); at != root;) {
        // A level met twice means the containers form a loop that never reaches root, so the climb
        // must stop here.
        if (!seen.insert(at).second) return false;
        levels.push_back(at);
        const auto up = container_of(at);
        if (!up) return false;
        at = *up;
    }
    std::vector<Term> visible;
    // The climb stored the innermost level first, so the reverse order starts at the outermost.
    // Each level is then the inner side of its merge and overrides everything gathered so far.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        auto own = definitions_for(*it, true);
        if (!own) return false;
        visible = merged(std::move(*own), std::move(visible));
    }
    return unify(types, Term::list(visible));
}

bool merge_defns(const Term& inner, const Term& outer, const Term& merged_out) {
    std::vector<Term> in, out;
    if (!list_to_vector(inner, in) || !list_to_vector(outer, out)) return false;
    return unify(merged_out, Term::list(merged(std::move(in), std::move(out))));
}

bool use_units_in(const Term& level, const Term& setting) {
    const Term& n = level.deref();
    if (!n.is_atom()) return false;
    // The level itself, then each container outward, root last.
    for (Atom at : enclosing(n.as_atom())) {
        // Root is answered before any look at its own eqn_units, so a value stored there has no
        // effect.
        if (at == root) return unify(setting, Term(no_setting));
        // The nearest stored value decides alone: if it does not match a bound Setting the call
        // fails and looks no further out.
        if (const auto value = graph::class_refinement(at, eqn_units)) return unify(setting, *value);
    }
    // Reached when the containers run out before root.
    return false;
}

bool units_in_use(const Term& level) {
    // Undoes the bindings of the test, so callers can use it as a plain condition.
    TrailScope undo;
    return use_units_in(level, Term(yes_setting));
}

}  // namespace eng
