/*
 * Draws one node in one window and works out the colours and line weight that the drawing needs.
 * display_in first decides whether the node is drawn at this depth, then fills a NodeLook step by
 * step: window box, line weight, stipple or type, highlight key and draw code. The NodeLook goes
 * to send_submodel or send_boxed according to the drawing style, and the caption follows the
 * shape. Results come back through unification, so a value must be bound by its find or get call
 * before it is sent. Submodels also take their inner background from get_window_colour, which
 * climbs the enclosing models until one has a fill colour.
 */
#include "diagram/node_drawing.h"

#include <optional>
#include <vector>

#include "diagram/caption_drawing.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawn_colours.h"
#include "diagram/drawing_forms.h"
#include "diagram/drawing_styles.h"
#include "diagram/highlights.h"
#include "diagram/multiplicity_marks.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "editing/implicit_functions.h"
#include "frontend/canvas_drawing.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom channel_a("channel"), state_a("state"), compartment_a("compartment"), submodel_a("submodel");
const Atom cloud_a("cloud"), variable_a("variable"), function_a("function"), box_a("box"), discrete_a("discrete");
const Atom caption_a("caption"), hide_contents_a("hide_contents"), clear_a("clear"), none_a("none");
const Atom centred_a("Centred"), white_a("white");

// The first stored value of a class refinement, if any.
std::optional<Term> refinement(const Term& node, const char* key) {
    // The continuation accepts the first solution, which leaves value bound only until undo goes
    // out of scope.
    const Term value = Term::var();
    TrailScope undo;
    if (!has_class_refinement(node, Term::compound("of", {Term::atom(key), value}), [] { return true; }))
        return std::nullopt;
    // Copied here because the binding is undone on return; handing back value itself would give
    // the caller an unbound variable.
    return copy_term(value);
}

// Only a stored setting of 1 hides the contents; a submodel without the setting shows them.
bool hides_contents(const Term& submodel) {
    return get_shape(submodel, Term(hide_contents_a), Term::integer(1));
}

// The draw code: the multiplicity code, ten per parameter kind above 0, and
// the mark of an event.
std::optional<Term> draw_code(const Term& node) {
    // Multiplicity is asked of the node, which finds its own base, while the parameter kind is
    // read from the base here. An array of 3 whose kind is 1 gives 3 + 10 * 1 = 13, and 13 + 120 =
    // 133 if the node is also discrete.
    const Term multiplicity = Term::var(), base = Term::var(), kind = Term::var();
    if (!multiple_draw(node, multiplicity) || !find_base(node, base) || !is_parameter(base, kind)) return std::nullopt;
    // A negative kind counts as 0, so it cannot pull the code below the multiplicity.
    const Term parameter = geometry::larger(Term::integer(0), kind);
    Term code = geometry::plus(multiplicity, geometry::times(Term::integer(10), parameter));
    if (is_of_sort(node, Term(discrete_a)))
        code = geometry::plus(code, Term::integer(geometry::same_value(kind, Term::integer(1)) ? 120 : 100));
    return code;
}

// The caption is left out for clouds, for a node removed while drawing and
// where the window's caption depth does not reach Depth.
bool shows_caption(const Term& window, const Term& node, const Term& style, const Term& depth) {
    // Depth must be strictly below the window's caption depth: a caption depth of 2 shows captions
    // at depths 0 and 1. A window that gives no caption depth shows them at every depth.
    if (style.is_atom(cloud_a) || !appears(node)) return false;
    const Term caption_depth = Term::var();
    TrailScope undo;
    return !hooks::get_display_depth(window, Term(caption_a), caption_depth) ||
           geometry::above(caption_depth, depth);
}

// What the shape commands have in common, gathered by display_in before anything is sent. A
// channel leaves stipple unbound, since its command takes the node's class in that place.
struct NodeLook {
    Term window_box, code, fatness, stipple, key, tags;
};

// Sends the submodel's own box and fill together with what its inside needs: background colour,
// origin and line weight. The three inner numbers stay 0 when the contents are hidden or lie too
// deep to be drawn.
bool send_submodel(const Term& window, const Term& node, const Term& depth, const Term& translation,
                   const NodeLook& look) {
    const Term fill = Term::var(), image = Term::var(), posn = Term::var(), inner_colour = Term::var();
    if (!get_colour(node, fill, image, posn) || !get_window_colour(node, inner_colour, Term::var())) return false;
    Term inner_x = Term::integer(0), inner_y = Term::integer(0), inner_fatness = Term::integer(0);
    // The contents sit one level further down, so the test is made for depth + 1 rather than for
    // the submodel's own depth.
    if (!hides_contents(node) &&
        draws_at(window, Term(submodel_a), geometry::plus(depth, Term::integer(1)))) {
        const Term inner = Term::var(), origin = Term::var();
        // The integer 0 is replaced by a fresh variable so that find_fatness can bind it; a weight
        // would not unify with the 0.
        inner_fatness = Term::var();
        if (!add_to_translation(translation, node, inner) || !find_fatness(inner, inner_fatness) ||
            !untranslate(geometry::point(Term::integer(0), Term::integer(0)), inner, origin))
            return false;
        // The inner origin is the window position of the point (0, 0) of the submodel's own
        // coordinates, found by way of the inner translation.
        const auto xy = geometry::coordinates(origin, 2);
        if (!xy) return false;
        inner_x = (*xy)[0];
        inner_y = (*xy)[1];
    }
    return submodel(window, look.window_box, look.code, look.fatness, fill, image, posn, inner_x, inner_y,
                    inner_colour, inner_fatness, look.key, look.tags);
}

