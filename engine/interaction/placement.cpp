/*
 * Puts new components on the canvas and begins links. A press goes through insert, which has
 * add_at_point create the node and only then draws, focuses, selects and recolours, so a refused
 * addition leaves those steps undone. insert_variable instead takes a node made beforehand and
 * tries points outward from a wish position until attempt_addition accepts one. do_linear records
 * a link's start and moves the interaction phase on; it creates nothing except, for some
 * influences, a function node.
 */
#include "interaction/placement.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "editing/border_services.h"
#include "editing/connection_rules.h"
#include "editing/edit_effects.h"
#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "frontend/canvas_editing.h"
#include "interaction/addition_checks.h"
#include "interaction/grid_snapping.h"
#include "interaction/pointer_drag.h"
#include "interaction/propagation.h"
#include "interaction/selection_colours.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "support/identifier_generation.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom text_a("text"), no_a("no"), influence_a("influence");

std::optional<double> number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float()) return v.as_float();
    return std::nullopt;
}

// X + k·Step, an integer while both are.
Term shifted(const Term& x, int64_t k, const Term& step) {
    // Both terms must be numbers, since the float branch reads them unchecked; insert_variable
    // tests the coordinates and search_step yields only a positive step. Integers stay integers: x
    // 50, k -2 and step 10 give 30, while 50.0 gives 30.0.
    const Term &xv = x.deref(), &sv = step.deref();
    if (xv.is_int() && sv.is_int()) return Term::integer(xv.as_int() + k * sv.as_int());
    return Term::flt(*number(xv) + static_cast<double>(k) * *number(sv));
}

// The free-place step: the grid snap of 10; the horizontal pitch when 10
// snaps to nothing (a pitch of 20 or more), so that the rings grow.
std::optional<Term> search_step() {
    const std::optional<Term> snapped = snap_to_grid(Term::list({Term::integer(10), Term::integer(10)}));
    if (!snapped) return std::nullopt;
    const Term step = snapped->arg(0).deref();
    if (number(step).value_or(0) > 0) return step;
    // The pitch is bound only inside the trail scope, so the result is dereferenced before the
    // scope ends. A pitch of zero or less is refused, because insert_variable divides by the step.
    const Term h = Term::var();
    TrailScope undo;
    if (!grid_pitch_is(h, Term::var()) || number(h).value_or(0) <= 0) return std::nullopt;
    return h.deref();
}

// Collects what the node's presence affects as a sorted list without duplicates. The callback
// answers false to ask for the next solution, and each answer is copied because the variable is
// bound afresh for the next one. Sorting must come first, as std::unique drops only equal
// neighbours.
std::vector<Term> sorted_affected(const Term& node) {
    std::vector<Term> affected;
    const Term a = Term::var();
    presence_affects(node, a, [&] {
        affected.push_back(copy_term(a));
        return false;
    });
    std::sort(affected.begin(), affected.end(), [](const Term& x, const Term& y) { return compare(x, y) < 0; });
    affected.erase(std::unique(affected.begin(), affected.end(),
                               [](const Term& x, const Term& y) { return compare(x, y) == 0; }),
                   affected.end());
    return affected;
}

}  // namespace

bool insert(const Term& window, const Term& model, const Term& point, const Term& cls) {
    const Term& p = point.deref();
    // The point must be a list of exactly two items; anything else fails before the model is
    // touched.
    if (!p.is_cons() || !p.arg(1).deref().is_cons() || !p.arg(1).deref().arg(1).deref().is_nil()) return false;
    const Term node = Term::var();
    if (!add_at_point(p.arg(0), p.arg(1).deref().arg(0), cls, model, node)) return false;
    redisplay(node);
    give_focus(node);
    do_colours(node, Term::atom("seln"));
    select_text(window, node);
    // The affected elements are gathered in full before the first colour is spread, so changes
    // made by the spreading cannot disturb the enumeration.
    for (const Term& c : sorted_affected(node)) spread_colour(c, Term::atom("dims"));
    return true;
}

