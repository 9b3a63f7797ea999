// The unit algebra.  A unit expression is built from unit names (atoms),
// numbers (the integer 1 is dimensionless), A*B, A/B and A^E with an integer
// E.  It reduces to a reduced expression, the integer 1 or a chain nested
// to the left whose elements are the Base atoms of baseline/2 facts, and a
// factor N/D: one unit of the expression equals N/D units of the reduced
// one.  Names are read through unit_names.h.
//
// Factor terms are built, never evaluated or simplified (V*(1000.0/1.0));
// integers and floats keep their kinds, multiplied as arithmetic does.
#pragma once

#include <cstdint>
#include <optional>

#include "equations/unit_names.h"
#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// The way a factor enters a product: the atom * or /.
enum class Sign : uint8_t { times, divide };

Atom sign_atom(Sign sign);
std::optional<Sign> sign_of(const Term& t);

// combine_signs/3: signs compose as the signs of exponents do.
Sign combine_signs(Sign s1, Sign s2);

// join_without_ones/4: A Sign B, dropping an operand 1 of *.
Term join_without_ones(Sign sign, const Term& a, const Term& b);

// break_product/4: Units as Left Op Right.  A*B and A/B split at their
// operator; A^E with an integer E other than 0 gives A^(E-1)*A (E > 0) or
// A^(E+1)/A (E < 0), an exponent left at 0 becoming the integer 1.  For a
// non-integer E, Left is the atom "with non-integer exponent E" (E written
// by ~w), Right is A and op is empty.  Empty for any other term.
struct Product {
    std::optional<Sign> op;
    Term left;
    Term right;
};
std::optional<Product> break_product(const Term& units);

// select_factor_from/4 with Factor and Sign open: each atomic factor of
// Expression, left to right, with its effective sign and the Rest it leaves
// (Expression = Rest Sign Factor, not simplified: m out of m*s leaves 1*s).
using FactorAnswer = FunctionRef<bool(const Term& factor, Sign sign, const Term& rest)>;
bool select_factor_from(const Term& expression, FactorAnswer k);

// select_factor_from/4 with Factor and Sign given: the Rest left by the
// leftmost occurrence of that factor with that sign, or empty.
std::optional<Term> select_factor_from(const Term& expression, const Term& factor, Sign sign);

// One answer of the reduction.  `d` is empty when a part cannot be reduced:
// `n` is then that part and `result` is left as the caller gave it.
struct Reduction {
    Term result;
    Term n;
    std::optional<Term> d;
    bool reduced() const { return d.has_value(); }
};
using ReductionAnswer = FunctionRef<bool(const Reduction& answer)>;

// add_conversion/6: enters Units with Sign into the reduced expression
// SoFar.  `result` is what the reduced expression must unify with: a fresh
// variable leaves it open, a given term filters the number and base-unit
// readings.  Answers: a number; each reading of an expansion of a name; a
// product, quotient or power (that one answer alone); each base-unit fact
// of a name (a cancelling one is the last answer); and last, always, Units
// itself as the unreduced part.  A name met again inside its own expansion
// is not expanded again.  Expressions nested deeper than max_unit_depth
// raise units_too_deep(Limit).
bool add_conversion(const Term& units, Sign sign, const Term& so_far, const Term& result, ReductionAnswer k);

constexpr int max_unit_depth = 1000;

// get_conversion/4: Value expressed in To, when From and To agree: Value
// itself when the factor is 1, else Value*(N/D).  Empty when they do not
// agree, cannot be reduced, or the factor divides by zero.
std::optional<Term> get_conversion(const Term& value, const Term& from, const Term& to);

// check_and_report_units/3: per reduction answer of the standard name of
// Units, its reduced expression and the float N/D; or, when a part cannot
// be reduced, no base units and that part as the factor.
struct UnitsReport {
    std::optional<Term> base_units;
    Term factor;
};
bool check_and_report_units(const Term& units, FunctionRef<bool(const UnitsReport& answer)> k);
UnitsReport check_and_report_units(const Term& units);  // the first answer

// sort_units/3: Units with factors of one dimension merged or cancelled,
// and the factor term (not evaluated) that takes a value in Units into
// Merged.  Always succeeds.
struct SortedUnits {
    Term merged;
    Term factor;
};
SortedUnits sort_units(const Term& units);

// get_n_times/5: each factor of Expression (left to right) that occurs N
// times with the same sign, with what remains after taking the N occurrences
// out, each time the leftmost.  No answer for N below 1.
bool get_n_times(const Term& expression, int64_t n, FactorAnswer k);

// implode_units/4: Root collects the factors that occur N times (found last
// innermost), Rest is what remains.
struct Imploded {
    Term root;
    Term rest;
};
Imploded implode_units(const Term& expression, int64_t n);

// extract_units_root/4: Root with Root^N matching Units, and the float by
// which a value in Units is multiplied before its N-th root is taken.
// Factors that occur N times as written keep their names; only the rest is
// reduced.  Empty when no reading of the rest reduces.  Raises
// no_nth_root_for_units(Units, N) when the rest has no exact N-th root and
// for a degree N below 1; an N that is no integer raises a type error.
struct UnitsRoot {
    Term root;
    Term factor;
};
std::optional<UnitsRoot> extract_units_root(const Term& units, const Term& n);

// default_tick_is/1: the time unit assumed where a model names none.
Atom default_tick_is();

}  // namespace eng
