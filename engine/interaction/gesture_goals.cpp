#include "interaction/gesture_goals.h"

#include <exception>
#include <optional>
#include <utility>

#include "diagram/coordinates.h"
#include "diagram/drawn_colours.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "diagram/window_drawing.h"
#include "editing/model_lookups.h"
#include "interaction/grid_snapping.h"
#include "interaction/object_press.h"
#include "interaction/selection_abilities.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

struct Relation {
    Atom name;
    unsigned arity;
};

// The session facts a press or a motion may change: the phase, the points
// of the gesture, its objects, the moving set and the quick-drag mark, the
// outline and the parts of a link being drawn, the highlights, the frame
// and model of the press, the context the Edit menu will take, the double
// click's point, the mark that the gesture moved something.
const Relation gesture_relations[] = {
    {Atom("phase_is"), 1},           {Atom("original_click_are"), 2},   {Atom("start_coords_are"), 2},
    {Atom("current_coords_are"), 2}, {Atom("border_offsets_are"), 4},   {Atom("line_start_obj_is"), 1},
    {Atom("moving_obj_is"), 1},      {Atom("line_finish_obj_is"), 1},   {Atom("incomplete"), 1},
    {Atom("clicked_obj_is"), 1},     {Atom("currently_moving_set"), 1}, {Atom("ghostly_move"), 2},
    {Atom("moved_something"), 0},    {Atom("lit_obj_is"), 2},           {Atom("current_node_is"), 1},
    {Atom("translation_is"), 1},     {Atom("current_depth_is"), 1},     {Atom("menu_submodel_will_be"), 3},
    {Atom("doing_double_at"), 2},
};
constexpr std::size_t highlights = 13;  // lit_obj_is, in the list above

Term any_fact(const Relation& r) {
    if (r.arity == 0) return Term(r.name);
    std::vector<Term> args;
    for (unsigned i = 0; i < r.arity; ++i) args.push_back(Term::var());
    return Term::compound(r.name, args);
}

std::vector<Term> facts_of(const Relation& r) {
    std::vector<Term> found;
    const Term pattern = any_fact(r);
    facts().enumerate(pattern, [&] {
        found.push_back(copy_term(pattern));
        return false;
    });
    return found;
}

bool same_facts(const std::vector<Term>& a, const std::vector<Term>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!identical(a[i], b[i])) return false;
    return true;
}

// Each relation that differs from what was kept emptied and filled again
// in its order; the menu entries that follow the selection set again where
// the highlights went back.  Can be begun again from any point it stopped
// at.
void put_back(const std::vector<std::vector<Term>>& kept) {
    bool selection = false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Relation& r = gesture_relations[i];
        const std::vector<Term> now = facts_of(r);
        if (same_facts(now, kept[i])) continue;
        if (i == highlights) {
            // Lit or darkened again: the windows are told as the goal ends.
            for (const Term& fact : now) colour_may_change(fact.arg(0));
            for (const Term& fact : kept[i]) colour_may_change(fact.arg(0));
        }
        facts().clear(r.name, r.arity);
        for (const Term& fact : kept[i]) facts().assertz(fact);
        selection = selection || i == highlights;
    }
    const Term model = Term::var();
    TrailScope undo;
    if (selection && get_current_node(model)) set_selection_abilities(model);
}

// The facts owed their putting back, kept from start-up.
std::optional<std::vector<std::vector<Term>>>& owed_facts() {
    static std::optional<std::vector<std::vector<Term>>> facts;
    return facts;
}

// The windows drawn before the facts went back may show marks of a drag
// that is no longer under way, or lack those of one that is again.
void finish_putting_back(Atom, Atom) {
    if (owed_facts()) put_back(*owed_facts());
    owed_facts().reset();
    owe_every_redraw();
}

}  // namespace

GestureFactsKept::GestureFactsKept() : raising_(std::uncaught_exceptions()) {
    static_assert(std::size(gesture_relations) > highlights);
    for (const Relation& r : gesture_relations) facts_.push_back(facts_of(r));
}

GestureFactsKept::~GestureFactsKept() {
    if (std::uncaught_exceptions() <= raising_) return;
    if (run_on_spare_room([&] { put_back(facts_); })) return;
    owed_facts() = std::move(facts_);
    owe_work(OwedWork::gesture_put_back, Atom());
}

void draw_drag_again(const Term& window) {
    const std::optional<Term> set =
        lookups::first_value([](const Term& s) { return currently_moving_set(s, [] { return true; }); });
    if (!set) return;
    for (const Term& member : lookups::list_items(*set))
        for (const WindowView& view : views_of(member))
            if (identical(view.window, window)) {
                mark_model(window, member);
                break;
            }
    // A quick drag has moved the items alone, from the press's point on
    // the grid to the last point accepted.
    const Term px = Term::var(), py = Term::var(), sx = Term::var(), sy = Term::var(), moving = Term::var();
    TrailScope undo;
    if (!ghostly_move(px, py, [] { return true; }) || !get_start_coords(sx, sy) || !get_moving_obj(moving)) return;
    const Term pressed = Term::list({px, py});
    const std::optional<Term> snapped = snap_to_grid(pressed);
    const std::vector<Term> from = lookups::list_items(snapped.value_or(pressed));
    if (from.size() != 2) return;
    const Term dx = geometry::minus(sx, from[0]), dy = geometry::minus(sy, from[1]);
    if (geometry::same_value(dx, Term::integer(0)) && geometry::same_value(dy, Term::integer(0))) return;
    shift_marked_in(window, moving, Term::list({dx, dy}));
}

void provide_gesture_goals() {
    hooks::drag_drawn_again.fill([](const Term& window) { draw_drag_again(window); });
    finish_owed_work_by(OwedWork::gesture_put_back, finish_putting_back);
}

}  // namespace eng
