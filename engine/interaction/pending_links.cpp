/*
 * Follows a link while it is being drawn: given the element and point reached, it chooses where
 * the line leaves from, draws it and marks whether the element may end it. sort_for_finish does
 * this step, reading the start from the session and leaving the finish there, or `none`. It
 * measures from an origin that may be an existing influence section nearer the target, so a new
 * link can branch off instead of running from its start. Both drawing goals get their geometry
 * from make_chain. abandon_pending_link drops the pending link and its colours.
 */
#include "interaction/pending_links.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/drawing_styles.h"
#include "diagram/highlights.h"
#include "diagram/unfinished_links.h"
#include "editing/connection_rules.h"
#include "editing/link_sections.h"
#include "interaction/collected_answers.h"
#include "interaction/pending_chains.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/undo_redo.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

bool is_kind(const Term& kind, const char* name) { return kind.deref().is_atom(Atom(name)); }

bool is_submodel(const Term& element) {
    TrailScope undo;
    return find_type(element, Term::atom("submodel"));
}

// The level stays unbound, so objects at any level match. The answers are gathered before the
// first normalize, which keeps the search apart from the changes it leads to.
void clear_highlights() {
    const Term level = Term::var(), object = Term::var();
    for (const Term& o : collected_answers(object, [&](Cont k) { return get_highlit_obj(level, object, k); }))
        normalize(o);
}

std::vector<Term> list_of(const Term& list) {
    std::vector<Term> items;
    list_to_vector(list, items);
    return items;
}

// The candidates for the origin: the sections ending at each element on
// the way up from Target, then those drawn in each container of Start,
// the outermost first.
std::vector<Term> origin_candidates(const Term& start, const Term& target) {
    // Both paths run from the element upward. With a start path [a, b] and a target path [t, s],
    // the order is: sections ending at t, at s, then those drawn in b, then in a.
    const Term common = Term::var(), start_path = Term::var(), target_path = Term::var();
    TrailScope undo;
    if (!get_chain(start, target, common, start_path, target_path)) return {};
    std::vector<Term> candidates;
    const Term link = Term::var();
    for (const Term& m : list_of(target_path)) {
        // The open variable inside `from` lets a section match whatever its own start is; only its
        // end is fixed.
        const Term ends = Term::compound("to", {Term::compound("from", {Term::var()}), m});
        for (const Term& l : collected_answers(link, [&](Cont k) { return is_connector(link, ends, k); }))
            candidates.push_back(l);
    }
    std::vector<Term> outward = list_of(start_path);
    std::reverse(outward.begin(), outward.end());
    for (const Term& m : outward)
        for (const Term& l : collected_answers(link, [&](Cont k) { return draws_inside(link, m, k); }))
            candidates.push_back(l);
    // The copies must be made before the scope closes, since the bindings made under it are undone
    // on return.
    for (Term& c : candidates) c = copy_term(c);
    return candidates;
}

// Ending at the target itself is enough; otherwise one component found in it that could end an
// influence will do, so a submodel that cannot be a finish may still qualify.
bool carries_to(const Term& section, const Term& target) {
    const Term influence = Term::atom("influence");
    if (can_finish(influence, section, target)) return true;
    const Term part = Term::var();
    for (const Term& p : collected_answers(part, [&](Cont k) { return find_all_comps(target, part, k); }))
        if (can_finish(influence, section, p)) return true;
    return false;
}

bool may_carry(const Term& kind, const Term& start, const Term& target, const Term& section) {
    TrailScope undo;
    bool of_start = false;
    // Returning true stops the search at the first answer; the flag carries the result out.
    get_possible_start(start, section, [&] {
        of_start = true;
        return true;
    });
    return of_start && draw_style_for(section, kind) && appears(section) &&
           can_start(Term::atom("influence"), section) && carries_to(section, target);
}

// The first candidate that passes wins, so the order of origin_candidates decides. Other kinds,
// and a submodel as start, keep the start itself, as does a search with no match.
Term nearest_origin(const Term& kind, const Term& start, const Term& target) {
    if ((!is_kind(kind, "influence") && !is_kind(kind, "ghost_link")) || is_submodel(start)) return start.deref();
    for (const Term& candidate : origin_candidates(start, target))
        if (may_carry(kind, start, target, candidate)) return candidate;
    return start.deref();
}

