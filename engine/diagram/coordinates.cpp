#include "diagram/coordinates.h"

#include <algorithm>
#include <cmath>

#include "support/arithmetic.h"

namespace eng::geometry {

namespace {

const Atom minus_a("-"), plus_a("+"), times_a("*"), divided_a("/"), min_a("min"), max_a("max"), sqrt_a("sqrt");

double as_real(const Term& t) { return t.is_int() ? static_cast<double>(t.as_int()) : t.as_float(); }

// The result of op on two plain numbers, worked out directly; empty where
// the evaluator must decide (an overflow, a zero divisor, a result that is
// no finite number, min and max of mixed types), so that it raises its own
// errors.  Routes and overlap tests do this arithmetic many times a motion.
std::optional<Term> direct(Atom op, const Term& x, const Term& y) {
    if (!x.is_number() || !y.is_number()) return std::nullopt;
    if (x.is_int() && y.is_int()) {
        const int64_t p = x.as_int(), q = y.as_int();
        int64_t r;
        if (op == plus_a) return __builtin_add_overflow(p, q, &r) ? std::nullopt : std::optional<Term>(Term::integer(r));
        if (op == minus_a) return __builtin_sub_overflow(p, q, &r) ? std::nullopt : std::optional<Term>(Term::integer(r));
        if (op == times_a) return __builtin_mul_overflow(p, q, &r) ? std::nullopt : std::optional<Term>(Term::integer(r));
        if (op == min_a) return Term::integer(std::min(p, q));
        if (op == max_a) return Term::integer(std::max(p, q));
    }
    const double p = as_real(x), q = as_real(y);
    double r;
    if (op == plus_a)
        r = p + q;
    else if (op == minus_a)
        r = p - q;
    else if (op == times_a)
        r = p * q;
    else if (op == divided_a && q != 0)
        r = p / q;
    else if ((op == min_a || op == max_a) && x.is_float() && y.is_float())
        r = op == min_a ? std::min(p, q) : std::max(p, q);
    else
        return std::nullopt;
    if (!std::isfinite(r)) return std::nullopt;
    return Term::flt(r);
}

Term apply(Atom op, const Term& a, const Term& b) {
    if (const std::optional<Term> r = direct(op, a.deref(), b.deref())) return *r;
    return evaluate(Term::compound(op, {a, b}));
}

}  // namespace

bool gnumber(const Term& x) {
    const Term& t = x.deref();
    return t.is_number() || (t.is_compound(minus_a, 1) && t.arg(0).deref().is_number());
}

Term value(const Term& x) {
    const Term& t = x.deref();
    return t.is_number() ? t : evaluate(t);
}

Term plus(const Term& a, const Term& b) { return apply(plus_a, a, b); }
Term minus(const Term& a, const Term& b) { return apply(minus_a, a, b); }
Term times(const Term& a, const Term& b) { return apply(times_a, a, b); }
Term divided(const Term& a, const Term& b) { return apply(divided_a, a, b); }
Term smaller(const Term& a, const Term& b) { return apply(min_a, a, b); }
Term larger(const Term& a, const Term& b) { return apply(max_a, a, b); }
// Worked out directly for a number that has a root; the evaluator raises
// its own error for the rest.
Term square_root(const Term& a) {
    const Term& x = a.deref();
    if (x.is_number() && as_real(x) >= 0 && std::isfinite(as_real(x))) return Term::flt(std::sqrt(as_real(x)));
    return evaluate(Term::compound(sqrt_a, {a}));
}

int numeric_compare(const Term& a, const Term& b) {
    const Term x = value(a), y = value(b);
    if (x.is_int() && y.is_int()) return x.as_int() < y.as_int() ? -1 : x.as_int() > y.as_int() ? 1 : 0;
    const double p = as_real(x), q = as_real(y);
    return p < q ? -1 : p > q ? 1 : 0;
}

// Points and boxes are taken apart many times a motion: the list is walked
// once into room made for exactly n, and a longer list is refused as soon as
// it shows.
std::optional<std::vector<Term>> elements(const Term& list, std::size_t n) {
    std::vector<Term> items;
    items.reserve(n);
    const Term* t = &list.deref();
    for (; t->is_cons(); t = &t->arg(1).deref()) {
        if (items.size() == n) return std::nullopt;
        items.push_back(t->arg(0));
    }
    if (!t->is_nil() || items.size() != n) return std::nullopt;
    return items;
}

std::optional<std::vector<Term>> coordinates(const Term& list, std::size_t n) {
    auto items = elements(list, n);
    if (!items) return std::nullopt;
    for (Term& item : *items) {
        if (!gnumber(item)) return std::nullopt;
        item = value(item);
    }
    return items;
}

Term point(const Term& x, const Term& y) { return Term::list({x, y}); }
Term box(const Term& x1, const Term& y1, const Term& x2, const Term& y2) { return Term::list({x1, y1, x2, y2}); }

}  // namespace eng::geometry