bool add_at_point(const Term& x, const Term& y, const Term& cls, const Term& model, const Term& node) {
    const Term point = Term::list({x, y});
    if (cls.deref().is_atom(text_a)) {
        if (!make_node(model, cls, node)) return false;
        set_shape(node, Term::atom("centre"), point);
        return true;
    }
    // The last argument is `yes` here, where a single refusal is worth a warning; the search in
    // insert_variable passes `no`, since it may be refused at many points before one is free.
    return attempt_addition(cls, model, point, node, Term(no_a), Term::atom("yes"));
}

bool insert_variable(const Term& host, const Term& x, const Term& y, const Term& cls, const Term& node) {
    const Term extent = Term::var();
    TrailScope undo;
    if (!get_shape(host, Term::atom("internal_extent"), extent)) return false;
    const std::vector<Term> e = lookups::list_items(extent);
    const std::optional<double> px = number(x), py = number(y);
    if (e.size() != 4 || !px || !py) return false;
    std::optional<double> sides[4];
    for (int i = 0; i < 4; ++i) sides[i] = number(e[i]);
    if (!sides[0] || !sides[1] || !sides[2] || !sides[3]) return false;
    // The reach is the distance from the point to the farthest side. With extent [0, 0, 100, 60]
    // and point (30, 20) the distances are 30, 70, 20 and 40, so the reach is 70 and a step of 10
    // gives rings 0 to 7.
    const double reach = std::max({*px - *sides[0], *sides[2] - *px, *py - *sides[1], *sides[3] - *py});
    const std::optional<Term> step = search_step();
    if (!step) return false;
    // DX = k·S for k from 0 to the first multiple of S not below the reach.
    const auto rings = static_cast<int64_t>(std::max(0.0, std::ceil(reach / *number(*step))));
    bool placed = false;
    // Ring i is walked from the middle of its sides (j = 0) to its corners (j = i), so nearer
    // offsets come first. From (50, 50) with step 10, i = 2 and j = 1 try (30, 40), (30, 60), (70,
    // 40), (70, 60), then (40, 30), (60, 30), (40, 70), (60, 70). Points repeat when j is 0 or i,
    // which costs only another refusal. A true result ends both loops.
    count_to(0, rings, 1, [&](int64_t i) {
        return count_to(0, i, 1, [&](int64_t j) {
            const Term xs[2] = {shifted(x, -i, *step), shifted(x, i, *step)};
            const Term ys[2] = {shifted(y, -j, *step), shifted(y, j, *step)};
            const Term xt[2] = {shifted(x, -j, *step), shifted(x, j, *step)};
            const Term yt[2] = {shifted(y, -i, *step), shifted(y, i, *step)};
            const Term candidates[8][2] = {{xs[0], ys[0]}, {xs[0], ys[1]}, {xs[1], ys[0]}, {xs[1], ys[1]},
                                           {xt[0], yt[0]}, {xt[1], yt[0]}, {xt[0], yt[1]}, {xt[1], yt[1]}};
            for (const auto& c : candidates)
                if (attempt_addition(cls, host, Term::list({c[0], c[1]}), node, Term(no_a), Term(no_a)))
                    return placed = true;
            return false;
        });
    });
    if (placed) redisplay(node);
    return placed;
}

void do_linear(const Term& cls, const Term& object) {
    if (can_start(cls, object)) {
        set_highlit_obj(Term::integer(1), object);
        Term start = object;
        // The light stays on the object pressed, while the start recorded becomes its function
        // node. If that node can be neither found nor made, the object itself remains the start.
        if (cls.deref().is_atom(influence_a) && is_of_sort(object, Term::atom("has_bowtie"))) {
            const Term fn = Term::var();
            if (implicit_function(object, fn) || add_implicit_function(object, fn)) start = fn.deref();
        }
        set_line_start_obj(start);
        advance_phase_to(Term::atom("action_choice"));
        return;
    }
    set_highlit_obj(Term::integer(0), object);
    advance_phase_to(Term::atom("barge"));
}

void provide_placement() { hooks::insert_variable.fill(insert_variable); }

}  // namespace eng
