/*
 * Decides whether a component may stand at a given place and, if so, puts it there. The place is
 * first turned into the box the component would cover, which is tested against the model's drawing
 * area and then against the parts drawn in it. Only after both tests is a node made for an unbound
 * Node, which is how the caller gets the new node. The position is stored next, and the links are
 * moved last.
 */
#include "interaction/addition_checks.h"

#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_styles.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "frontend/messages.h"
#include "interaction/drawn_parts.h"
#include "model/vocabulary_terms.h"
#include "session/box_sizes.h"
#include "session/step_drawing_hooks.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom submodel_a("submodel"), centre_a("centre"), bounding_box_a("bounding_box"),
    internal_extent_a("internal_extent"), yes_a("yes");

// True only for exactly n items, all of them numbers; an unbound item fails too.
bool numbers(const std::vector<Term>& items, std::size_t n) {
    if (items.size() != n) return false;
    for (const Term& t : items)
        if (!t.deref().is_number()) return false;
    return true;
}

// The box the component would occupy, unrounded.
std::optional<Term> new_box(const Term& cls, const Term& model, const Term& where) {
    const std::vector<Term> items = lookups::list_items(where);
    if (cls.deref().is_atom(submodel_a)) return numbers(items, 4) ? std::optional<Term>(where) : std::nullopt;
    if (!numbers(items, 2)) return std::nullopt;
    // Each lookup feeds the next: the class gives a style, the style and model give a size, and
    // the size round the point gives the box. If one of them has no answer there is no box, and
    // the addition is refused.
    const std::optional<Term> style = lookups::first_value([&](const Term& s) { return use_style_for(cls, s); });
    if (!style) return std::nullopt;
    const std::optional<Term> size = lookups::first_value([&](const Term& s) { return get_box_size(model, *style, s); });
    if (!size || !size->deref().is_number()) return std::nullopt;
    return lookups::first_value([&](const Term& b) { return make_bounding_box(*style, items[0], items[1], *size, b); });
}

// A component drawn directly in Model is in the way of Box.
bool blocked(Atom model, const Term& node, const Term& box, bool enclose) {
    // A bound node does not block itself, so one already drawn in the model can be placed where
    // its new box overlaps its old place. An unbound node matches no part, so then every part
    // counts.
    const Term& own = node.deref();
    return overlapping_parts(model, box, [&](Atom part, const Term& form) {
        return !own.is_atom(part) && !(enclose && fits_inside(form, box));
    });
}

bool accepted(const Term& cls, const Term& model, const Term& where, const Term& node, bool enclose) {
    const std::optional<Atom> m = vocabulary::atom_of(model);
    if (!m) return false;
    const std::optional<Term> box = new_box(cls, model, where);
    if (!box) return false;
    const std::optional<Term> extent =
        lookups::first_value([&](const Term& e) { return get_shape(model, Term(internal_extent_a), e); });
    // The order matters for cost as well as result: the parts are searched for overlaps only once
    // the box is known to lie inside the drawing area.
    if (!extent || !fits_inside(*box, *extent) || blocked(*m, node, *box, enclose)) return false;
    // A node that already exists needs only the tests; what follows creates one.
    if (!node.deref().is_var()) return true;
    // The component and its function node come as one: a function node
    // refused for want of an identifier takes the component with it.
    return as_one_edit([&] {
        if (!make_node(model, cls, node)) return false;
        add_implicit_function(node, Term::var());
        return true;
    });
}

}  // namespace

bool attempt_addition(const Term& cls, const Term& model, const Term& where, const Term& node, const Term& enclose,
                      const Term& warn) {
    // Only the atom yes switches Enclose or Warn on; any other value, an unbound variable
    // included, counts as no.
    if (!accepted(cls, model, where, node, enclose.deref().is_atom(yes_a))) {
        if (warn.deref().is_atom(yes_a))
            query(Term::compound("overlap", {Term::atom("add"), cls}), "warning", "top", Term::list({Term::atom("ok")}));
        return false;
    }
    // Where has a different shape for each case: four numbers such as [10, 10, 60, 40] are a
    // submodel's box, two such as [35, 25] another component's centre. new_box has already checked
    // the count, so the right kind of value reaches each key.
    const bool stored = cls.deref().is_atom(submodel_a) ? set_shape(node, Term(bounding_box_a), where)
                                                         : set_shape(node, Term(centre_a), where);
    if (!stored) return false;
    // The links follow only after the new position has been stored.
    hooks::make_any_links_follow(node);
    return true;
}

}  // namespace eng
