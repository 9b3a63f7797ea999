// Probe goals over the constructors: components, links and their captions,
// implicit function nodes and default units, border nodes and their
// places, top-level models and model fragments, and the session, drawing
// and window stand-ins they reach through hooks.
#include "diagram/window_drawing.h"
#include "editing/border_nodes.h"
#include "editing/desktop.h"
#include "editing/implicit_functions.h"
#include "editing/model_fragments.h"
#include "editing/new_components.h"
#include "editing/session_services.h"
#include "interaction/model_windows.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_component_goals() {
    // get_abbrev takes just the input and returns its answer, which unify_found then matches
    // against the last argument. Functions such as make_node below receive every argument as a
    // term and do any binding themselves.
    register_probe_goal("get_abbrev", 2, [](const Term& g) { return unify_found(g.arg(1), get_abbrev(g.arg(0))); });
    register_probe_goal("unique_name_for_new", 3,
                        [](const Term& g) { return unify_found(g.arg(2), unique_name_for_new(g.arg(0), g.arg(1))); });
    register_probe_goal("make_node", 3, [](const Term& g) { return make_node(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("new_line", 5,
                        [](const Term& g) { return new_line(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_goal("add_line_attributes", 2,
                        [](const Term& g) { return add_line_attributes(g.arg(0), g.arg(1)); });
    register_probe_goal("change_class", 3, [](const Term& g) { return change_class(g.arg(0), g.arg(1), g.arg(2)); });
}

// Most of these functions take terms throughout and report success as a bool. convert_refs differs
// in both ways: it wants a native integer and returns its result.
void register_implicit_function_goals() {
    register_probe_goal("add_implicit_function", 2,
                        [](const Term& g) { return add_implicit_function(g.arg(0), g.arg(1)); });
    register_probe_goal("default_units", 3, [](const Term& g) { return default_units(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("units_from_context", 4,
                        [](const Term& g) { return units_from_context(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("units_match_context", 4,
                        [](const Term& g) { return units_match_context(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    // The second argument goes through int_arg because convert_refs takes a number there, and the
    // third is matched with what it returns.
    register_probe_goal("convert_refs", 3, [](const Term& g) {
        return unify_found(g.arg(2), convert_refs(g.arg(0), int_arg(g.arg(1))));
    });
    register_probe_goal("oblitterfry", 1, [](const Term& g) { return oblitterfry(g.arg(0)); });
}

// Turns a box term into a Box for functions that take native values. A term that box_of refuses
// raises a type error, so a query can tell a malformed box from a goal that is merely false. The
// throw also guards the dereference below it.
Box box_arg(const Term& t) {
    const std::optional<Box> box = box_of(t);
    if (!box) throw_type_error("box", t);
    return *box;
}

// A point [X, Y], read as the first corner of the box [X, Y, X, Y].
Point point_arg(const Term& t) {
    // The size is looked at only once the list conversion has succeeded, and any length but two is
    // an error, so xy[0] and xy[1] exist below.
    std::vector<Term> xy;
    if (!list_to_vector(t, xy) || xy.size() != 2) throw_type_error("point", t);
    // Going through box_arg applies the same coordinate reading to points as to boxes. For [3, 7]
    // the box is [3, 7, 3, 7], and its first two entries give x = 3 and y = 7. If the coordinates
    // are refused, the error names a box and carries the four-entry list.
    const Box box = box_arg(Term::list({xy[0], xy[1], xy[0], xy[1]}));
    return {box[0], box[1]};
}

void register_border_goals() {
    register_probe_goal("make_border_node", 3,
                        [](const Term& g) { return make_border_node(g.arg(0), g.arg(1), g.arg(2)); });
    // along_of_point(Box, [X, Y], Along), point_of_along(Box, Along, [X, Y])
    register_probe_goal("along_of_point", 3, [](const Term& g) {
        // The position along the border comes back as an integer term, the same kind
        // point_of_along reads through int_arg, so one goal's output can be fed to the other.
        return unify(g.arg(2), Term::integer(along_of_point(box_arg(g.arg(0)), point_arg(g.arg(1)))));
    });
    register_probe_goal("point_of_along", 3, [](const Term& g) {
        const Point p = point_of_along(box_arg(g.arg(0)), int_arg(g.arg(1)));
        // Both coordinates are returned as floats, even when whole. In standard Prolog 10 and 10.0
        // do not unify, so a query that states the expected point should write it with floats.
        return unify(g.arg(2), Term::list({Term::flt(p.x), Term::flt(p.y)}));
    });
}

void register_desktop_goals() {
    register_probe_goal("make_desktop", 2, [](const Term& g) { return make_desktop(g.arg(0), g.arg(1)); });
    register_probe_goal("make_desktop_node", 2, [](const Term& g) { return make_desktop_node(g.arg(0), g.arg(1)); });
    register_probe_goal("make_blind_level", 3,
                        [](const Term& g) { return make_blind_level(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_stand_in_goals() {
    register_probe_goal("redraw_window", 1, [](const Term& g) { return redraw_window(g.arg(0)); });
    register_probe_goal("new_window_for", 5, [](const Term& g) {
        return new_window_for(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

// The box sizes the session records, read as they are stored.
void register_session_fact_goals() {
    // The whole goal g, not its separate arguments, is the pattern given to the fact store, so the
    // name and arity registered here must be those of the stored facts. Arguments left open can be
    // filled from each fact in turn through k.
    register_probe_relation("box_size_is", 5, [](const Term& g, Cont k) { return facts().enumerate(g, k); });
}

// The groups do not use one another's registrations while registering, so their order here carries
// no dependency.
void register_constructors_probe_goals() {
    register_session_fact_goals();
    register_component_goals();
    register_implicit_function_goals();
    register_border_goals();
    register_desktop_goals();
    register_stand_in_goals();
}

// Entry point for the whole file: everything above has internal linkage and is reached from this
// object.
const ProbeArea area(&register_constructors_probe_goals);

}  // namespace
}  // namespace eng::probe
