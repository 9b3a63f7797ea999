/*
 * Decides whether a value of one array type fits where another is expected, answering with the
 * empty list or an error term. check_unit opens a trail scope and runs check_in_stages, which
 * splits both types into sizes and base, compares the sizes, reduces the expected base and then
 * tries promotion and conversion. match_all_units applies check_unit to neighbouring types at
 * strictness 2.
 */
#include "editing/unit_checks.h"


#include "equations/units.h"
#include "equations/value_types.h"
#include "support/array_types.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

struct Names {
    Atom any{"any"}, boolean{"boolean"}, cond_spec{"cond_spec"}, int_{"int"}, uint64{"uint64_t"}, n{"n"}, a{"a"},
        real{"real"};
    Atom mismatched_arrays{"mismatched_arrays"}, unknown_unit{"unknown_unit"},
        bad_subexp_in_unit{"bad_subexp_in_unit"}, bad_type_conversion{"bad_type_conversion"},
        needs_conversion{"needs_conversion"}, mismatched_dimensions{"mismatched_dimensions"};
};

const Names& names() {
    static const Names instance;
    return instance;
}

Term no_error() { return Term(atoms::nil); }
Term one() { return Term::integer(1); }

// A base checked as a value type rather than as a unit expression.
bool is_value_type(const Term& base) {
    const Names& x = names();
    const Term& b = base.deref();
    if (b.is_atom()) {
        const Atom at = b.as_atom();
        return at == x.any || at == x.boolean || at == x.cond_spec || at == x.int_ || at == x.uint64;
    }
    return b.is_compound(x.n, 1) || b.is_compound(x.a, 1);
}

// The first reduction of a unit, copied out of the bindings that made it.
std::optional<UnitsReport> first_report(const Term& units) {
    std::optional<UnitsReport> first;
    check_and_report_units(units, [&](const UnitsReport& report) {
        first = UnitsReport{report.base_units ? std::optional<Term>(copy_term(*report.base_units)) : std::nullopt,
                            copy_term(report.factor)};
        // Returning true ends the enumeration, so a later reduction cannot overwrite the first.
        return true;
    });
    return first;
}

// The unit in base units when its first reduction gives a numeric factor,
// else the unit itself.
Term reduced_or_itself(const Term& units) {
    const auto report = first_report(units);
    return report && report->base_units && report->factor.deref().is_number() ? *report->base_units : units;
}

Term expected_shown(const Term& expected) {
    const Term& e = expected.deref();
    return e.is_int() && e.as_int() == 1 ? Term(names().real) : expected;
}

// The check proper; bindings made here are the caller's to undo.
Term check_in_stages(const Term& unit, const Term& expected, int64_t strictness) {
    const Names& x = names();
    const ArrayLayers u = analyze_array(unit), e = analyze_array(expected);
    const Term unit_sizes = Term::list(u.sizes), expected_sizes = Term::list(e.sizes);
    // This may bind size variables in either type; the bindings hold for the later stages and are
    // undone when the scope in check_unit closes.
    if (!unify(unit_sizes, expected_sizes))
        return Term::compound(x.mismatched_arrays, {expected, expected_sizes, unit_sizes});

    // For a value type both keep the expected base. For a unit, kind becomes real and
    // expected_reduced the base units, which only the last error term uses.
    Term kind = e.base, expected_reduced = e.base;
    if (!is_value_type(e.base)) {
        kind = Term(x.real);
        const auto report = first_report(e.base);
        if (!report) return Term::compound(x.unknown_unit, {e.base});
        if (!report->factor.deref().is_number()) return Term::compound(x.bad_subexp_in_unit, {report->factor, e.base});
        expected_reduced = *report->base_units;
    }
    // At strictness 0 the unit's own base has not been looked at: only the sizes and the expected
    // base were checked.
    if (strictness == 0) return no_error();

    const Term shared = Term::var();
    if (!promote_arg(u.base, kind, shared, one())) return Term::compound(x.bad_type_conversion, {u.base, kind});
    // A value type has no dimensions to compare, so it is finished once promotion succeeds,
    // whatever the strictness.
    if (strictness == 1 || !kind.deref().is_atom(x.real)) return no_error();

    // A shared unit still unbound after promotion gives nothing to convert, so it is reported as
    // mismatched dimensions, as is a failed conversion.
    if (!shared.deref().is_var()) {
        if (const auto converted = get_conversion(one(), shared, e.base)) {
            if (strictness == 2 || identical(*converted, one())) return no_error();
            return Term::compound(x.needs_conversion, {expected_shown(expected), e.base, u.base});
        }
    }
    return Term::compound(x.mismatched_dimensions,
                          {expected_shown(expected), expected_reduced, u.base, reduced_or_itself(u.base)});
}

}  // namespace

Term check_unit(const Term& unit, const Term& expected, int64_t strictness) {
    TrailScope scope;  // a check: the caller's variables stay as they were
    return check_in_stages(unit, expected, strictness);
}

std::optional<Term> match_all_units(const std::vector<Term>& types) {
    // This guard must come before the loop, because size() - 1 would wrap around for an empty
    // list.
    if (types.empty()) return std::nullopt;
    // With three types, i is 1 and then 0, so the second is checked against the third before the
    // first against the second. A single type skips the loop and agrees.
    for (std::size_t i = types.size() - 1; i-- > 0;) {
        Term error = check_unit(types[i], types[i + 1], 2);
        if (!error.deref().is_nil()) return error;
    }
    return no_error();
}

}  // namespace eng
