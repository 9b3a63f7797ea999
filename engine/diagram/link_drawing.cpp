/*
 * Draws one link in one window by sending its arrow, then its bow tie, then its caption.
 * Visibility, style and depth are settled first, then the route is found in the model's frame and
 * carried into the window's frame by the translation. The drawing style picks the arrow command,
 * while the link's type decides between the two bow tie commands. All commands for a link share
 * one colour key and one fatness, so these are fetched once before anything is sent.
 */
#include "diagram/link_drawing.h"

#include <optional>

#include "diagram/caption_drawing.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawn_colours.h"
#include "diagram/drawing_forms.h"
#include "diagram/drawing_styles.h"
#include "diagram/highlights.h"
#include "diagram/link_routes.h"
#include "diagram/multiplicity_marks.h"
#include "diagram/node_drawing.h"
#include "diagram/route_approaches.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "frontend/canvas_drawing.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom influence_a("influence"), ghost_link_a("ghost_link"), sections_a("sections"), flow_a("flow");
const Atom relation_a("relation"), broken_influence_a("broken_influence"), caption_a("caption");
const Atom no_stipple_a("{}"), bowtie_a("bowtie"), true_a("true");

std::optional<Term> attribute(const Term& link, const char* key) {
    const Term value = Term::var();
    TrailScope undo;
    // The first answer is taken, and it is copied before the scope frees the variable again; no
    // attribute gives an empty result.
    if (!has_attribute(link, Term::compound("of", {Term::atom(key), value}), [] { return true; })) return std::nullopt;
    return copy_term(value);
}

// An influence is shown where influences are drawn at this depth and the
// window's sections setting shows it, or where ghost links are drawn.
bool passes_influence_gate(const Term& window, const Term& link, const Term& depth) {
    if (draws_at(window, Term(influence_a), depth)) {
        const Term setting = Term::var();
        // The setting is needed for this one test, so its binding is dropped on the way out, also
        // when the section test fails and the ghost link rule decides.
        TrailScope undo;
        if (hooks::get_display_depth(window, Term(sections_a), setting) && right_section(link, setting)) return true;
    }
    return draws_at(window, Term(ghost_link_a), depth);
}

// An influence counts as optional where one of its enabled roles is a
// population, records or derived count.
bool enables_collective_role(const Term& link) {
    const auto roles = attribute(link, "enabled_roles");
    if (!roles) return false;
    // The walk ends at the first tail that is not a list cell, so an empty or open-ended list is
    // handled without a special case. Roles that are not integers are skipped.
    for (Term rest = roles->deref(); rest.is_cons(); rest = rest.arg(1).deref()) {
        const Term& role = rest.arg(0).deref();
        if (role.is_int() && role.as_int() >= -3 && role.as_int() <= -1) return true;
    }
    return false;
}

// A flow's code comes from multiple_draw, and its failure makes the whole link fail. Other styles
// get 1, except an influence with a collective role, which gets 4.
std::optional<Term> link_code(const Term& link, const Term& style) {
    if (style.is_atom(flow_a)) {
        const Term code = Term::var();
        if (!multiple_draw(link, code)) return std::nullopt;
        return code;
    }
    return Term::integer(style.is_atom(influence_a) && enables_collective_role(link) ? 4 : 1);
}

// The flag is read from the host that names the link, not from the link itself. A missing host, a
// missing attribute or any value but the integer 1 means an ordinary influence.
bool drawn_so_far(const Term& link) {
    const Term host = Term::var();
    TrailScope undo;
    if (!find_name_host(link, host)) return false;
    const auto flag = attribute(host, "use_sofar");
    return flag && flag->deref().is_int() && flag->deref().as_int() == 1;
}

// The link itself is the single tag on its arrow. A style without an arrow command returns false,
// which makes the caller fail before it sends a bow tie or a caption.
bool send_arrow(const Term& window, const Term& link, const Term& style, const Term& route, const Term& code,
                const Term& fatness, const Term& key) {
    const Term tags = Term::list({link});
    if (style.is_atom(flow_a)) return flow(window, route, code, fatness, key, tags);
    if (style.is_atom(relation_a)) return relation(window, route, code, fatness, key, tags);
    if (style.is_atom(ghost_link_a)) return ghost_link(window, route, code, fatness, key, tags);
    if (style.is_atom(influence_a))
        return drawn_so_far(link) ? broken_influence(window, route, code, fatness, key, tags)
                                  : influence(window, route, code, fatness, key, tags);
    return false;
}

}  // namespace

bool display_link_in(const Term& window, const Term& link, const Term& depth, const Term& translation) {
    const Term type = Term::var(), style = Term::var();
    // These checks come before any command, so a link that is not shown leaves the window
    // untouched.
    if (!appears(link) || !find_type(link, type)) return false;
    if (type.is_atom(influence_a) && !passes_influence_gate(window, link, depth)) return false;
    if (!draw_style_for(link, style) || !draws_at(window, style, depth)) return false;
    const Term route = Term::var(), window_route = Term::var(), fatness = Term::var(), key = Term::var();
    // The route stays in the model's frame for the caption anchor below; the translated copy is
    // for the arrow.
    if (!get_link_route(link, route) || !untranslate(route, translation, window_route) ||
        !find_fatness(translation, fatness) || !get_flash(link, key))
        return false;
    // Called ahead of the arrow, so it takes effect even when the arrow then fails.
    drawn_with_key(link, key);
    const auto code = link_code(link, style);
    if (!code || !send_arrow(window, link, style, window_route, *code, fatness, key)) return false;

    const Term box = Term::var(), stipple = Term::var();
    // The box is the link's own drawing form, and a bow tie is sent when its stipple is the atom
    // {}. Otherwise a relation section with a boundary end can still have a caption, placed at an
    // anchor taken from the route.
    if (get_drawing_form(link, Term::var(), box) && density_for(link, stipple) && stipple.is_atom(no_stipple_a)) {
        const Term window_box = Term::var();
        if (!untranslate(box, translation, window_box)) return false;
        // Links not of type flow get a variable symbol, with the extra tag bowtie to tell this
        // item from the arrow, which carries the link's tag alone.
        const bool drawn = type.is_atom(flow_a)
                               ? bowtie(window, window_box, fatness, stipple, key, Term::list({link}))
                               : variable(window, window_box, Term::integer(100), fatness, stipple, key,
                                          Term::list({link, Term(bowtie_a)}));
        if (!drawn) return false;
    } else if (!style.is_atom(relation_a) || !get_boundary_end(link, Term(true_a)) ||
               !get_caption_anchor(route, box)) {
        // With neither a bow tie nor an anchor there is nowhere to put a caption: the arrow alone
        // is a complete drawing.
        return true;
    }
    const Term caption_depth = Term::var();
    // A window without a caption depth shows captions at every depth. With a depth of 2, a link at
    // depth 1 gets its caption and one at depth 2 does not, which still counts as success.
    if (hooks::get_display_depth(window, Term(caption_a), caption_depth) && !geometry::above(caption_depth, depth))
        return true;
    // The box is passed in the model's frame together with the translation, unlike the arrow and
    // bow tie, which were given translated coordinates.
    return add_caption(window, link, style, box, translation, fatness, Term::list({Term::integer(0)}), key);
}

}  // namespace eng
