/*
 * Does the arithmetic of unit expressions built from *, / and integer powers: conversion factors,
 * reduction to base units, merging and roots. Two walks carry it. each_factor lists the factors of
 * an expression with their signs and what remains, while reduce expands names through
 * unit_expansion and folds the bases one by one into a term passed along as so_far, collecting a
 * numerator and a denominator. Answers go to callbacks, where true accepts and false asks for
 * another. Callers must test reduced() before reading d, since a failed reduction is also an
 * answer, with the offending part in n.
 */
#include "equations/units.h"

#include <span>
#include <vector>

#include "support/arithmetic.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/format.h"

namespace eng {
namespace {

const Atom times_a("*");
const Atom divide_a("/");
const Atom power_a("^");
const Atom baseline_a("baseline");
const Atom day_a("day");
const Atom too_deep_a("units_too_deep");
const Atom no_root_a("no_nth_root_for_units");

Term one() { return Term::integer(1); }

// Only the integer 1 is neutral; a float 1.0 is treated as an ordinary factor.
bool is_one(const Term& t) {
    const Term& x = t.deref();
    return x.is_int() && x.as_int() == 1;
}

double number_value(const Term& t) {
    const Term& x = t.deref();
    return x.is_int() ? static_cast<double>(x.as_int()) : x.as_float();
}

Term apply(Sign sign, const Term& a, const Term& b) { return Term::compound(sign_atom(sign), {a, b}); }

// N and D keep the kinds of their parts, as arithmetic multiplies them.
Term multiply(const Term& a, const Term& b) { return evaluate(apply(Sign::times, a, b)); }
Term float_divide(const Term& a, const Term& b) { return evaluate(apply(Sign::divide, a, b)); }

// Every walk over a unit expression counts its nesting: a unit text deep
// enough to exhaust the machine stack (m^100000000, or a product of many
// thousand factors) is refused with an error rather than crashing.
void check_depth(int depth) {
    // The outermost call has depth 0. m^5 reaches depth 5, as it is peeled through m^4 down to m^1
    // and then to the 1 beside the last m.
    if (depth > max_unit_depth) raise_exception(Term::compound(too_deep_a, {Term::integer(max_unit_depth)}));
}

// Offers the left operand's factors, then the right's, giving with each the expression without it.
// In (a*b)/c, taking a leaves (1*b)/c; the 1 may stay, since a later walk passes over it.
bool each_factor(const Term& expression, int depth, FactorAnswer k) {
    check_depth(depth);
    const Term x = expression.deref();
    if (is_one(x)) return false;
    if (x.is_atomic()) return k(x, Sign::times, one());
    const auto product = break_product(x);
    // A non-integer power is no product of factors.
    if (!product || !product->op) return false;
    const Sign op = *product->op;
    if (each_factor(product->left, depth + 1, [&](const Term& f, Sign s, const Term& left_rest) {
            return k(f, s, apply(op, left_rest, product->right));
        }))
        return true;
    // A factor that leaves nothing of the right operand is the last answer.
    bool last = false, satisfied = false;
    const bool stopped = each_factor(product->right, depth + 1, [&](const Term& f, Sign s, const Term& right_rest) {
        // When the right operand is used up, the left one alone is the rest, not left*1; thus m*m
        // without both its factors ends as the plain integer 1 that extract_units_root tests for.
        // In a/(b/c) the factor c gets the sign * and leaves a/b.
        if (!is_one(right_rest)) return k(f, combine_signs(op, s), apply(op, product->left, right_rest));
        last = true;
        satisfied = k(f, combine_signs(op, s), product->left);
        return true;
    });
    // The callback above returns true to end the inner walk even when k declined, so k's own
    // verdict is handed on instead.
    return last ? satisfied : stopped;
}

// A number, or a power with the integer exponent 0 (dimensionless, 1.0).
std::optional<Term> number_reading(const Term& u) {
    if (u.is_number()) return u;
    if (u.is_compound(power_a, 2) && u.arg(1).is_int() && u.arg(1).as_int() == 0) return Term::flt(1.0);
    return std::nullopt;
}

// The names whose expansions are being reduced on the way to this call; a
// name met again inside its own expansion (a definition that refers to
// itself) is not expanded again, so such a library cannot loop.
struct Expanding {
    // Each link lives in the stack frame of the reduce call that expands the name and points
    // outward, so it must not outlive that call.
    Atom name;
    const Expanding* outer;
};

bool being_expanded(const Expanding* chain, Atom name) {
    for (; chain; chain = chain->outer)
        if (chain->name == name) return true;
    return false;
}

bool reduce(const Term& units, Sign sign, const Term& so_far, const Term& result, const Expanding* chain,
            int depth, ReductionAnswer k);

// Case 3: Left with the result open, its first answer; then Right into it
// under the caller's result.  One answer only.
bool reduce_product(const Product& product, Sign sign, const Term& so_far, const Term& result,
                    const Expanding* chain, int depth, ReductionAnswer k) {
    // No operator means a power with a non-integer exponent; left then holds the message text,
    // which goes out as the failure.
    if (!product.op) return k(Reduction{result, product.left, std::nullopt});
    const TrailMark mark = trail().mark();
    std::optional<Reduction> left;
    // With a callback that accepts, reduce gives an answer, if only the failure at its end, so
    // left is set after this call.
    reduce(product.left, sign, so_far, Term::var(), chain, depth + 1, [&](const Reduction& r) {
        left = r;
        return true;
    });
    bool satisfied = false;
    if (!left->reduced()) {
        satisfied = k(Reduction{result, left->n, std::nullopt});
    } else {
        // The left result becomes so_far for the right. For km/m into 1, with one base for m, the
        // left gives n 1000.0 and leaves that base; the right, under the sign /, cancels it, so
        // the answer has n 1000.0 and d 1.0.
        reduce(product.right, combine_signs(sign, *product.op), left->result, result, chain, depth + 1,
               [&](const Reduction& r) {
                   satisfied = r.reduced() ? k(Reduction{r.result, multiply(left->n, r.n), multiply(*left->d, *r.d)})
                                           : k(Reduction{result, r.n, std::nullopt});
                   return true;
               });
    }
    if (!satisfied) trail().undo_to(mark);
    return satisfied;
}

// finished stops the search although k declined, while go_on lets reduce report the name as not
// reduced.
enum class Outcome { satisfied, finished, go_on };

// Case 4: each base-unit fact of the name.  A base that cancels an earlier
// one of opposite sign is the last answer.
Outcome reduce_base(const Term& name, Sign sign, const Term& so_far, const Term& result, ReductionAnswer k) {
    for (const Term& base : unit_facts(baseline_a, name)) {
        // Combining with divide turns the sign round: a base under * looks for the same base under
        // /, and the other way about.
        if (const auto rest = select_factor_from(so_far, base, combine_signs(sign, Sign::divide))) {
            const TrailMark mark = trail().mark();
            if (!unify(result, *rest)) continue;
            if (k(Reduction{*rest, Term::flt(1.0), Term::flt(1.0)})) return Outcome::satisfied;
            trail().undo_to(mark);
            return Outcome::finished;
        }
        const Term joined = join_without_ones(sign, so_far, base);
        if (offer([&] { return unify(result, joined); },
                  [&] { return k(Reduction{joined, Term::flt(1.0), Term::flt(1.0)}); }))
            return Outcome::satisfied;
    }
    return Outcome::go_on;
}

bool reduce(const Term& units, Sign sign, const Term& so_far, const Term& result, const Expanding* chain,
            int depth, ReductionAnswer k) {
    check_depth(depth);
    const Term u = units.deref();
    if (const auto f = number_reading(u)) {
        // Under / a number belongs to the denominator: 60 gives n 1.0 and d 60.
        const Term n = sign == Sign::times ? *f : Term::flt(1.0);
        const Term d = sign == Sign::times ? Term::flt(1.0) : *f;
        if (offer([&] { return unify(result, so_far); }, [&] { return k(Reduction{so_far, n, d}); })) return true;
    }
    // Expansions come before the name's own base facts, and each is reduced with the name on the
    // chain. If k declines them all, the search goes on below.
    if (u.is_atom() && !being_expanded(chain, u.as_atom())) {
        const Expanding here{u.as_atom(), chain};
        if (unit_expansion(u, [&](const Term& expansion) {
                return reduce(expansion, sign, so_far, result, &here, depth + 1, k);
            }))
            return true;
    }
    if (const auto product = break_product(u)) return reduce_product(*product, sign, so_far, result, chain, depth, k);
    if (u.is_atom()) {
        const Outcome outcome = reduce_base(u, sign, so_far, result, k);
        if (outcome != Outcome::go_on) return outcome == Outcome::satisfied;
    }
    // Reached when nothing above settled the matter, also for a number whose so_far does not fit
    // result; the unset d marks the failure.
    return k(Reduction{result, u, std::nullopt});
}

// The first answer of the reduction of units into 1 that `wanted` accepts,
// with its bindings undone.
std::optional<Reduction> first_reduction(const Term& units, const Term& result,
                                         FunctionRef<bool(const Reduction&)> wanted) {
    TrailScope scope;
    std::optional<Reduction> found;
    add_conversion(units, Sign::times, one(), result, [&](const Reduction& r) {
        if (!wanted(r)) return false;
        found = r;
        return true;
    });
    return found;
}

}  // namespace

Atom sign_atom(Sign sign) { return sign == Sign::times ? times_a : divide_a; }

std::optional<Sign> sign_of(const Term& t) {
    if (t.is_atom(times_a)) return Sign::times;
    if (t.is_atom(divide_a)) return Sign::divide;
    return std::nullopt;
}

Sign combine_signs(Sign s1, Sign s2) { return s1 == s2 ? Sign::times : Sign::divide; }

Term join_without_ones(Sign sign, const Term& a, const Term& b) {
    // Only a product drops a 1: 1*m becomes m, but 1/m and m/1 stay as they are.
    if (sign == Sign::times && is_one(a)) return b;
    if (sign == Sign::times && is_one(b)) return a;
    return apply(sign, a, b);
}

std::optional<Product> break_product(const Term& units) {
    const Term u = units.deref();
    if (u.is_compound(times_a, 2)) return Product{Sign::times, u.arg(0), u.arg(1)};
    if (u.is_compound(divide_a, 2)) return Product{Sign::divide, u.arg(0), u.arg(1)};
    if (!u.is_compound(power_a, 2)) return std::nullopt;
    const Term base = u.arg(0);
    const Term exponent = u.arg(1).deref();
    if (!exponent.is_int()) {
        const std::string text = format_to_chars("with non-integer exponent ~w", std::span<const Term>(&exponent, 1));
        return Product{std::nullopt, Term::atom_from_internal(text), base};
    }
    const int64_t e = exponent.as_int();
    if (e == 0) return std::nullopt;
    // Peels off one factor and moves the exponent toward 0: m^3 becomes m^2*m, m^-2 becomes
    // m^-1/m, and m^1 becomes 1*m.
    const int64_t left_exponent = e > 0 ? e - 1 : e + 1;
    const Term left = left_exponent == 0 ? one() : Term::compound(power_a, {base, Term::integer(left_exponent)});
    return Product{e > 0 ? Sign::times : Sign::divide, left, base};
}

bool select_factor_from(const Term& expression, FactorAnswer k) { return each_factor(expression, 0, k); }

std::optional<Term> select_factor_from(const Term& expression, const Term& factor, Sign sign) {
    std::optional<Term> rest;
    each_factor(expression, 0, [&](const Term& f, Sign s, const Term& r) {
        if (s != sign || !identical(f, factor)) return false;
        rest = r;
        return true;
    });
    return rest;
}

bool add_conversion(const Term& units, Sign sign, const Term& so_far, const Term& result, ReductionAnswer k) {
    return reduce(units, sign, so_far, result, nullptr, 0, k);
}

std::optional<Term> get_conversion(const Term& value, const Term& from, const Term& to) {
    // Synonyms are resolved for a whole unit only; names inside a compound reach reduce unchanged.
    // The quotient has to reduce to exactly 1, so units with different bases give no factor.
    const Term quotient = apply(Sign::divide, standard_name(from), standard_name(to));
    const auto answer = first_reduction(quotient, one(), [](const Reduction&) { return true; });
    if (!answer || !answer->reduced()) return std::nullopt;
    const double n = number_value(answer->n), d = number_value(*answer->d);
    // A unit that divides by zero has no factor; the generated program
    // would divide by zero.
    if (d == 0) return std::nullopt;
    // Equal parts leave the value without a factor. Otherwise the product stays unevaluated: 5
    // from km to m becomes 5*(1000.0/1.0).
    if (n == d) return value;
    return apply(Sign::times, value, apply(Sign::divide, answer->n, *answer->d));
}

bool check_and_report_units(const Term& units, FunctionRef<bool(const UnitsReport&)> k) {
    // The open result lets whatever bases remain come out as the answer, where get_conversion
    // insists on 1.
    return add_conversion(standard_name(units), Sign::times, one(), Term::var(), [&](const Reduction& r) {
        if (!r.reduced()) return k(UnitsReport{std::nullopt, r.n});
        return k(UnitsReport{r.result, float_divide(r.n, *r.d)});
    });
}

UnitsReport check_and_report_units(const Term& units) {
    TrailScope scope;
    UnitsReport first{std::nullopt, Term()};
    check_and_report_units(units, [&](const UnitsReport& report) {
        first = report;
        return true;
    });
    return first;
}

SortedUnits sort_units(const Term& units) {
    struct Step {
        Sign sign;
        Term conversion;
    };
    std::vector<Step> steps;
    Term current = units.deref();
    for (;;) {
        std::optional<Term> next;
        select_factor_from(current, [&](const Term& f1, Sign s1, const Term& r1) {
            return select_factor_from(r1, [&](const Term& f2, Sign s2, const Term& r2) {
                // The same pair turns up with its factors exchanged, so it is handled once, from
                // the * side.
                if (s1 == Sign::divide && s2 == Sign::times) return false;
                const auto c = get_conversion(one(), f1, f2);
                if (!c) return false;
                if (s1 == Sign::times && s2 == Sign::divide) {
                    next = r2;
                } else if (s1 == s2 && number_value(evaluate(*c)) > 1) {
                    // The larger unit is rewritten as the smaller: km*m becomes m*m with a factor
                    // of 1000. Equal units give 1 and are left alone, otherwise the loop would
                    // never end.
                    next = s1 == Sign::times ? apply(Sign::times, f2, join_without_ones(Sign::times, f2, r2))
                                             : apply(Sign::divide, apply(Sign::divide, r2, f2), f2);
                } else {
                    return false;
                }
                steps.push_back({s1, *c});
                return true;
            });
        });
        if (!next) break;
        current = *next;
    }
    // The factor of the last merge is innermost: Factor = Factor(New) S C.
    Term factor = one();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) factor = apply(step->sign, factor, step->conversion);
    return {current, factor};
}

