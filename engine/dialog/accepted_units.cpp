/*
 * Chooses the units to store for an equation by trying candidates against each type its value
 * promotes to. search_units does the work for both public choosers: type_units gives the outer
 * loop, candidates the inner one, and check_unit judges each pair. Questions to the user are put
 * during that search, so a caller needing the refused units must use units_or_last_refusal and not
 * search a second time. warn_dimless_scaler stands apart and only reports.
 */
#include "dialog/accepted_units.h"

#include <vector>

#include "editing/unit_checks.h"
#include "equations/units.h"
#include "equations/value_types.h"
#include "frontend/messages.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom any_a("any"), int_a("int"), const_int_a("const_int"), const_ratio_a("const_ratio");
const Atom bad_type_conversion_a("bad_type_conversion"), ok_a("ok");

bool is_one(const Term& t) { return t.is_int() && t.as_int() == 1; }

// The types Type promotes to, in promotion order, each once, without the
// constant types, which are never stored as units.
std::vector<Term> type_units(const Term& type) {
    std::vector<Term> found;
    // An unbound type is its own single entry, and no promotion is looked up for it.
    if (type.is_var()) return {type};
    const Term promoted = Term::var();
    // Returning false makes promote_unit go on to the next promotion, so the list fills
    // completely. Each type is copied because the next answer binds the same variable again.
    promote_unit(type, promoted, [&] {
        const Term p = promoted.deref();
        if (p.is_atom(const_int_a) || p.is_atom(const_ratio_a)) return false;
        for (const Term& seen : found)
            if (identical(seen, p)) return false;
        found.push_back(copy_term(p));
        return false;
    });
    return found;
}

// Tells whether the unit algebra can handle these units at all: a conversion that raises counts as
// no, just like one that gives nothing.
bool converts_to_itself(const Term& units) {
    try {
        return get_conversion(Term::integer(1), units, units).has_value();
    } catch (const EngineError&) {
        return false;
    }
}

// The order is the order of preference, and the list is never empty. Typed m with type kg and no
// defaults gives [m, kg]; with default s it gives [m, s], the type's own units being left out. An
// empty field with no defaults gives [kg].
std::vector<Term> candidates(const Term& typed, const Term& defaults, const Term& type_units) {
    std::vector<Term> out;
    if (!typed.is_atom(Atom("")) && !typed.is_atom(any_a)) {
        if (typed.is_atom(int_a) && is_one(type_units)) out.push_back(Term::integer(1));
        if ((is_one(typed) || typed.is_atom(int_a)) && converts_to_itself(type_units))
            out.push_back(type_units);
        out.push_back(typed);
    }
    // A default of 1 counts only for the type int. For type m and default 1 the list ends with m
    // instead.
    if (!defaults.is_var() && !defaults.is_atom(any_a) && (!is_one(defaults) || type_units.is_atom(int_a))) {
        out.push_back(defaults);
        return out;
    }
    out.push_back(type_units);
    return out;
}

// Whether the user would rather have other units than this candidate.
bool user_passes_over(const Term& type_units, const Term& candidate, const Term& defaults, const Term& result) {
    // Only this error is worth a question. A candidate with another error is kept and carries that
    // error along.
    if (!result.is_compound(bad_type_conversion_a, 2)) return false;
    // The default units are taken without asking, even when the type does not convert to them; the
    // error still goes back with them.
    if (!defaults.is_var() && identical(candidate, defaults)) return false;
    const Term answer = query(Term::compound("replace_units", {type_units, candidate}), "question", "fill_equation",
                              Term::list({Term(ok_a), Term::atom("cancel")}));
    return answer.is_atom(ok_a);
}

// The last argument is the strictness: 0 against any, 1 when the default is 1, and 2 for other
// defaults.
Term against_defaults(const Term& units, const Term& defaults) {
    if (defaults.is_var() || defaults.is_atom(any_a)) return check_unit(units, Term(any_a), 0);
    return check_unit(units, defaults, is_one(defaults) ? 1 : 2);
}

// Both can be set, when a candidate is kept after an earlier one was passed over; kept then has
// precedence.
struct UnitsSearch {
    std::optional<AcceptedUnits> kept;
    std::optional<AcceptedUnits> last_passed_over;  // the candidate with its check's result
};

UnitsSearch search_units(const Term& units_term, const Term& default_units, const Term& type, int64_t strictness) {
    const Term typed = units_term.deref(), defaults = default_units.deref();
    UnitsSearch search;
    for (const Term& tu : type_units(type.deref())) {
        for (const Term& c : candidates(typed, defaults, tu)) {
            const Term result = check_unit(tu, c, strictness);
            if (user_passes_over(tu, c, defaults, result)) {
                search.last_passed_over = AcceptedUnits{c, result};
                continue;
            }
            // The defaults are consulted only when the candidate fits the type. Otherwise the type
            // error stands, so the first problem found is the one reported.
            search.kept = result.is_nil() ? AcceptedUnits{c, against_defaults(c, defaults)} : AcceptedUnits{c, result};
            return search;
        }
    }
    // Reached when each candidate was passed over or the type gave no units to try; in the second
    // case both members are empty.
    return search;
}

}  // namespace

std::optional<AcceptedUnits> appropriate_units(const Term& units_term, const Term& default_units, const Term& type,
                                               int64_t strictness) {
    return search_units(units_term, default_units, type, strictness).kept;
}

std::optional<AcceptedUnits> units_or_last_refusal(const Term& units_term, const Term& default_units,
                                                   const Term& type, int64_t strictness) {
    UnitsSearch search = search_units(units_term, default_units, type, strictness);
    return search.kept ? search.kept : search.last_passed_over;
}

void warn_dimless_scaler(const Term& units) {
    // Declared outside the try so that it outlives it.
    UnitsReport report{std::nullopt, Term()};
    try {
        report = check_and_report_units(units);
    } catch (const EngineError&) {
        return;  // units that do not reduce are no scale factor
    }
    if (!report.base_units || !is_one(*report.base_units)) return;
    const Term factor = report.factor.deref();
    if (!factor.is_number()) return;
    // An integer factor is widened first, so 1 and 1.0 both end without a warning, while base 1
    // with factor 0.01 warns.
    const double f = factor.is_int() ? static_cast<double>(factor.as_int()) : factor.as_float();
    if (f == 1.0) return;
    query(Term::compound("is_scale_factor", {units, factor}), "warning", "top", Term::list({Term(ok_a)}));
}

}  // namespace eng
