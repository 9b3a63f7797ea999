/*
 * Answers window goals that need several steps in a fixed order. A visible-area change leaves a
 * note in the fact store and grows the canvas at once; finish_window_resize later drains the notes
 * and ends the moves of the models concerned. Closing settles an open caption edit before choosing
 * between closing one window and quitting. The export and time-unit goals send their result
 * through tk_callback.
 */
#include "interaction/window_resizes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/box_bounds.h"
#include "diagram/window_drawing.h"
#include "editing/model_lookups.h"
#include "equations/equation_reader.h"
#include "equations/units.h"
#include "frontend/command_parts.h"
#include "frontend/frontend_wrappers.h"
#include "interaction/caption_commit.h"
#include "interaction/collected_answers.h"
#include "interaction/gesture_changes.h"
#include "interaction/menu_hooks.h"
#include "interaction/window_areas.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "support/arithmetic.h"
#include "support/standing_steps.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom resizing_a("resizing_windows");

bool is_number(const Term& t) { return t.deref().is_int() || t.deref().is_float(); }

// A number of the same kind as the operands: integers stay integers.
Term add(const Term& a, int64_t n) { return evaluate(Term::compound("+", {a, Term::integer(n)})); }

Term extreme(const Term& a, const Term& b, bool least) {
    return evaluate(Term::compound(least ? "min" : "max", {a, b}));
}

// Each note taken and removed in turn, its model's move ended.
void end_noted_moves() {
    // Asks for the first note afresh each round, since the round removes the one it found; the
    // loop ends when none is left.
    for (;;) {
        const Term window = Term::var();
        TrailScope undo;
        if (!facts().first(Term::compound(resizing_a, {window}))) return;
        const Term noted = window.deref();
        // The note goes before the move is ended, so if finish_move throws, the next call does not
        // meet this window again.
        facts().retract(Term::compound(resizing_a, {noted}));
        const Term model = Term::var();
        if (shows_model(noted, model)) finish_move(model, Term::integer(0));
    }
}

}  // namespace

bool resizing_windows(const Term& window, Cont k) {
    return facts().enumerate(Term::compound(resizing_a, {window}), k);
}

void note_resizing_window(const Term& window) {
    const Term note = Term::compound(resizing_a, {window});
    // A burst of changes leaves one note per window, and a window already noted keeps its place.
    if (!facts().first(note)) facts().asserta(note);
}

void finish_window_resize() {
    {
        // With nothing noted, returns before the link start is disturbed.
        TrailScope undo;
        if (!facts().first(Term::compound(resizing_a, {Term::var()}))) return;
    }
    // A link waiting for its finish keeps its start out of the scroll's
    // step: the link takes it into its own, or gives it up with it.
    const std::vector<Term> link_start = set_aside_link_start();
    // The link start is put back on both ways out, and an exception travels on only after that.
    try {
        end_noted_moves();
    } catch (...) {
        put_back_link_start(link_start);
        throw;
    }
    put_back_link_start(link_start);
}

bool tk_visible(const Term& window, const Term& x1, const Term& y1, const Term& x2, const Term& y2) {
    const OutsideGesture outside;
    // Noted before the model is looked up, so a window without one is noted too; end_noted_moves
    // later drops it.
    note_resizing_window(window);
    return adjust_display_area(window, Term::list({x1, y1, x2, y2}));
}

// Once the caption's commit (or a window closed on the way) stands, a
// close that runs out of memory fails rather than answer an error.
bool tk_off_window(const Term& window, const Term& force) {
    return answering_once_stood(steps_stood(), false, [&] {
        // When the caption edit cannot be finished, neither closing nor quitting is tried.
        if (!finish_old_edit(Term::atom("none"))) return false;
        const Term& f = force.deref();
        // Force 1 closes even the last top-level window this way, without quitting; the 0 has
        // off_window hand it to the front end.
        if (hooks::not_last_toplevel(window) || (f.is_int() && f.as_int() == 1))
            return hooks::off_window(window, Term::integer(0));
        // The unbound model states no preference for which window goes first. A quit that goes
        // through does not return here.
        return hooks::kill_everything(Term::var());
    });
}

// Boxes [0,0,20,20] and [30,5,40,50] widen to [-10,-10,30,30] and [20,-5,50,60], giving
// [-10,-10,50,60]. One malformed box fails the whole call with box left unbound.
bool bound_all_boxes(const Term& boxes, const Term& box) {
    const std::vector<Term> items = lookups::list_items(boxes);
    if (items.empty()) return false;
    std::optional<std::vector<Term>> bound;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const std::vector<Term> b = lookups::list_items(*it);
        if (b.size() != 4 || !std::all_of(b.begin(), b.end(), is_number)) return false;
        const std::vector<Term> widened{add(b[0], -10), add(b[1], -10), add(b[2], 10), add(b[3], 10)};
        if (!bound) {
            bound = widened;
            continue;
        }
        bound = std::vector<Term>{extreme(widened[0], (*bound)[0], true), extreme(widened[1], (*bound)[1], true),
                                  extreme(widened[2], (*bound)[2], false), extreme(widened[3], (*bound)[3], false)};
    }
    return unify(box, Term::list(*bound));
}

bool tcl_export_graphics(const Term& window, const Term& element) {
    const std::optional<Atom> e = vocabulary::atom_of(element);
    if (!e) return false;
    std::optional<Atom> sub;
    for (Atom level : enclosing(*e))
        if (find_type(Term(level), Term::atom("submodel"))) {
            sub = level;
            break;
        }
    if (!sub) return false;
    // Drawing comes before the boxes are gathered, so a submodel without boxes is still drawn
    // though the goal then fails.
    display(window, Term(*sub), Term::integer(-1), Term::var(), Term::integer(1));
    const Term box = Term::var();
    std::vector<Term> boxes = collected_answers(box, [&](Cont k) { return contains_box(Term(*sub), box, k); });
    sort_terms(boxes, true);
    const Term bound = Term::var();
    if (!bound_all_boxes(Term::list(boxes), bound)) return false;
    return tk_callback(braced(bound));
}

bool tk_in_days(const Term& unit_text) {
    // Zero stands unless every later step succeeds, so the front end gets a number even for
    // unreadable text.
    Term days = Term::integer(0);
    try {
        const Term& text = unit_text.deref();
        if (text.is_atom()) {
            const std::optional<EquationReading> reading = get_term(text.as_atom().text());
            if (reading && reading->error.deref().is_nil()) {
                const Term one = Term::integer(1);
                if (const std::optional<Term> factor = get_conversion(one, reading->term, Term::atom("day"))) {
                    const Term value = evaluate(*factor);
                    // Compares the factor before evaluation: a plain integer 1 stays 1, while an
                    // expression that works out at integer 7 goes out as 7.0.
                    if (identical(*factor, one)) days = one;
                    else if (value.is_int()) days = Term::flt(static_cast<double>(value.as_int()));
                    else if (value.is_float()) days = value;
                }
            }
        }
    } catch (const EngineError&) {
        days = Term::integer(0);
    }
    // Sent outside the try, so an error in sending is not mistaken for an unknown unit.
    return tk_callback(days);
}

}  // namespace eng
