/*
 * Carries out Edit-menu commands on a diagram. Except for the flips, a command finds its model
 * through get_edit_model, which prefers the recorded menu target to the model of the window.
 * Commands that change the diagram open an OwnChanges on the top-level model before their first
 * change, and the move is then closed by finish_own_move or, for an added component, by the
 * release. The recorded target, the class to add and the grid pitch are read from session state or
 * the fact store, so the order of writes to them matters.
 */
#include "menus/edit_commands.h"

#include <optional>
#include <vector>

#include "compiler/build_services.h"
#include "diagram/drawn_moves.h"
#include "diagram/follow_hooks.h"
#include "diagram/unfinished_links.h"
#include "diagram/window_drawing.h"
#include "dialog/progress_messages.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "interaction/canvas_press.h"
#include "interaction/deletion.h"
#include "interaction/deletion_marking.h"
#include "interaction/edit_menu.h"
#include "interaction/element_double_click.h"
#include "interaction/grid_snapping.h"
#include "interaction/object_press.h"
#include "interaction/release.h"
#include "interaction/snapping.h"
#include "menus/interface_files.h"
#include "menus/rescaling.h"
#include "menus/section_routes.h"
#include "menus/select_all.h"
#include "menus/submodel_properties.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/abandoned_moves.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/move_end.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

Term A(const char* text) { return Term::atom(text); }

// A model still in the store: its chain of containers reaches root.
bool exists(const Term& model) { return is_model_class(model); }

bool of_sort(const Term& element, const char* sort) {
    const Term cls = Term::var();
    return find_type(element, cls) && is_class_of_sort(cls, A(sort));
}

// An unbound term passes as a point, because get_edit_model leaves Point unbound when it falls
// back on the window's model. Otherwise a list of exactly two items passes, whatever the items
// are. Callers take a term that fails this test to be an element.
bool is_point(const Term& point) {
    std::vector<Term> xy;
    const Term p = point.deref();
    return p.is_var() || (list_to_vector(p, xy) && xy.size() == 2);
}

// The elements inside Model (Model excluded), sorted by identifier.
std::vector<Term> inside(const Term& model) {
    std::vector<Term> found;
    const Term e = Term::var();
    // Returning false asks for the next answer, so the walk goes through the whole model. The
    // elements are dereferenced as they are stored because e is bound anew for each answer.
    contains(model, e, [&] {
        if (!identical(e.deref(), model.deref())) found.push_back(e.deref());
        return false;
    });
    sort_terms(found, true);
    return found;
}

// Drops the recorded point, for commands that act on the whole target model wherever the press
// was.
std::optional<Term> target_model(const Term& window) {
    const Term model = Term::var();
    if (!get_edit_model(window, model, Term::var())) return std::nullopt;
    return model.deref();
}

Term caption_of(const char* command) { return Term::atom_from_internal(expand_message(A(command))); }

// The message goes out before the target is looked up, so it is sent even when there turns out to
// be no model and the result is false. The mode word is what tells selecting ("seln") from
// clearing ("base").
bool select_in(const Term& window, const char* key, const char* mode) {
    ProgressBoxOpen box(window);
    reassure_user(A(key), Term(atoms::nil));
    const std::optional<Term> model = target_model(window);
    if (!model) return false;
    hooks::select_all_in(*model, A(mode));
    box.close();
    return true;
}

// The element whose properties a press on empty canvas, or no press,
// opens: the first selected box, else the first line at level 1, else the
// model.
Term chosen_element(const Term& model) {
    const std::vector<Term> elements = inside(model);
    // Two passes, so that a selected box wins even when a selected line sorts before it. Boxes are
    // looked for at highlight level 0 and lines at level 1; a line highlighted only at level 0 is
    // passed over and the model is the answer.
    for (const Term& e : elements)
        if (get_highlit_obj(Term::integer(0), e) && of_sort(e, "box")) return e;
    for (const Term& e : elements)
        if (get_highlit_obj(Term::integer(1), e) && of_sort(e, "line")) return e;
    return model.deref();
}

}  // namespace

bool get_edit_model(const Term& window, const Term& model, const Term& point) {
    const Term m = Term::var(), p = Term::var();
    // Fresh variables keep the caller's terms unbound until the recorded model is known to exist.
    // A record of a model that is gone falls through to the window, but a live one settles the
    // matter: if it does not match the arguments, the result is false and the window is not tried.
    if (menu_submodel_is(m, p) && exists(m)) return unify(model, m) && unify(point, p);
    return shows_model(window, model);
}

