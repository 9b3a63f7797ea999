#include "interaction/gesture_completion.h"

#include "diagram/canvas_growth.h"
#include "diagram/component_boxes.h"
#include "diagram/drawn_moves.h"
#include "diagram/highlights.h"
#include "diagram/outline_crossings.h"
#include "diagram/unfinished_links.h"
#include "diagram/window_drawing.h"
#include "editing/interface_services.h"
#include "editing/model_lookups.h"
#include "frontend/messages.h"
#include "interaction/addition_checks.h"
#include "interaction/collected_answers.h"
#include "interaction/ghosts.h"
#include "interaction/new_links.h"
#include "interaction/pending_links.h"
#include "interaction/pointer_drag.h"
#include "interaction/release.h"
#include "interaction/submodel_wrapping.h"
#include "model/class_catalogue.h"
#include "model/link_chains.h"
#include "session/abandoned_moves.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/move_end.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

// How a row met the release: it did not apply (the next row is tried), it
// completed, it completed by giving up the link being added (refused at
// its finish), or it failed after committing (the release fails).
enum class Outcome { passed, done, given_up, failed };

const Atom ghostly_move_a("ghostly_move"), currently_moving_set_a("currently_moving_set");

Term ok_only() { return Term::list({Term::atom("ok")}); }

std::optional<Term> first(FunctionRef<bool(const Term& out)> relation) { return lookups::first_value(relation); }

std::optional<Term> first_lit(const Term& level) {
    return first([&](const Term& o) { return get_highlit_obj(level, o); });
}

double value_of(const Term& t) {
    const Term& d = t.deref();
    return d.is_int() ? static_cast<double>(d.as_int()) : d.as_float();
}

bool is_number(const Term& t) { return t.deref().is_int() || t.deref().is_float(); }

bool same_number(const Term& a, const Term& b) {
    if (!is_number(a) || !is_number(b)) return compare(a, b) == 0;
    return value_of(a) == value_of(b);
}

bool lit(const Term& object) {
    TrailScope undo;
    return get_highlit_obj(Term::var(), object);
}

// The first object at level 0 gets its normal colour back: a start or
// finish that was refused.  False when none is at level 0.
bool restore_refused() {
    const std::optional<Term> refused = first_lit(Term::integer(0));
    return refused && normalize(*refused);
}

void clear_pending_link() {
    clear_incomplete();
    remove_old_incomplete();
}

// The sections to reroute after a link was tied to terminator T; nullopt
// when a section the rule needs does not exist.
std::optional<std::vector<Term>> sections_around(const Term& cls, const Term& origin, const Term& terminator) {
    std::vector<Term> sections;
    std::optional<Term> before;
    if (is_of_sort(terminator, Term::atom("line")) && find_type(terminator, cls)) {
        before = first([&](const Term& p) { return follows(terminator, p); });
        if (!before) return std::nullopt;
        sections = {*before, terminator.deref()};
    }
    const bool flow_origin = is_of_sort(origin, Term::atom("line")) && find_type(origin, Term::atom("flow"));
    if (cls.deref().is_atom(Atom("flow")) && flow_origin && !(before && compare(*before, origin) == 0)) {
        const std::optional<Term> after = first([&](const Term& q) { return follows(q, origin); });
        if (!after) return std::nullopt;
        for (const Term& s : {*after, origin.deref()}) {
            bool present = false;
            for (const Term& t : sections) present = present || compare(s, t) == 0;
            if (!present) sections.insert(sections.begin(), s);
        }
    }
    return sections;
}

// A link of class Cls drawn from the line start to the line finish object,
// phase dragging.  The two highlights are tested before the terminator is
// made, so a refused release never leaves a new cloud behind.  A finish
// refused (the object under the pointer, or the end cloud that finds no
// room) gives the link up.
Outcome tie_drawn_link(const Term& cls) {
    const std::optional<Term> start = first([](const Term& s) { return get_line_start_obj(s); });
    const std::optional<Term> finish = first([](const Term& f) { return get_line_finish_obj(f); });
    if (!start || !finish) return Outcome::passed;
    const Term origin = Term::var();
    get_nearest_equivalent_link(cls, *start, *finish, origin);
    if (finish->is_atom(Atom("none"))) return restore_refused() ? Outcome::given_up : Outcome::failed;
    if (!lit(*start) || !lit(*finish)) return Outcome::passed;
    const Term terminator = Term::var();
    make_terminator(cls, *finish, terminator);
    normalize(*start);
    if (compare(*start, *finish) != 0) normalize(*finish);
    if (terminator.deref().is_var()) return Outcome::given_up;
    const bool redrawn =
        find_type(terminator, Term::atom("submodel")) || find_type(terminator, Term::atom("cloud"));
    const Outcome outcome = redrawn ? Outcome::passed : Outcome::failed;
    // A cloud made for this release goes again with the refused link.
    const auto refused = [&] {
        if (compare(terminator, *finish) != 0 && made_by_unfinished_move(terminator)) {
            off(terminator);
            withdraw_new_node(terminator);
        }
        return outcome;
    };
    if (redrawn && !draw_line_to(origin, cls, terminator)) return refused();
    if (!tie_ends(cls, origin, terminator)) return refused();
    const std::optional<std::vector<Term>> sections = sections_around(cls, origin, terminator);
    if (!sections) return outcome;
    hooks::reroute_sections(Term::list(*sections));
    clear_pending_link();
    return Outcome::done;
}

