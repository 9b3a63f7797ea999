// Handlers of the records roots/1, properties/1, node/5 and node/6, and the
// id mapping helpers that every handler shares.
#include <algorithm>
#include <cmath>

#include "frontend/messages.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/fresh_identifiers.h"
#include "model/graphics_vocabulary.h"
#include "model/node_vocabulary.h"
#include "modelfiles/enum_type_scope.h"
#include "modelfiles/record_fields.h"
#include "modelfiles/record_handlers.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom cloud_atom("cloud"), source_atom("source"), sink_atom("sink"),
    name_atom("name"), enum_types_atom("enum_types"), bounding_box_atom("bounding_box"),
    internal_extent_atom("internal_extent");

std::optional<double> number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float() && std::isfinite(v.as_float())) return v.as_float();
    return std::nullopt;
}

// A submodel's box or drawing area with no width or height, as an earlier
// version could write one, has no mapping to or from the submodel's inner
// frame: along such an axis it is given the least size, one unit from its
// first side as the store rounds it.  Any other field is kept as it is.
Term opened_box(const Term& field) {
    Term key, value;
    if (!key_value(field, key, value)) return field;
    if (!key.deref().is_atom(bounding_box_atom) && !key.deref().is_atom(internal_extent_atom)) return field;
    std::vector<Term> sides;
    if (!list_to_vector(value, sides) || sides.size() != 4) return field;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> n = number(sides[i]);
        // A value too large for the store is left for the store to refuse.
        if (!n || std::fabs(*n) > 4503599627370496.0) return field;
        v[i] = std::nearbyint(*n);
    }
    bool opened = false;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        if (v[axis] != v[axis + 2]) continue;
        sides[axis] = Term::integer(static_cast<int64_t>(v[axis]));
        sides[axis + 2] = Term::integer(static_cast<int64_t>(v[axis]) + 1);
        opened = true;
    }
    return opened ? Term::compound("=", {key, Term::list(sides)}) : field;
}

// A node of the file is placed only where it is not yet: a node has one
// container, so a node that a file names twice (in two parts lists, or as a
// root and a part), or the target itself, is refused rather than given a
// second container, and so is the root of the tree.
bool place_new_node(const Term& child, const Term& container) {
    if (!child.is_atom() || is_root(child) || container_of(child.as_atom())) return false;
    return is_new_part_of(child, container);
}

}  // namespace

std::optional<Atom> gen_equiv_nodes(const Term& old, const Term& parent) {
    if (!old.is_atom()) return std::nullopt;
    // An identifier held in the engine (an undo ring, a pending change or a
    // restore may still bring its element back): the file's node takes a
    // fresh one.
    const bool taken = container_of(old.as_atom()) || identifier_withheld(old.as_atom()) || is_root(old);
    const Term fresh = taken ? Term::var() : old.deref();
    if (!is_new_part_of(fresh, parent)) return std::nullopt;
    return fresh.as_atom();
}

bool add_children(IdMapping& mode, const Term& parent, const Term& children) {
    std::vector<Term> items;
    if (!list_to_vector(children, items)) return false;
    if (mode.is_copy()) {
        for (const Term& child : items)
            if (!place_new_node(child, parent)) return false;
        return true;
    }
    std::vector<std::pair<Atom, Atom>> block;
    for (const Term& child : items) {
        const std::optional<Atom> fresh = gen_equiv_nodes(child, parent);
        if (!fresh) return false;
        block.emplace_back(child.as_atom(), *fresh);
    }
    for (auto it = block.rbegin(); it != block.rend(); ++it) mode.add(it->first, it->second);
    return true;
}

bool roots(const Term& ids, const Term& target, IdMapping& mode) {
    std::vector<Term> items;
    if (!list_to_vector(ids, items) || !target.is_atom()) return false;
    for (const Term& id : items) {
        if (!id.is_atom()) return false;
        if (const std::optional<Atom> mapped = mode.match(id.as_atom())) {
            if (container_of(*mapped) == target.as_atom()) continue;
            if (!place_new_node(Term(*mapped), target)) return false;
            continue;
        }
        const std::optional<Atom> fresh = gen_equiv_nodes(id, target);
        if (!fresh) return false;
        mode.add(id.as_atom(), *fresh);
    }
    return true;
}

void merge_enum_types(const Term& types, const Term& target) {
    std::vector<Term> items;
    if (!list_to_vector(types, items) || !target.is_atom()) return;
    std::size_t added = 0;
    for (const Term& item : items) {
        const Term& type = item.deref();
        if (!type.is_compound(atoms::minus, 2) || !type.arg(0).is_atom()) continue;
        const Term& name = type.arg(0);
        const Term& members = type.arg(1);
        const Term held = Term::var();
        if (ancestor_has_enum_type(target, Term::compound(atoms::minus, {name, held}))) {
            TrailScope scope;
            if (!unify(members, held))
                query(Term::compound("lose_enum_type", {name, members, held}), "warning", "enumtype",
                      Term::list({Term::atom("ok")}));
            continue;
        }
        // The types new to target go in front of those it held, in the
        // order of the record, so that a model loaded and saved keeps its
        // order.
        const Term old_types = Term::var();
        if (has_class_refinement(target, of(Term(enum_types_atom), old_types))) {
            std::vector<Term> held_types;
            Term new_types = Term::cons(type, old_types);
            if (list_to_vector(old_types, held_types)) {
                held_types.insert(held_types.begin() + std::min(added, held_types.size()), type);
                new_types = Term::list(held_types);
            }
            has_changed_class_refinement(target, of(Term(enum_types_atom), new_types));
        } else {
            has_new_class_refinement(target, of(Term(enum_types_atom), Term::list({type})));
        }
        ++added;
    }
}

bool properties(const Term& pairs, const Term& target, IdMapping&) {
    std::vector<Term> items;
    if (!list_to_vector(pairs, items)) return false;
    for (const Term& item : items) {
        const Term& pair = item.deref();
        if (!pair.is_compound(atoms::minus, 2)) return false;
        const Term& key = pair.arg(0);
        const Term& value = pair.arg(1);
        if (key.is_atom(name_atom)) continue;
        if (key.is_atom(enum_types_atom)) {
            merge_enum_types(value, target);
            continue;
        }
        bool held;
        {
            TrailScope scope;
            held = has_class_refinement(target, of(key, Term::var()));
        }
        if (!(held ? has_changed_class_refinement(target, of(key, value))
                   : has_new_class_refinement(target, of(key, value))))
            return false;
    }
    return true;
}

bool node(const Term& id, const Term& cls, const Term& children, const Term& refinements, const Term& graphics,
          const Term& target, IdMapping& mode) {
    if (!id.is_atom() || !cls.is_atom() || !target.is_atom()) return false;
    const std::optional<Atom> mapped = mode.match(id.as_atom());
    // The target is no node of the file: what the file says of the target
    // itself is its properties record.
    if (!mapped || *mapped == target.as_atom() || !container_of(*mapped)) return false;
    const Term node_term(*mapped);
    const Atom given = cls.as_atom();
    const Atom store_class = given == source_atom || given == sink_atom ? cloud_atom : given;
    std::vector<Term> refinement_fields, graphic_fields;
    if (!list_to_vector(refinements, refinement_fields) || !list_to_vector(graphics, graphic_fields)) return false;
    for (Term& field : graphic_fields) field = opened_box(field);
    return has_new_class(node_term, Term(store_class)) && add_children(mode, node_term, children) &&
           add_each(node_term, refinement_fields, has_new_class_refinement) &&
           add_each(node_term, graphic_fields, has_new_graphical_attribute);
}

}  // namespace eng