// Shape must already be an atom, with state replaced by compartment. A box style that matches none
// of these commands gives false, which makes display_in fail instead of removing the node.
bool send_boxed(const Term& shape, const Term& node_class, const NodeLook& look, const Term& window) {
    const Atom s = shape.as_atom();
    if (s == compartment_a) return compartment(window, look.window_box, look.code, look.fatness, look.stipple, look.key, look.tags);
    if (s == variable_a) return variable(window, look.window_box, look.code, look.fatness, look.stipple, look.key, look.tags);
    if (s == function_a) return function(window, look.window_box, look.code, look.fatness, look.stipple, look.key, look.tags);
    if (s == cloud_a) return cloud(window, look.window_box, look.code, look.fatness, look.stipple, look.key, look.tags);
    if (s == channel_a) return channel(window, look.window_box, look.code, look.fatness, node_class, look.key, look.tags);
    return false;
}

}  // namespace

// The checks run from cheap refusals to real work. Until the shape is sent, a false return leaves
// nothing on the canvas from this call.
bool display_in(const Term& window, const Term& node, const Term& depth, const Term& translation) {
    const Term style = Term::var(), form = Term::var();
    // A node that is not drawn here counts as success, so a caller going through many nodes can
    // tell it from a drawing that failed.
    if (!appears(node) || !depth.deref().is_int() || depth.deref().as_int() < 0 ||
        !get_drawing_form(node, style, form) || !draws_at(window, style, depth))
        return true;
    const bool is_channel = style.is_atom(channel_a);
    const Term node_class = Term::var();
    NodeLook look{Term::var(), Term::integer(0), Term::var(), Term::var(), Term::var(), Term::list({node})};
    if (is_channel ? !find_type(node, node_class) : !density_for(node, look.stipple)) return false;
    // The form is in model coordinates and the translation turns it into the window box. The
    // caption later needs the untranslated form, so both are kept.
    if (!untranslate(form, translation, look.window_box) || !find_fatness(translation, look.fatness) ||
        !get_flash(node, look.key))
        return false;
    drawn_with_key(node, look.key);
    // This can change the model: when a count refers to a missing or repeated submodel,
    // multiple_draw ends in mention, which removes the reference and warns the user.
    const auto code = draw_code(node);
    if (!code) return false;
    look.code = *code;
    // A state borrows the compartment's shape, but style keeps the original atom for the tests
    // below.
    const Term shape = style.is_atom(state_a) ? Term(compartment_a) : style.deref();
    if (style.is_atom(submodel_a)) {
        if (!send_submodel(window, node, depth, translation, look)) return false;
    } else if (is_channel || is_class_of_sort(style, Term(box_a))) {
        if (!send_boxed(shape, node_class, look, window)) return false;
    } else {
        // Reached by a style that is neither submodel, channel nor of the box sort. Once the node
        // is removed, the appears test in shows_caption keeps its caption from being sent.
        report_undrawable(node, style);
        if (!oblitterfry(node)) return false;
    }
    if (!shows_caption(window, node, style, depth)) return true;
    return add_caption(window, node, shape, form, translation, look.fatness, Term::list({Term::integer(0)}), look.key);
}

// The three defaults are independent: a node with only an image gives clear, that image and none.
bool get_colour(const Term& node, const Term& fill_colour, const Term& fill_image, const Term& image_posn) {
    return unify(fill_colour, refinement(node, "fill_colour").value_or(Term(clear_a))) &&
           unify(fill_image, refinement(node, "fill_image").value_or(Term(none_a))) &&
           unify(image_posn, refinement(node, "image_posn").value_or(Term(none_a)));
}

// A fill colour ends the climb, and images of models further out are then left out too. A clear
// submodel with image B inside a yellow model with image A, neither centred, gives yellow and the
// images [A, B].
bool get_window_colour(const Term& model, const Term& colour, const Term& images) {
    const Term fill = Term::var(), image = Term::var(), posn = Term::var();
    // The result needs no check, because three fresh variables unify with whatever is found.
    get_colour(model, fill, image, posn);
    std::vector<Term> own;
    if (!image.is_atom(none_a) && !posn.is_atom(centred_a)) own.push_back(Term::list({image, posn}));
    if (!fill.is_atom(clear_a)) return unify(colour, fill) && unify(images, Term::list(own));
    const Term enclosing = Term::var();
    if (has_part(enclosing, model)) {
        const Term outer_colour = Term::var(), outer_images = Term::var();
        if (!get_window_colour(enclosing, outer_colour, outer_images)) return false;
        std::vector<Term> all;
        // Outer images go first and the model's own after them, which keeps the list outermost
        // first at every level of the recursion.
        for (Term rest = outer_images.deref(); rest.is_cons(); rest = rest.arg(1).deref()) all.push_back(rest.arg(0));
        all.insert(all.end(), own.begin(), own.end());
        return unify(colour, outer_colour) && unify(images, Term::list(all));
    }
    return unify(colour, Term(white_a)) && unify(images, Term::list(own));
}

// The last two items of the translation are the scales, and the weight is 100 over their geometric
// mean: scales of 100 and 100 give 1.0, while 400 and 100 give 100 / 200 = 0.5.
bool find_fatness(const Term& translation, const Term& fatness) {
    const auto t = geometry::coordinates(translation, 4);
    if (!t) return false;
    return unify(fatness,
                 geometry::divided(Term::flt(100.0), geometry::square_root(geometry::times((*t)[2], (*t)[3]))));
}

}  // namespace eng
