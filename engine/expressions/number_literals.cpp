/*
 * Decodes literal constants into values and types, and list constants into sizes as well.
 * add_zeros takes one constant of either kind: a scalar goes to decode_number, a list to
 * add_zeros_all, which calls add_zeros again for each element and then folds the level from its
 * last element to its first. Scalars are read either from the grid around the component or through
 * the dimension look-up. The decoders work inside a TrailScope that is kept only on success, so an
 * early return takes back whatever was bound on the way.
 */
#include "expressions/number_literals.h"

#include <optional>
#include <vector>

#include "editing/location_kinds.h"
#include "editing/inherited_settings.h"
#include "equations/dimension_specs.h"
#include "equations/unit_names.h"
#include "equations/units.h"
#include "equations/value_types.h"
#include "model/drawing_containment.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom row_count("row_count"), column_count("column_count");
const Atom rect_grid("rect_grid"), hex_grid("hex_grid");
const Atom const_int("const_int"), real("real"), int_("int"), any("any"), dummy("dummy"), n_("n"), no("No");

// It never returns, and callers depend on that: the code after a failed check reads the very
// values the check was about.
[[noreturn]] void raise(const char* key, std::initializer_list<Term> args) {
    raise_exception(Term::compound(key, args));
}

bool is_zero(const Term& t) {
    const Term& n = t.deref();
    return (n.is_int() && n.as_int() == 0) || (n.is_float() && n.as_float() == 0.0);
}

// The rows and columns of the first submodel, from the component outward,
// that is laid out as a rectangular or hexagonal grid.
std::optional<Term> grid_of(const Term& component) {
    const Term& c = component.deref();
    if (!c.is_atom()) return std::nullopt;
    for (Atom level : enclosing(c.as_atom())) {
        const Term interpretation = Term::var();
        // Each level gets a fresh variable, so what one submodel's reading bound cannot constrain
        // the next.
        if (!ready_type(Term(level), interpretation)) continue;
        const Term& i = interpretation.deref();
        if (i.is_compound(rect_grid, 2) || i.is_compound(hex_grid, 2)) return i;
    }
    return std::nullopt;
}

bool decode_grid_count(const Term& literal, const Term& component, const Term& value, const Term& type) {
    const auto grid = grid_of(component);
    if (!grid) raise("not_in_grid", {literal});
    // Inside rect_grid(4, 6), row_count('') gives 4 and column_count('') gives 6.
    const Term& count = literal.is_compound(row_count, 1) ? grid->arg(0) : grid->arg(1);
    return unify(value, count) && unify(type, Term(const_int));
}

bool is_grid_count(const Term& literal) {
    // The argument must be the empty atom; with any other argument the term goes to the dimension
    // look-up like an ordinary literal.
    return (literal.is_compound(row_count, 1) || literal.is_compound(column_count, 1)) &&
           literal.arg(0).is_atom(atoms::empty);
}

bool decode_resolved(const Term& literal, const Term& component, const Term& phase, const Term& value,
                     const Term& type) {
    const Term sizes = Term::var(), specs = Term::var(), types = Term::var();
    if (!get_actual_size(component, literal, Quoting::quoted, sizes, specs, types)) return false;
    std::vector<Term> s, l, t;
    // The three lists describe the same dimensions in parallel, and each must hold exactly one
    // entry before the first elements are used below.
    if (!list_to_vector(sizes, s) || !list_to_vector(specs, l) || !list_to_vector(types, t) || s.size() != 1 ||
        l.size() != 1 || t.size() != 1)
        raise("not_single_fixed_dimension", {literal, sizes});
    // Where units are on, a zero (0 or 0.0) takes real in place of the looked-up type, and
    // compare_type later recognises it by that.
    const Term provisional = is_zero(literal) && units_in_use(component) ? Term(real) : t[0];
    const Term decoded_type = Term::var();
    if (!remove_physical_units_if_disabled(component, provisional, decoded_type)) return false;
    Term decoded_value = s[0];
    // A trial compile keeps the symbolic form: type n(E) gives E, any other type gives the
    // specification. A build keeps the resolved size.
    if (phase.is_atom(dummy)) {
        const Term& dt = decoded_type.deref();
        decoded_value = dt.is_compound(n_, 1) ? dt.arg(0) : l[0];
    }
    return unify(value, decoded_value) && unify(type, decoded_type);
}