Outcome complete_link(const Term& cls) {
    if (get_phase(Term::atom("dragging"))) return tie_drawn_link(cls);
    if (get_phase(Term::atom("barge"))) return restore_refused() ? Outcome::done : Outcome::passed;
    return Outcome::passed;
}

// The box dragged out for a new submodel, wrapped in Node.
Outcome wrap_outline(const Term& node) {
    initialize_phase();
    const std::optional<Term> outline = first([](const Term& i) { return get_incomplete(i); });
    clear_incomplete();
    remove_old_rubberband();
    const std::optional<Term> box = outline ? ordered_outline(*outline) : std::nullopt;
    return box && attempt_new_component(node, *box) ? Outcome::done : Outcome::failed;
}

Outcome complete_addition() {
    const std::optional<Term> cls = first([](const Term& c) { return doing_add(c); });
    if (!cls) return Outcome::passed;
    facts().retractall(Term::compound("instant_link", {Term::var()}));
    const std::optional<Term> node = first([](const Term& n) { return get_current_node(n); });
    if (!node) return Outcome::passed;
    Outcome outcome = Outcome::passed;
    if (is_class_of_sort(*cls, Term::atom("line"))) {
        const bool drawn = get_phase(Term::atom("dragging"));
        outcome = complete_link(*cls);
        if (outcome == Outcome::done) initialize_phase();
        // A link drawn out but not tied is given up with the start its press
        // made, rather than left half made for whatever comes next.
        else if (drawn) abandon_pending_link();
    } else if (is_class_of_sort(*cls, Term::atom("rounded_rect")) && get_phase(Term::atom("dragging"))) {
        outcome = wrap_outline(*node);
    } else if (is_primitive(*cls)) {
        outcome = Outcome::done;
    }
    if (outcome == Outcome::done) update_runnable(*node);
    // A link given up ends no move: nothing of it is left to record, and
    // what waited for the next move end still waits for it.
    return outcome == Outcome::given_up ? Outcome::done : outcome;
}

// The press's moving set, its /moving/ tags and the quick-drag mark, back
// in place while the release puts the quick drag down.  The facts go again
// however the drag ends, memory running out among the ways: their
// relations are emptied, which asks for no memory.  The tags are taken off
// once it has ended.
class QuickDragInPlace {
public:
    explicit QuickDragInPlace(const QuickDrag& quick) {
        for (const Term& set : quick.moving_sets)
            for (const Term& member : lookups::list_items(set)) tag_movable(member);
        try {
            facts().clear(currently_moving_set_a, 1);
            for (const Term& set : quick.moving_sets)
                facts().assertz(Term::compound(currently_moving_set_a, {set}));
            facts().assertz(Term::compound(ghostly_move_a, {quick.x, quick.y}));
        } catch (...) {
            take_away();
            throw;
        }
    }
    ~QuickDragInPlace() { take_away(); }
    QuickDragInPlace(const QuickDragInPlace&) = delete;
    QuickDragInPlace& operator=(const QuickDragInPlace&) = delete;
    static void take_mark_away() noexcept { facts().clear(ghostly_move_a, 2); }

private:
    static void take_away() noexcept {
        take_mark_away();
        facts().clear(currently_moving_set_a, 1);
    }
};

// The canvas items go back to the press point while the mark holds; then,
// the mark gone, the selection is moved once with the check to where the
// drag last stood.
void put_down_quick_drag(const QuickDrag& quick, const Term& moving) {
    {
        const QuickDragInPlace in_place(quick);
        const Term sx = Term::var(), sy = Term::var();
        TrailScope undo;
        const bool started = get_start_coords(sx, sy);
        const bool back = drag_to(quick.x, quick.y, moving);
        QuickDragInPlace::take_mark_away();
        if (back && started && !(same_number(sx, quick.x) && same_number(sy, quick.y)) && !drag_to(sx, sy, moving))
            query(Term::compound("overlap", {Term::atom("drag"), Term::atom("selection")}), "warning", "top",
                  ok_only());
    }
    untag_all();
}

