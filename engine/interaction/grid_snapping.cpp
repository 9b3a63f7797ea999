/*
 * Holds one pitch for each axis in the fact store and rounds coordinates to it. check_snap clears
 * the old fact, then adds (1, 1) itself or leaves that to set_snap. snap_to_grid reads the first
 * fact and hands the pitch to snap_list, which recurses down the list and builds a new one. Until
 * check_snap or set_snap has run there is no fact, and pairs come back unrounded.
 */
#include "interaction/grid_snapping.h"

#include <cmath>

#include "frontend/frontend_wrappers.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom pitch_a("grid_pitch_is");

void add_pitch(const Term& h, const Term& v) { facts().assertz(Term::compound(pitch_a, {h, v})); }

bool positive_number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return v.as_int() > 0;
    if (v.is_float()) return std::isfinite(v.as_float()) && v.as_float() > 0;
    return false;
}

double value_of(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float()) return v.as_float();
    throw_type_error("evaluable", v);
}

// Pitch times the nearest whole number of pitches to the coordinate,
// halves to the even one; an integer when the pitch is one.
Term snapped(const Term& coordinate, const Term& pitch) {
    // With the default rounding mode and pitch 10, 15 gives 1.5 steps, then 2, then 20; 25 gives
    // 2.5, also 2, and again 20. With pitch 1, 12.7 still becomes 13.
    const double steps = std::nearbyint(value_of(coordinate) / value_of(pitch));
    if (pitch.deref().is_int()) return Term::integer(static_cast<int64_t>(steps) * pitch.deref().as_int());
    return Term::flt(steps * pitch.deref().as_float());
}

std::optional<Term> snap_list(const Term& in, const Term& h, const Term& v, bool pitched) {
    const Term& list = in.deref();
    if (list.is_nil()) return list;
    if (!list.is_cons()) return std::nullopt;
    const Term& rest = list.arg(1).deref();
    if (rest.is_cons()) {
        if (!pitched) return list;
        // The tail goes first, so a bad ending fails the whole list before this pair is read as
        // numbers: [10, 20, 30] reaches [30], whose 30 is no list.
        const std::optional<Term> tail = snap_list(rest.arg(1), h, v, pitched);
        if (!tail) return std::nullopt;
        return Term::cons(snapped(list.arg(0), h), Term::cons(snapped(rest.arg(0), v), *tail));
    }
    if (!rest.is_nil()) return std::nullopt;
    const std::optional<Term> inner = snap_list(list.arg(0), h, v, pitched);
    if (!inner) return std::nullopt;
    return Term::list({*inner});
}

}  // namespace

bool grid_pitch_is(const Term& h, const Term& v, Cont k) {
    return facts().enumerate(Term::compound(pitch_a, {h, v}), k);
}

bool grid_pitch_is(const Term& h, const Term& v) { return facts().first(Term::compound(pitch_a, {h, v})); }

void check_snap() {
    // set_snap only appends and readers take the first fact, so an old pitch left here would win
    // over the new one.
    facts().retractall(Term::compound(pitch_a, {Term::var(), Term::var()}));
    const Term snap = tk_get_pref(Term::atom("gridSnap")).deref();
    if (snap.is_int() && snap.as_int() == 0)
        add_pitch(Term::integer(1), Term::integer(1));
    else
        set_snap();
}

void set_snap() {
    const Term h = tk_get_pref(Term::atom("gridH"));
    const Term v = tk_get_pref(Term::atom("gridV"));
    if (positive_number(h) && positive_number(v))
        add_pitch(h, v);
    else
        add_pitch(Term::integer(1), Term::integer(1));
}

std::optional<Term> snap_to_grid(const Term& in) {
    const Term h = Term::var(), v = Term::var();
    TrailScope undo;
    const bool pitched = grid_pitch_is(h, v);
    return snap_list(in, h.deref(), v.deref(), pitched);
}

bool snap_to_grid(const Term& in, const Term& out) {
    const std::optional<Term> snapped = snap_to_grid(in);
    return snapped && unify(*snapped, out);
}

}  // namespace eng