bool edit_add_component(const Term& window, const Term& item) {
    const Term cls = item.deref();
    if (!cls.is_atom() || !(is_class_of_sort(cls, A("box")) || is_class_of_sort(cls, A("line")))) return false;
    const Term model = Term::var(), point = Term::var();
    if (!get_edit_model(window, model, point)) return false;
    // The press's changes wait for the release that ends the move: raising
    // before that, they go back with the error.
    OwnChanges adding(toplevel_holding(model));
    // The press calls below take no class argument. This fact carries the class to them, so it has
    // to be in the store before they run.
    facts().assertz(Term::compound("instant_link", {cls}));
    const Term x = Term::var(), y = Term::var();
    // The recorded press must be fetched first, since it binds x and y. A coordinate pair or an
    // unbound point replays the press by position alone; an element is handed to click_on together
    // with the position.
    const bool pressed =
        get_original_click(x, y) && (is_point(point) ? click(x, y, Term::integer(0))
                                                     : click_on(Term::list({x, y}), point, Term::integer(0)));
    if (!pressed || !unclick()) {
        // An entry that added nothing leaves no class for a later press to add.
        facts().retractall(Term::compound("instant_link", {Term::var()}));
        return false;
    }
    // A primitive box class is finished with one release. For a line class, or a box class that is
    // not primitive, the fact is asserted after the release so that it is there for the next
    // press.
    if (!(is_primitive(cls) && is_class_of_sort(cls, A("box"))))
        facts().assertz(Term::compound("instant_link", {cls}));
    return true;
}

bool edit_reroute(const Term& window) {
    ProgressBoxOpen box(window);
    reassure_user(A("pl_action"), Term::list({caption_of("reroute")}));
    const std::optional<Term> model = target_model(window);
    if (!model) return false;
    OwnChanges rerouting(toplevel_holding(*model));
    std::vector<Term> lines;
    for (const Term& e : inside(*model))
        if (of_sort(e, "line") && appears(e) && doomed(e)) lines.push_back(e);
    // Without a doomed line the routing is skipped, but the move is still closed, unfinished lines
    // are still removed and the command still succeeds.
    if (!lines.empty()) reroute_sections(Term::list(lines));
    finish_own_move(rerouting, *model, Term::integer(0));
    remove_old_incomplete();
    box.close();
    return true;
}

bool edit_snap(const Term& window) {
    const std::optional<Term> model = target_model(window);
    if (!model) return false;
    OwnChanges snapping(toplevel_holding(*model));
    const Term h = Term::var(), v = Term::var();
    // This both tests for a recorded pitch and takes it out of the store, binding h and v to its
    // two values. Without one the command stops before any component has moved.
    if (!facts().retract(Term::compound("grid_pitch_is", {h, v}))) return false;
    // The values are copied out of h and v now, since this term has to outlast the snapping and go
    // back into the store unchanged.
    const Term recorded = Term::compound("grid_pitch_is", {h.deref(), v.deref()});
    set_snap();
    resnap(*model, Term::integer(1));
    // Whatever pitch is in force after the snapping is cleared first, so that the restored fact
    // stands alone. With grid_pitch_is(5, 5) recorded, that is again the one pitch in the store
    // when the rerouting starts.
    facts().retractall(Term::compound("grid_pitch_is", {Term::var(), Term::var()}));
    facts().assertz(recorded);
    // The reroute looks the target up again, and its result is the result of the whole command.
    return edit_reroute(window);
}

bool edit_delete(const Term& window) {
    ProgressBoxOpen box(window);
    reassure_user(A("pl_action"), Term::list({caption_of("delete")}));
    const std::optional<Term> model = target_model(window);
    if (!model || !delete_as_one_move(*model)) return false;
    box.close();
    return true;
}

bool delete_as_one_move(const Term& model) {
    OwnChanges deletion(toplevel_holding(model));
    // Leaving here skips the move end, so a deletion that finds nothing does not close a move.
    if (!delete_net(model)) return false;
    finish_own_move(deletion, model, Term::integer(1));
    return true;
}

bool edit_select_all(const Term& window) { return select_in(window, "pl_selall", "seln"); }

bool edit_deselect_all(const Term& window) { return select_in(window, "pl_unselall", "base"); }

bool edit_invert_selection(const Term& window) {
    ProgressBoxOpen box(window);
    reassure_user(A("pl_invsel"), Term(atoms::nil));
    const std::optional<Term> model = target_model(window);
    if (!model) return false;
    invert_seln_in(*model);
    box.close();
    return true;
}

bool edit_properties(const Term& window) {
    const Term model = Term::var(), point = Term::var();
    if (!get_edit_model(window, model, point)) return false;
    const Term element = is_point(point) ? chosen_element(model) : point.deref();
    // With the class already bound, find_type serves as a test and not as a lookup.
    if (find_type(element, A("submodel"))) return set_properties(window, element);
    return doubleclick_on(element);
}

bool edit_flip(const Term& window, const Term& direction) {
    const Term d = direction.deref();
    if (!d.is_atom(Atom("flip_h")) && !d.is_atom(Atom("flip_v"))) return false;
    const Term model = Term::var();
    if (!shows_model(window, model)) return false;
    // A flip that raises takes its changes back with the error, and its
    // windows are drawn again from the model as it was.
    OwnChanges flip(toplevel_holding(model));
    // A false result here does not end the command: the links are then made to follow from this
    // place, and in both cases the windows are redrawn and the move is closed.
    if (!flip_innards(model, d)) hooks::make_links_follow(model);
    for (const Term& w : windows_showing(model)) redraw_window(w);
    redisplay(model);
    finish_own_move(flip, model, Term::integer(0));
    return true;
}

}  // namespace eng