bool get_n_times(const Term& expression, int64_t n, FactorAnswer k) {
    if (n < 1) return false;
    return select_factor_from(expression, [&](const Term& factor, Sign sign, const Term& rest) {
        Term remaining = rest;
        // The first factor is already taken, so n - 1 more with the same sign are sought; too few
        // of them makes the walk offer the next factor.
        for (int64_t taken = 1; taken < n; ++taken) {
            const auto after = select_factor_from(remaining, factor, sign);
            if (!after) return false;
            remaining = *after;
        }
        return k(factor, sign, remaining);
    });
}

Imploded implode_units(const Term& expression, int64_t n) {
    struct Found {
        Term factor;
        Sign sign;
    };
    std::vector<Found> found;
    Term rest = expression.deref();
    for (;;) {
        bool taken = false;
        // Each round takes n equal factors and notes one of them: m^4 with n 2 notes m twice,
        // giving the root m*m and the rest 1.
        get_n_times(rest, n, [&](const Term& factor, Sign sign, const Term& remaining) {
            found.push_back({factor, sign});
            rest = remaining;
            taken = true;
            return true;
        });
        if (!taken) break;
    }
    // The factor found last is innermost.
    Term root = one();
    for (auto f = found.rbegin(); f != found.rend(); ++f) root = join_without_ones(f->sign, root, f->factor);
    return {root, rest};
}

std::optional<UnitsRoot> extract_units_root(const Term& units, const Term& n) {
    const Term degree = n.deref();
    if (!degree.is_int()) throw_type_error("integer", degree);
    // A degree of 0 or below has no root: the generated program would take a
    // root of degree 0, a division by zero.
    if (degree.as_int() < 1) raise_exception(Term::compound(no_root_a, {units, degree}));
    // Roots are taken first from the units as written, so km^2 with degree 2 keeps km; only what
    // is left over is reduced to bases and searched again.
    const Imploded written = implode_units(units, degree.as_int());
    const auto reduced = first_reduction(written.rest, Term::var(), [](const Reduction& r) { return r.reduced(); });
    if (!reduced) return std::nullopt;
    const Imploded base = implode_units(reduced->result, degree.as_int());
    if (!is_one(base.rest)) raise_exception(Term::compound(no_root_a, {units, degree}));
    // The conversion factor is returned without a root taken: km*m with degree 2 yields the base
    // of m and 1000.0.
    return UnitsRoot{join_without_ones(Sign::times, base.root, written.root), float_divide(reduced->n, *reduced->d)};
}

Atom default_tick_is() { return day_a; }

}  // namespace eng
