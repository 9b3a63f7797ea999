/*
 * Orders terms and sorts vectors of them. compare looks through variable bindings, ranks the two
 * terms by kind, and only within one rank goes on to the contents: variable ages, numbers, texts,
 * or a compound's shape and then its arguments. sort_terms reaches compare through TermLess and
 * identical, so sorting and dropping duplicates agree on what is equal.
 */
#include "terms/order.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// Int and Float share a rank so that they interleave by value: 1, 1.5, 2.
int kind_rank(Kind k) {
    switch (k) {
    case Kind::Var: return 0;
    case Kind::Int:
    case Kind::Float: return 1;
    case Kind::Atom: return 2;
    case Kind::Compound: return 3;
    }
    return 4;
}

template <class T>
int three_way(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares a float with an integer by exact value; NaN sorts before every
// number so that the order stays total.
int compare_float_int(double f, int64_t i) {
    if (std::isnan(f)) return -1;
    constexpr double two63 = 9223372036854775808.0;
    if (f < -two63) return -1;
    if (f >= two63) return 1;
    // From here f lies in [-2^63, 2^63), so casting its floor is defined. Against i = -2, f = -2.5
    // floors to -3 and comes before; against i = 2, f = 2.5 floors to 2 and its fraction puts it
    // after.
    const double fl = std::floor(f);
    const auto whole = static_cast<int64_t>(fl);
    if (whole != i) return three_way(whole, i);
    return fl < f ? 1 : 0;
}

int compare_floats(double a, double b) {
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (a == b) return std::signbit(b) - std::signbit(a);  // -0.0 before 0.0
    return a < b ? -1 : 1;
}

int compare_numbers(const Term& a, const Term& b) {
    if (a.tag() == Kind::Int && b.tag() == Kind::Int) return three_way(a.as_int(), b.as_int());
    if (a.tag() == Kind::Float && b.tag() == Kind::Float) return compare_floats(a.as_float(), b.as_float());
    if (a.tag() == Kind::Float) {
        const int c = compare_float_int(a.as_float(), b.as_int());
        return c != 0 ? c : -1;  // 1.0 before 1
    }
    const int c = compare_float_int(b.as_float(), a.as_int());
    return c != 0 ? -c : 1;
}

int compare_texts(Atom a, Atom b) {
    if (a == b) return 0;
    const std::string& x = a.text();
    const std::string& y = b.text();
    const int c = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    // When one text is a prefix of the other, the shorter comes first: ab before abc.
    return three_way(x.size(), y.size());
}

}  // namespace

int compare(const Term& a0, const Term& b0) {
    const Term* pa = &a0;
    const Term* pb = &b0;
    for (;;) {
        const Term& a = pa->deref();
        const Term& b = pb->deref();
        const int ra = kind_rank(a.tag()), rb = kind_rank(b.tag());
        if (ra != rb) return three_way(ra, rb);
        switch (a.tag()) {
        case Kind::Var: return three_way(a.var_cell()->age, b.var_cell()->age);
        case Kind::Int:
        case Kind::Float: return compare_numbers(a, b);
        case Kind::Atom: return compare_texts(a.as_atom(), b.as_atom());
        case Kind::Compound: break;
        }
        const CompoundCell* ca = a.compound_cell();
        const CompoundCell* cb = b.compound_cell();
        if (ca == cb) return 0;
        if (ca->arity != cb->arity) return three_way(ca->arity, cb->arity);
        if (int c = compare_texts(ca->name, cb->name)) return c;
        // Only the arguments before the last recurse; the loop takes the last, so a list's length
        // adds no stack depth.
        for (uint32_t i = 0; i + 1 < ca->arity; ++i)
            if (int c = compare(ca->args()[i], cb->args()[i])) return c;
        pa = &ca->args()[ca->arity - 1];
        pb = &cb->args()[cb->arity - 1];
    }
}

void sort_terms(std::vector<Term>& terms, bool unique) {
    std::stable_sort(terms.begin(), terms.end(), TermLess());
    // Sorting has put equal terms side by side; std::unique keeps the first of each run.
    if (unique)
        terms.erase(std::unique(terms.begin(), terms.end(), [](const Term& a, const Term& b) { return identical(a, b); }),
                    terms.end());
}

}  // namespace eng