Outcome complete_move(const std::optional<QuickDrag>& quick) {
    if (!get_mode(Term::atom("select"))) return Outcome::passed;
    const std::optional<Term> moving = first([](const Term& m) { return get_moving_obj(m); });
    if (!moving) return Outcome::passed;
    if (quick) {
        put_down_quick_drag(*quick, *moving);
    } else if (get_phase(Term::compound("moving_border", {Term::var()}))) {
        if (const std::optional<Term> extent =
                first([&](const Term& e) { return get_shape(*moving, Term::atom("internal_extent"), e); }))
            adjust_toplevel_windows(*moving, *extent);
    }
    initialize_phase();
    if (facts().retract(Term::atom("moved_something"))) finish_move(*moving, Term::integer(0));
    return Outcome::done;
}

bool join_ghost(const Term& base, const Term& ghost) {
    const Term origin = Term::var();
    TrailScope undo;
    get_nearest_equivalent_link(Term::atom("ghost_link"), base, ghost, origin);
    return reghost(ghost, origin);
}

// The ghost of Start: for each ghost type, the targets the drag marked,
// then a new component at Middle of Node.  Failed once a new component is
// placed but cannot be joined; passed when nothing could be made.
Outcome make_ghost_of(const Term& start, const Term& node, const Term& middle) {
    Outcome outcome = Outcome::passed;
    const Term type = Term::var(), base = Term::var();
    ghost_type(start, type, base, [&] {
        const Term target = Term::var();
        for (const Term& t :
             collected_answers(target, [&](Cont k) { return get_highlit_obj(Term::integer(2), target, k); }))
            if (join_ghost(base, t)) {
                outcome = Outcome::done;
                return true;
            }
        const Term ghost = Term::var();
        if (!attempt_addition(type, node, middle, ghost, Term::atom("no"), Term::atom("yes"))) return false;
        redisplay(ghost);
        outcome = join_ghost(base, ghost) ? Outcome::done : Outcome::failed;
        return true;
    });
    return outcome;
}

Outcome complete_ghost() {
    if (!get_mode(Term::atom("ghost")) || !get_phase(Term::atom("dragging"))) return Outcome::passed;
    initialize_phase();
    const std::optional<Term> node = first([](const Term& n) { return get_current_node(n); });
    const std::optional<Term> start = first_lit(Term::var());
    if (!node || !start) return Outcome::passed;
    normalize(*start);
    Outcome made = Outcome::passed;
    if (const std::optional<Term> outline = first([](const Term& i) { return get_incomplete(i); })) {
        remove_old_rubberband();
        clear_incomplete();
        if (const std::optional<Term> mid = first([&](const Term& m) { return middle(*outline, m); }))
            made = make_ghost_of(*start, *node, *mid);
    }
    if (made == Outcome::failed) return Outcome::failed;
    if (made == Outcome::passed) query(Term::atom("bad_ghost"), "error", "top", ok_only());
    update_runnable(*node);
    return Outcome::done;
}

Outcome end_plain_gesture() {
    for (const char* phase : {"barge", "moving", "moving_text", "moving_start", "moving_finish"})
        if (get_phase(Term::atom(phase))) {
            initialize_phase();
            return Outcome::done;
        }
    return Outcome::passed;
}

}  // namespace

std::optional<QuickDrag> take_quick_drag() {
    const Term x = Term::var(), y = Term::var();
    std::optional<QuickDrag> quick;
    {
        TrailScope undo;
        if (!facts().first(Term::compound(ghostly_move_a, {x, y}))) return std::nullopt;
        quick = QuickDrag{copy_term(x), copy_term(y), {}};
    }
    const Term set = Term::var();
    facts().enumerate(Term::compound(currently_moving_set_a, {set}), [&] {
        quick->moving_sets.push_back(copy_term(set));
        return false;
    });
    QuickDragInPlace::take_mark_away();
    return quick;
}

bool unclick_obj(const std::optional<QuickDrag>& quick) {
    for (const auto& row : {+[](const std::optional<QuickDrag>&) { return complete_addition(); },
                            +[](const std::optional<QuickDrag>& q) { return complete_move(q); },
                            +[](const std::optional<QuickDrag>&) { return complete_ghost(); },
                            +[](const std::optional<QuickDrag>&) { return end_plain_gesture(); }}) {
        const Outcome outcome = row(quick);
        if (outcome != Outcome::passed) return outcome == Outcome::done;
    }
    return false;
}

bool unclick_obj() { return unclick_obj(take_quick_drag()); }

}  // namespace eng
