#include "interaction/press_services_stand_in.h"

#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "diagram/drawing_styles.h"
#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "frontend/messages.h"
#include "interaction/deletion_marking.h"
#include "interaction/placement.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "session/box_sizes.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom submodel_a("submodel"), centre_a("centre"), bounding_box_a("bounding_box"),
    internal_extent_a("internal_extent"), yes_a("yes");

std::optional<Term> box_for(const Term& cls, const Term& model, const Term& point) {
    if (cls.deref().is_atom(submodel_a)) return point;
    const std::vector<Term> xy = lookups::list_items(point);
    if (xy.size() != 2) return std::nullopt;
    const std::optional<Term> style = lookups::first_value([&](const Term& s) { return use_style_for(cls, s); });
    if (!style) return std::nullopt;
    const std::optional<Term> size = lookups::first_value([&](const Term& s) { return get_box_size(model, *style, s); });
    if (!size) return std::nullopt;
    return lookups::first_value([&](const Term& b) { return make_bounding_box(*style, xy[0], xy[1], *size, b); });
}

// Whether a visible part of Model other than Node is in the way of Box.
bool blocked(const Term& model, const Term& node, const Term& box, bool allow_enclosed) {
    const std::optional<Atom> m = vocabulary::atom_of(model);
    if (!m) return true;
    const Term& own = node.deref();
    for (Atom part : graph::parts(*m)) {
        if (own.is_atom(part) || !appears(Term(part))) continue;
        const std::optional<Term> form =
            lookups::first_value([&](const Term& f) { return get_drawing_form(Term(part), Term::var(), f); });
        if (!form || !interferes(box, *form)) continue;
        if (allow_enclosed && fits_inside(*form, box)) continue;
        return true;
    }
    return false;
}

bool place(const Term& node, Atom key, const Term& value) {
    if (get_shape(node, Term(key), Term::var())) return change_shape(node, Term(key), value);
    return set_shape(node, Term(key), value);
}

}  // namespace

bool attempt_addition(const Term& cls, const Term& model, const Term& point, const Term& node,
                      const Term& allow_enclosed, const Term& warn) {
    const std::optional<Term> box = box_for(cls, model, point);
    const std::optional<Term> extent =
        lookups::first_value([&](const Term& e) { return get_shape(model, Term(internal_extent_a), e); });
    if (!box || !extent || !fits_inside(*box, *extent) ||
        blocked(model, node, *box, allow_enclosed.deref().is_atom(yes_a))) {
        if (warn.deref().is_atom(yes_a))
            query(Term::compound("overlap", {Term::atom("add"), cls}), "warning", "top", Term::list({Term::atom("ok")}));
        return false;
    }
    if (node.deref().is_var()) {
        if (!make_node(model, cls, node)) return false;
        add_implicit_function(node, Term::var());
    }
    if (cls.deref().is_atom(submodel_a)) return place(node, bounding_box_a, *box);
    return place(node, centre_a, point);
}

bool doing_add(const Term& cls) {
    const Term pending = Term::var();
    if (facts().first(Term::compound("instant_link", {pending}))) return unify(cls, pending);
    return get_mode(Term::atom("add")) && get_adding_object(cls);
}

bool multi_level_mode() {
    const Term cls = Term::var();
    TrailScope undo;
    if (doing_add(cls) && is_class_of_sort(cls, Term::atom("line"))) return true;
    return get_mode(Term::atom("ghost"));
}

void make_terminator(const Term& cls, const Term& model, const Term& start) {
    const Term& c = cls.deref();
    if (find_type(model, Term(submodel_a)) && (c.is_atom(Atom("flow")) || c.is_atom(Atom("squirt")))) {
        const Term x = Term::var(), y = Term::var();
        if (get_current_coords(x, y)) add_at_point(x, y, Term::atom("cloud"), model, start);
        return;
    }
    if (c.is_atom(Atom("influence")) && is_of_sort(model, Term::atom("has_function"))) {
        const Term fn = Term::var();
        if (implicit_function(model, fn) || add_implicit_function(model, fn)) {
            unify(start, fn);
            return;
        }
    }
    unify(start, model);
}

bool drag(const Term&, const Term&) { return false; }

bool drag_to(const Term&, const Term&, const Term&) { return false; }

bool moves_with_seln(const Term& model, const Term& component) {
    TrailScope undo;
    if (!get_highlit_obj(Term::integer(0), component) || !find_all_comps(model, component)) return false;
    if (is_of_sort(component, Term::atom("box"))) return true;
    const Term source = Term::var(), host = Term::var();
    return local_ends(component, source, host) && moves_with_seln(model, source) && moves_with_seln(model, host);
}

void resnap(const Term&, const Term&) {}

namespace hooks {
Hook<void(const Term& mode)> set_cursor_for("set_cursor_for", [](const Term&) {});
}  // namespace hooks

}  // namespace eng