// A direct component of Submodel that could end the link, other than the
// origin and what holds it.
bool holds_a_finish(const Term& submodel, const Term& kind, const Term& host, const Term& origin) {
    const Term part = Term::var();
    for (const Term& p : collected_answers(part, [&](Cont k) { return find_all_comps(submodel, part, k); })) {
        TrailScope undo;
        // An element that holds the origin is passed over along with the origin.
        if (!identical(p, origin) && !contains(p, origin) && can_finish(kind, host, p)) return true;
    }
    return false;
}

}  // namespace

bool get_nearest_equivalent_link(const Term& kind, const Term& start, const Term& target, const Term& origin) {
    return unify(origin, nearest_origin(kind, start, target));
}

bool draw_line_to(const Term& origin, const Term& kind, const Term& finish) {
    const Term common = Term::var(), start_side = Term::var(), finish_side = Term::var();
    TrailScope undo;
    // Without a chain nothing is drawn, yet the goal succeeds; extend_line_to fails in the same
    // case.
    if (!make_chain(kind, origin, finish, common, start_side, finish_side)) return true;
    return draw_links(kind, common, start_side, finish_side);
}

bool extend_line_to(const Term& origin, const Term& kind, const Term& finish, const Term& point) {
    const Term common = Term::var(), start_side = Term::var(), finish_side = Term::var();
    TrailScope undo;
    if (!make_chain(kind, origin, finish, common, start_side, finish_side)) return false;
    // The point goes in front of the finish side, so the line ends there, inside the finish
    // element.
    return draw_links(kind, common, start_side, Term::cons(point, finish_side));
}

bool sort_for_finish(const Term& object, const Term& kind, const Term& x, const Term& y) {
    // This comes before any test, so the old highlights are gone even when the goal fails below.
    clear_highlights();
    const Term start = Term::var();
    TrailScope undo;
    if (!get_line_start_obj(start)) return false;
    // Still on the start before dragging has begun: the phase and finish stay as they are. Once
    // the phase is `dragging`, coming back to the start takes the full course.
    if (identical(object, start) && get_phase(Term::atom("action_choice"))) return true;
    if (!get_phase(Term::atom("dragging"))) advance_phase_to(Term::atom("dragging"));
    const Term origin = nearest_origin(kind, start, object);
    const Term host = Term::var();
    if (!get_host(origin, host)) return false;
    bool ran_in = false;
    if (is_submodel(object)) {
        // With a possible finish inside the submodel, the line must reach the point or the goal
        // fails. A flow or squirt also runs in without one, but there a failed drawing is passed
        // over and the plain line below may replace it.
        const bool final_run = holds_a_finish(object, kind, host, origin);
        if (final_run || is_kind(kind, "flow") || is_kind(kind, "squirt")) {
            set_current_coords(x, y);
            ran_in = extend_line_to(origin, kind, object, Term::list({x, y}));
            if (final_run && !ran_in) return false;
        }
    }
    if (can_finish(kind, host, object)) {
        set_line_finish_obj(object);
        highlight(start, Term::integer(1));
        highlight(object, Term::integer(2));
        if (!ran_in) draw_line_to(origin, kind, object);
    } else {
        // Overwrites the finish left by an earlier element, which would otherwise still stand as
        // the link's end.
        set_line_finish_obj(Term::atom("none"));
        highlight(object, Term::integer(0));
    }
    return true;
}

void abandon_pending_link() {
    // The link's own colours go (its start at level 1, its finish at 2); a
    // selection stays as it is.
    for (const int64_t level : {1, 2}) {
        const Term object = Term::var();
        for (const Term& o : collected_answers(
                 object, [&](Cont k) { return get_highlit_obj(Term::integer(level), object, k); }))
            normalize(o);
    }
    clear_incomplete();
    remove_old_incomplete();
    give_up_link();
}

}  // namespace eng
