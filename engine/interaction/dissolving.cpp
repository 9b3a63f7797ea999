/*
 * Empties a submodel into the model that holds it. The contents are prepared while they are still
 * inside: positions go over to the parent's frame, clashing captions get new names, and the
 * drawing area is made equal to the box. Only then does decapsulate move the parts, and the
 * redraws follow. The caption functions share one open-ended list, so a name given to one element
 * counts as taken for the next.
 */
#include "interaction/dissolving.h"

#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/drawing_styles.h"
#include "diagram/drawn_moves.h"
#include "diagram/unfinished_links.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "editing/border_services.h"
#include "editing/decapsulation.h"
#include "editing/interface_services.h"
#include "editing/parameters.h"
#include "equations/submodel_dimensions.h"
#include "interaction/snapping.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "support/identifier_generation.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom of_a("of");

std::vector<Term> sorted_parts(Atom sub) {
    std::vector<Term> parts;
    for (Atom part : graph::parts(sub)) parts.push_back(Term(part));
    sort_terms(parts, true);
    return parts;
}

// The links drawn inside the submodel other than the inner sections of
// chains that cross its border.
std::vector<Term> inner_links(const Term& sub) {
    std::vector<Term> links;
    const Term link = Term::var();
    // Answering false sends draws_inside on to its next solution, so the callback sees each link
    // in turn. The trail scope undoes the bindings of one test before the next link is tried.
    draws_inside(link, sub, [&] {
        const Term l = link.deref();
        TrailScope undo;
        if (!has_outer_equiv(l, sub, Term::var(), [] { return true; })) links.push_back(l);
        return false;
    });
    sort_terms(links, true);
    return links;
}

bool array_dimensions(const Term& sub) {
    const Term dims = Term::var();
    TrailScope undo;
    return get_all_dims(sub, dims) && !dims.deref().is_atom(atoms::nil);
}

void extent_as_box(const Term& sub) {
    const Term box = Term::var();
    // The box is copied because its variable is unbound again when this scope ends.
    TrailScope undo;
    if (has_graphical_attribute(sub, Term::compound(of_a, {Term::atom("bounding_box"), box})))
        change_shape(sub, Term::atom("internal_extent"), copy_term(box.deref()));
}

// The sections on both sides of the border, each pair once.
std::vector<Term> border_sections(const Term& sub) {
    std::vector<Term> sections;
    const Term inner = Term::var(), outer = Term::var();
    has_outer_equiv(inner, sub, outer, [&] {
        sections.push_back(inner.deref());
        sections.push_back(outer.deref());
        return false;
    });
    sort_terms(sections, true);
    return sections;
}

// A redraw that fails or raises does not stop the others.
template <class Redraw>
void best_effort(Redraw&& redraw) {
    // The unbound first argument matches whatever is raised, so an exception turns into a plain
    // false, which is dropped here.
    on_exception(Term::var(), std::forward<Redraw>(redraw), [] { return false; });
}

void redraw_dissolved(const std::vector<Term>& parts, const Term& links, const std::vector<Term>& inner) {
    for (const Term& part : parts) best_effort([&] { return redisplay_border(part); });
    std::vector<Term> rerouted;
    list_to_vector(links, rerouted);
    for (const Term& link : rerouted) {
        // Rerouting and moving are guarded separately, so a link whose rerouting fails is still
        // moved.
        best_effort([&] { return hooks::reroute_sections(Term::list({link})); });
        best_effort([&] {
            hooks::move_link(link);
            return true;
        });
    }
    best_effort([] { return remove_old_incomplete(); });
    for (const Term& link : inner) best_effort([&] { return redisplay(link); });
}

}  // namespace

bool dissolve_component(const Term& submodel) {
    const std::optional<Atom> s = vocabulary::atom_of(submodel);
    if (!s) return false;
    // A submodel without a holder, or one held by the root, is refused here, before anything has
    // been changed. The first holder is taken as the parent.
    const std::vector<Atom> holders = containers_of(*s);
    if (holders.empty() || holders.front() == vocabulary::names::root) return false;
    const Term parent(holders.front());

    // Taking the submodel's step away from the identity translation leaves the mapping from inner
    // coordinates to the parent's. When there is none, the positions stay as they are and the
    // dissolving goes on.
    const Term outward = Term::var();
    if (subtract_from_translation(Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)}),
                                  submodel, outward))
        move_boxes(submodel, outward.deref());

    // Both lists must be made before decapsulate, since afterwards the parts no longer lie in the
    // submodel and could not be found through it.
    const std::vector<Term> parts = sorted_parts(*s);
    const std::vector<Term> inner = inner_links(submodel);
    if (const std::optional<Term> used = list_captions(parent)) {
        for (const Term& x : parts) retitle_duplicate(x, *used);
        for (const Term& x : inner) retitle_duplicate(x, *used);
    }
    if (array_dimensions(submodel)) {
        add_parameter(submodel, Term::integer(0), Term::atom("assume_simple"), Term::integer(1));
        hooks::spread_colour(submodel, Term::atom("dims"));
    }
    // The contents now carry the parent's coordinates, so the drawing area has to equal the box
    // for the inner frame and the parent's frame to coincide.
    extent_as_box(submodel);
    resnap(submodel, Term::integer(0));
    // This has to come before decapsulate, which joins the chains and so ends the pairing of inner
    // and outer sections that border_sections looks for.
    for (const Term& section : border_sections(submodel)) off(section);

    const Term links = Term::var();
    if (!decapsulate(submodel, Term::list(parts), links)) return false;
    redraw_dissolved(parts, links, inner);
    return true;
}

std::optional<Term> list_captions(const Term& model) {
    std::vector<Term> captions;
    const Term component = Term::var();
    find_all_comps(model, component, [&] {
        const Term c = component.deref();
        // The bindings of one component are undone before the next is tried, so the list keeps the
        // caption's value and not the variable.
        TrailScope undo;
        const Term caption = Term::var();
        if (appears(c) && !is_ghost(c) && caption_for(c, caption)) captions.push_back(caption.deref());
        return false;
    });
    if (captions.empty()) return std::nullopt;
    sort_terms(captions, true);
    // With captions a and b the result is [a, b | Tail]; a name taken later can be bound into Tail
    // without building a new list.
    return Term::list(captions, Term::var());
}

void retitle_duplicate(const Term& element, const Term& used) {
    if (!appears(element) || is_of_sort(element, Term::atom("captionless"))) return;
    Term caption = Term::var();
    // An element with no caption is handled as if its caption were a single space, so
    // ensure_unused has a value to start from.
    if (!caption_for(element, caption)) caption = Term::atom(" ");
    const Term name = Term::var();
    // Every variant taken: the element keeps its caption.
    if (!ensure_unused(caption.deref(), name, used, Term(atoms::nil))) return;
    // A free caption comes back unchanged, and then neither a parameter nor the drawing is
    // touched.
    if (identical(name.deref(), caption.deref())) return;
    // The second form is tried only when the first is refused; if both are, the shown caption is
    // left alone.
    if (!add_parameter(element, Term::integer(0), Term::atom("name"), name) &&
        !add_parameter(element, Term::integer(2), Term::atom("name"), name))
        return;
    update_captions(element);
}

}  // namespace eng
