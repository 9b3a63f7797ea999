#include "interaction/moving_selection.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawn_moves.h"
#include "diagram/pointer_drags.h"
#include "editing/component_links.h"
#include "editing/model_lookups.h"
#include "interaction/collected_answers.h"
#include "interaction/deletion_marking.h"
#include "interaction/drawn_index.h"
#include "interaction/links_follow.h"
#include "interaction/object_press.h"
#include "interaction/snapping.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/drawing_containment.h"
#include "session/highlight.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

std::optional<Term> extent_of(const Term& model) {
    return lookups::first_value([&](const Term& e) { return get_shape(model, Term::atom("internal_extent"), e); });
}

std::optional<std::vector<Term>> moving_set() {
    const std::optional<Term> set =
        lookups::first_value([](const Term& s) { return currently_moving_set(s, [] { return true; }); });
    if (!set) return std::nullopt;
    return lookups::list_items(*set);
}

bool quick_drag() {
    TrailScope undo;
    return ghostly_move(Term::var(), Term::var(), [] { return true; });
}

// The members' boxes shifted by the offset; members without a drawn box
// take no part.
std::vector<Term> shifted_boxes(const std::vector<Term>& set, const Term& dx, const Term& dy) {
    std::vector<Term> boxes;
    for (const Term& e : set) {
        const Term old_box = Term::var(), new_box = Term::var();
        TrailScope undo;
        if (find_new_box(e, dx, dy, old_box, new_box)) boxes.push_back(copy_term(new_box));
    }
    return boxes;
}

using Corners = std::vector<Term>;

// The two boxes overlap with positive area; boxes that touch do not.
bool interfere(const Corners& p, const Corners& q) {
    using geometry::below;
    return below(p[0], q[2]) && below(q[0], p[2]) && below(p[1], q[3]) && below(q[1], p[3]);
}

// The box round all the boxes.
Corners reach_of(const std::vector<Corners>& boxes) {
    Corners reach = boxes.front();
    for (const Corners& b : boxes)
        for (std::size_t i = 0; i < 4; ++i)
            reach[i] = i < 2 ? geometry::smaller(reach[i], b[i]) : geometry::larger(reach[i], b[i]);
    return reach;
}

// Some part of the model drawn by itself and outside the moving set has a
// drawn box that overlaps one of the boxes.  Only the parts the index
// finds near the box round them all are tested, each box read once: a drag
// asks this at every motion.
bool meets_a_part(const Term& model, const std::vector<Term>& set, const std::vector<Corners>& boxes) {
    const Corners reach = reach_of(boxes);
    return drawn_parts_near(model, reach, set, [&](const Term&, const Corners& corners) {
        if (!interfere(corners, reach)) return false;
        for (const Corners& b : boxes)
            if (interfere(corners, b)) return true;
        return false;
    });
}

// The shifted boxes lie strictly inside the drawing area and overlap no
// part of the model outside the moving set (sorted, as the press made it).
bool free_to_move(const Term& model, const Term& extent, const std::vector<Term>& set,
                  const std::vector<Term>& boxes) {
    if (boxes.empty()) return true;
    std::vector<Corners> corners;
    for (const Term& b : boxes) {
        if (!fits_inside(b, extent)) return false;
        const std::optional<Corners> c = geometry::coordinates(b, 4);
        if (!c) return false;
        corners.push_back(*c);
    }
    return !meets_a_part(model, set, corners);
}

}  // namespace

bool moves_with_seln(const Term& model, const Term& component) {
    TrailScope undo;
    if (!get_highlit_obj(Term::integer(0), component) || !find_all_comps(model, component)) return false;
    if (is_of_sort(component, Term::atom("box"))) return true;
    const Term source = Term::var(), host = Term::var();
    return local_ends(component, source, host) && moves_with_seln(model, source) && moves_with_seln(model, host);
}

bool moves_with_seln(const Term& model, const Term& component, Cont k) {
    if (!component.deref().is_var()) return moves_with_seln(model, component) && k();
    const Term lit = Term::var();
    for (const Term& e : collected_answers(lit, [&](Cont each) { return get_highlit_obj(Term::integer(0), lit, each); })) {
        if (!moves_with_seln(model, e)) continue;
        TrailScope undo;
        if (unify(component, e) && k()) {
            undo.keep();
            return true;
        }
    }
    return false;
}

bool drag_selection(const Term& object, const Term& dx, const Term& dy) {
    const std::optional<Term> model = lookups::drawn_in(object);
    if (!model) return false;
    const std::optional<Term> extent = extent_of(*model);
    const std::optional<std::vector<Term>> set = moving_set();
    if (!extent || !set) return false;
    if (!quick_drag()) {
        std::vector<Term> sorted = *set;
        sort_terms(sorted, true);
        if (!free_to_move(*model, *extent, sorted, shifted_boxes(*set, dx, dy))) return false;
        const Term offset = Term::list({dx, dy});
        for (const Term& e : *set) reposition(*model, e, offset);
    }
    shift_marked(object, Term::list({dx, dy}));
    return true;
}

bool reposition(const Term& model, const Term& element, const Term& offset) {
    const std::vector<Term> d = lookups::list_items(offset);
    if (d.size() != 2) return true;
    const Term zero = Term::integer(0), one = Term::integer(1);
    adjust_posn(element, Term::list({geometry::minus(zero, d[0]), geometry::minus(zero, d[1]), one, one}));
    const Term link = Term::var();
    for (const Term& l : collected_answers(link, [&](Cont k) { return find_all_links(element, link, k); }))
        if (!moves_with_seln(model, l)) move_link(l);
    return true;
}

}  // namespace eng