// One decoded element of a list level.
struct Element {
    // Kept so that a size mismatch can report the list from this element on.
    Term cell;  // the list from this element on
    Term value;
    Term inner_sizes;
    Term type;
};

// The type the comparison of a level uses for an element: a zero, typed
// real where units are on, counts as an int.
Term compare_type(const Term& element_type) {
    return element_type.is_atom(real) ? Term(int_) : element_type.deref();
}

}  // namespace

bool decode_number(const Term& literal, const Term& component, const Term& phase, const Term& value,
                   const Term& type) {
    const Term& lit = literal.deref();
    if (lit.is_var()) return false;
    TrailScope undo;
    const bool decoded = is_grid_count(lit) ? decode_grid_count(lit, component, value, type)
                                            : decode_resolved(lit, component, phase, value, type);
    if (decoded) undo.keep();
    return decoded;
}

bool add_zeros(const Term& constant, const Term& component, const Term& phase, const Term& values,
               const Term& sizes, const Term& type) {
    const Term& c = constant.deref();
    TrailScope undo;
    bool ok;
    if (c.is_nil() || c.is_cons()) {
        // The sizes go into a fresh variable first, so a list that is too short raises
        // bad_array_size instead of merely failing against sizes the caller has already bound.
        const Term level_sizes = Term::var();
        ok = add_zeros_all(c, component, phase, values, level_sizes, type);
        if (ok) {
            const Term& count = level_sizes.deref().arg(0).deref();
            // Both [] with count 0 and [5] with count 1 raise. Nested lists pass through here too,
            // so an inner level is checked before the one around it.
            if (!count.is_int() || count.as_int() <= 1) raise("bad_array_size", {c, count});
            ok = unify(sizes, level_sizes);
        }
    } else {
        ok = unify(sizes, Term(atoms::nil)) && decode_number(c, component, phase, values, type);
    }
    if (ok) undo.keep();
    return ok;
}

bool add_zeros_all(const Term& list, const Term& component, const Term& phase, const Term& values,
                   const Term& sizes, const Term& type) {
    TrailScope undo;
    std::vector<Element> elements;
    Term cell = list.deref();
    for (; cell.is_cons(); cell = cell.arg(1).deref()) {
        Element e{cell, Term::var(), Term::var(), Term::var()};
        if (!add_zeros(cell.arg(0), component, phase, e.value, e.inner_sizes, e.type)) return false;
        elements.push_back(e);
    }
    // A list with an open or improper tail fails, even if all its elements were decoded.
    if (!cell.is_nil()) return false;
    // The level folded from its end: what the elements after each one give.
    Term rest_values(atoms::nil), rest_type(any), rest_inner = Term::var();
    int64_t count = 0;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!unify(it->inner_sizes, rest_inner)) raise("cannot_combine_argument_dimensions", {it->cell});
        const Term own = compare_type(it->type);
        Term common;
        // This direction is tried first, so the earlier element's type wins when both promote to
        // each other.
        if (promote_unit(rest_type, own)) {
            common = own;
        } else if (promote_unit(own, rest_type)) {
            common = rest_type;
        } else {
            const Term& rest = it->cell.arg(1);
            raise("mismatched_units", {Term::atom("list_parts"), Term::list({Term::list({it->cell.arg(0)}), rest}),
                                       Term::list({own, rest_type}), Term::atom("compatible")});
        }
        rest_values = Term::cons(it->value, rest_values);
        rest_type = common;
        ++count;
    }
    const Term level_sizes = Term::cons(Term::integer(count), rest_inner);
    if (!unify(values, rest_values) || !unify(sizes, level_sizes) || !unify(type, rest_type)) return false;
    undo.keep();
    return true;
}

bool remove_physical_units_if_disabled(const Term& component, const Term& units, const Term& result) {
    const Term& u = units.deref();
    bool physical_off = false;
    if (!u.is_var()) {
        // The scope is never kept: only the yes or no survives, not the bindings made by the two
        // tests. A unit counts as physical when it has a conversion to itself.
        TrailScope undo;
        physical_off = use_units_in(component, Term(no)) && get_conversion(Term::atom("x"), u, u).has_value();
    }
    return unify(result, physical_off ? Term::integer(1) : standard_name(u));
}

}  // namespace eng
