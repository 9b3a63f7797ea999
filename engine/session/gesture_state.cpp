/*
 * Keeps the state of a gesture as facts in the shared store, so it outlasts the calls that set it.
 * Points, offsets and objects have one fact per name, which a setter replaces and a getter unifies
 * with its arguments. The parts of an unfinished drawing instead pile up until they are cleared
 * together.
 */
#include "session/gesture_state.h"

#include "session/session_facts.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom original_click_are("original_click_are"), start_coords_are("start_coords_are"),
    current_coords_are("current_coords_are"), border_offsets_are("border_offsets_are"),
    line_start_obj_is("line_start_obj_is"), moving_obj_is("moving_obj_is"), line_finish_obj_is("line_finish_obj_is"),
    incomplete("incomplete");

}  // namespace

void set_original_click(const Term& x, const Term& y) { set_single_fact(original_click_are, {x, y}); }
bool get_original_click(const Term& x, const Term& y) { return get_single_fact(original_click_are, {x, y}); }
void set_start_coords(const Term& x, const Term& y) { set_single_fact(start_coords_are, {x, y}); }
bool get_start_coords(const Term& x, const Term& y) { return get_single_fact(start_coords_are, {x, y}); }
void set_current_coords(const Term& x, const Term& y) { set_single_fact(current_coords_are, {x, y}); }
bool get_current_coords(const Term& x, const Term& y) { return get_single_fact(current_coords_are, {x, y}); }

// For a box [10, 20, 110, 70] pressed at (30, 25) the offsets are 20, 5, 80 and 45. With the
// pointer at (40, 35) they give back [20, 30, 120, 80], the box moved by 10 both ways.
void set_border_offsets(const Term& left, const Term& top, const Term& right, const Term& bottom) {
    set_single_fact(border_offsets_are, {left, top, right, bottom});
}

bool get_border_offsets(const Term& left, const Term& top, const Term& right, const Term& bottom) {
    return get_single_fact(border_offsets_are, {left, top, right, bottom});
}

void set_line_start_obj(const Term& object) { set_single_fact(line_start_obj_is, {object}); }
// The value names an object and not a point, hence get_element_fact in place of get_single_fact.
bool get_line_start_obj(const Term& object) { return get_element_fact(line_start_obj_is, object); }
void set_moving_obj(const Term& object) { set_single_fact(moving_obj_is, {object}); }
bool get_moving_obj(const Term& object) { return get_element_fact(moving_obj_is, object); }
void set_line_finish_obj(const Term& object) { set_single_fact(line_finish_obj_is, {object}); }
bool get_line_finish_obj(const Term& object) { return get_element_fact(line_finish_obj_is, object); }

// Appended without a look at what is stored, so order is kept and an equal part is added again.
void add_incomplete(const Term& part) { facts().assertz(Term::compound(incomplete, {part})); }

bool get_incomplete(const Term& part, Cont k) { return facts().enumerate(Term::compound(incomplete, {part}), k); }

bool get_incomplete(const Term& part) { return facts().first(Term::compound(incomplete, {part})); }

// The fresh variable matches every part, whatever its shape.
void clear_incomplete() { facts().retractall(Term::compound(incomplete, {Term::var()})); }

}  // namespace eng
