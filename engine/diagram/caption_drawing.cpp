/*
 * Places a component's caption and sends it to a window as a text item. add_caption finds the
 * caption and its anchor, turns the anchor into a point on the box, adds the component's own
 * offset in model units, and only then converts to window coordinates. A failed lookup or
 * conversion on the way ends it before the text is sent.
 */
#include "diagram/caption_drawing.h"

#include <optional>
#include <vector>

#include "diagram/compass_grid.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "frontend/canvas_drawing.h"
#include "model/captions.h"
#include "model/hosts_and_ghosts.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom flow_a("flow"), vflow_a("vflow"), text_a("text"), caption_offset_a("caption_offset"), c_a("c");
const Atom fillable_a("fillable"), editable_a("editable"), currently_editable_a("currently_editable");
const Atom select_a("select");

// The caption's offset from its anchor point in model units: a text box
// has none; otherwise the first two elements of the stored caption_offset,
// and a component drawn for the first time gets [0, 0] stored.
std::vector<Term> caption_offset(const Term& component, const Term& kind) {
    const std::vector<Term> none{Term::integer(0), Term::integer(0)};
    if (kind.is_atom(text_a)) return none;
    const Term stored = Term::var();
    // A missing offset is written back, so drawing a caption can change the model.
    if (!get_shape(component, Term(caption_offset_a), stored)) {
        set_shape(component, Term(caption_offset_a), Term::list(none));
        return none;
    }
    // Both a pair and a triple of numbers are accepted; the third number is ignored.
    for (std::size_t n : {2, 3})
        if (const auto offset = geometry::coordinates(stored, n)) return {(*offset)[0], (*offset)[1]};
    // A malformed offset is left as the file gave it and not applied.
    return none;
}

Term caption_tags(const Term& component) {
    std::vector<Term> tags{component, Term(fillable_a)};
    // The mode is asked only for non-ghosts, so a ghost's caption stays out of editing in select
    // mode too.
    if (!is_ghost(component)) {
        tags.emplace_back(editable_a);
        const Term mode = Term::var();
        if (hooks::get_mode(mode) && mode.is_atom(select_a)) tags.emplace_back(currently_editable_a);
    }
    return Term::list(tags);
}

}  // namespace

bool add_caption(const Term& window, const Term& component, const Term& kind, const Term& box,
                 const Term& translation, const Term& size, const Term& options, const Term& colour_key) {
    const Term caption = Term::var(), anchor = Term::var();
    if (!caption_for(component, caption) || !hooks::get_text_offset(component, kind, anchor, Term::var()))
        return false;
    const auto b = geometry::coordinates(box, 4);
    if (!b) return false;
    Term text_kind = kind, compass = anchor;
    // A flow box [0, 0, 40, 10] is 40 wide and 10 high, so it becomes vflow; a square one keeps
    // its kind and anchor.
    if (kind.is_atom(flow_a) &&
        geometry::above(geometry::minus((*b)[2], (*b)[0]), geometry::minus((*b)[3], (*b)[1]))) {
        text_kind = Term(vflow_a);
        // A fresh variable is needed, because compass still holds the unrotated anchor and would
        // not unify with the rotated one.
        compass = Term::var();
        if (!rotate_compass(anchor, compass)) return false;
    }
    const Term ax = Term::var(), ay = Term::var();
    if (!map(box, compass, Term::var(), Term::var(), ax, ay)) return false;
    // Read after the anchor and box checks, so a failure there stores no default offset.
    const std::vector<Term> offset = caption_offset(component, kind);
    const Term point = Term::var();
    if (!untranslate(geometry::point(geometry::plus(ax, offset[0]), geometry::plus(ay, offset[1])), translation,
                     point))
        return false;
    return text(window, point, text_kind, caption_tags(component), size, options, colour_key, caption);
}

bool rotate_compass(const Term& anchor, const Term& rotated) {
    static const Atom ring[] = {Atom("e"), Atom("se"), Atom("s"), Atom("sw"),
                                Atom("w"), Atom("nw"), Atom("n"), Atom("ne")};
    const Term& a = anchor.deref();
    if (a.is_atom(c_a)) return unify(rotated, a);
    // Adding 6 modulo 8 steps back two places without a negative index: s at 2 gives 0, which is
    // e, and e at 0 gives 6, which is n.
    for (std::size_t i = 0; i < 8; ++i)
        if (a.is_atom(ring[i])) return unify(rotated, Term(ring[(i + 6) % 8]));
    return false;
}

}  // namespace eng
