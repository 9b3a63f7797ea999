#include "interaction/link_shape_drags.h"

#include <optional>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "diagram/drawn_moves.h"
#include "diagram/hit_tests.h"
#include "diagram/outline_crossings.h"
#include "diagram/pointer_drags.h"
#include "editing/link_sections.h"
#include "editing/model_lookups.h"
#include "interaction/collected_answers.h"
#include "interaction/deletion_marking.h"
#include "interaction/drawn_routes.h"
#include "interaction/links_follow.h"
#include "interaction/pointer_drag.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/link_chains.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;
using lookups::first_value;

const Atom moving_start_a("moving_start"), moving_finish_a("moving_finish");

// The fraction of the pointer's distance from the middle that the band on
// either side of a submodel's border takes.
const double band = 0.1;

// Once the adjustment is stored the motion counts, whether or not the
// redrawing went through: the release must close what the store holds.
bool adjusted_then_redrawn(bool adjusted, bool (*redraw)(const Term&), const Term& link) {
    if (!adjusted) return false;
    redraw(link);
    return true;
}

// The point a fraction of the way from `from` toward `to`.
Term towards(const std::vector<Term>& from, const std::vector<Term>& to, double fraction) {
    const Term f = Term::flt(fraction);
    return point(plus(from[0], times(f, minus(to[0], from[0]))), plus(from[1], times(f, minus(to[1], from[1]))));
}

// The box whose border the node lies on, in the frame of the model the
// section is drawn in: seen from inside, the submodel's drawing area.
std::optional<Term> border_box(const Term& submodel, const Term& drawn_in) {
    if (compare(drawn_in, submodel) == 0)
        return first_value([&](const Term& b) { return get_shape(submodel, Term::atom("internal_extent"), b); });
    return first_value([&](const Term& b) { return get_drawing_form(submodel, Term::var(), b); });
}

}  // namespace

bool drag_bowtie(const Term& link, const Term& x, const Term& y) {
    return adjusted_then_redrawn(adjust_bowtie(link, point(x, y)), move_link, link);
}

bool drag_kink(const Term& link, const Term& x, const Term& y) {
    return adjusted_then_redrawn(adjust_kink(link, point(x, y)), move_link, link);
}

bool drag_spline(const Term& link, const Term& dx, const Term& dy) {
    return adjusted_then_redrawn(adjust_spline(link, point(dx, dy)), update_link_route, link);
}

bool drag_border_node(const Term& x, const Term& y, const Term& link) {
    if (!gnumber(x) || !gnumber(y) || !get_mode(Term::atom("select"))) return false;
    const Term phase = Term::var();
    if (!get_phase(phase)) return false;
    const bool at_start = phase.deref().is_atom(moving_start_a), at_finish = phase.deref().is_atom(moving_finish_a);
    if (!at_start && !at_finish) return false;

    TrailScope undo;
    const Term start = Term::var(), finish = Term::var(), submodel = Term::var(), cls = Term::var(),
               drawn_in = Term::var();
    if (!local_ends(link, start, finish)) return false;
    if (!(at_start ? continues_from(link, submodel) : continues_in(link, submodel))) return false;
    if (!find_type(submodel, cls) || !find_all_comps(drawn_in, link)) return false;
    const std::optional<Term> box = border_box(submodel, drawn_in);
    const Term mid = Term::var();
    const auto centre = box && middle(*box, mid) ? coordinates(mid, 2) : std::nullopt;
    if (!centre) return false;

    // The node follows the pointer only while the pointer lies on the
    // border: a tenth of the way in is inside, a tenth further out is not.
    const std::vector<Term> pointer{value(x), value(y)};
    const Term inner = towards(pointer, *centre, band), outer = towards(pointer, *centre, -band);
    if (!inside_shape(drawn_in, inner, cls, *box) || inside_shape(drawn_in, outer, cls, *box)) return false;
    const Term along = Term::var();
    if (!get_posn_around(outer, *box, along)) return false;

    // The section carried on across the border at the node.
    const Term carried = Term::var();
    if (at_start ? !follows(link, carried) : !unify(carried, link)) return false;
    if (!change_shape(at_start ? start : finish, Term::atom("along"), along)) return false;

    const Term next = Term::var();
    for (const Term& section : collected_answers(next, [&](Cont k) { return follows(next, carried, k); }))
        move_link(section);
    move_link(carried.deref());
    return move_something();
}

}  // namespace eng
