/*
 * Evaluates an arithmetic term with two explicit stacks, one of subterms still to visit and one of
 * finished values. Functors are looked up by atom and arity in a table built once from readable
 * name/arity texts, and the resulting Op selects a case in apply_unary or apply_binary. Values
 * travel as Num, an integer or a double, and become a term again only at the end. Integer steps
 * check for overflow before a result is used, and errors leave by exception from wherever they are
 * found. The stacks are shared by all calls, so evaluate must not be entered again while it runs.
 */
#include "support/arithmetic.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "terms/error.h"
#include "terms/lists.h"

namespace eng {
namespace {

// The operations up to msb take one argument and belong to apply_unary; those from add on take two
// and belong to apply_binary. A new one needs a row in functions() with the matching arity as well
// as its case.
enum class Op {
    neg, pos, abs, sign, sqrt, sin, cos, tan, asin, acos, atan, exp, log, to_float, to_integer, int_part,
    frac_part, truncate, round, ceiling, floor, bit_not, msb,
    add, sub, mul, div, int_div, rem, mod, floor_div, min, max, float_pow, int_pow, atan2, shift_right,
    shift_left, bit_and, bit_or, bit_xor, log_base, gcd
};

// The text after the last slash is the arity, so "//2" is / with two arguments and "///2" is //
// with two.
const std::unordered_map<std::string, Op>& functions() {
    static const std::unordered_map<std::string, Op> table = {
        {"-/1", Op::neg}, {"+/1", Op::pos}, {"abs/1", Op::abs}, {"sign/1", Op::sign}, {"sqrt/1", Op::sqrt},
        {"sin/1", Op::sin}, {"cos/1", Op::cos}, {"tan/1", Op::tan}, {"asin/1", Op::asin}, {"acos/1", Op::acos},
        {"atan/1", Op::atan}, {"exp/1", Op::exp}, {"log/1", Op::log}, {"float/1", Op::to_float},
        {"integer/1", Op::to_integer}, {"float_integer_part/1", Op::int_part},
        {"float_fractional_part/1", Op::frac_part}, {"truncate/1", Op::truncate}, {"round/1", Op::round},
        {"ceiling/1", Op::ceiling}, {"floor/1", Op::floor}, {"\\/1", Op::bit_not}, {"msb/1", Op::msb},
        {"+/2", Op::add}, {"-/2", Op::sub}, {"*/2", Op::mul}, {"//2", Op::div}, {"///2", Op::int_div},
        {"rem/2", Op::rem}, {"mod/2", Op::mod}, {"div/2", Op::floor_div}, {"min/2", Op::min},
        {"max/2", Op::max}, {"**/2", Op::float_pow}, {"^/2", Op::int_pow}, {"atan/2", Op::atan2},
        {"atan2/2", Op::atan2}, {">>/2", Op::shift_right}, {"<</2", Op::shift_left}, {"/\\/2", Op::bit_and},
        {"\\//2", Op::bit_or}, {"xor/2", Op::bit_xor}, {"log/2", Op::log_base}, {"gcd/2", Op::gcd},
    };
    return table;
}

// is_int tells which of i and d holds the value; the other is zero. real() may round an integer
// beyond 2^53, so exact integer work must use i.
struct Num {
    bool is_int;
    int64_t i;
    double d;
    static Num of(int64_t v) { return {true, v, 0}; }
    static Num of(double v) { return {false, 0, v}; }
    double real() const { return is_int ? static_cast<double>(i) : d; }
    Term term() const { return is_int ? Term::integer(i) : Term::flt(d); }
};

[[noreturn]] void evaluation_error(const char* what) { throw_evaluation_error(what); }

[[noreturn]] void not_evaluable(Atom name, unsigned arity) {
    throw_type_error("evaluable", Term::compound("/", {Term(name), Term::integer(arity)}));
}

// A float is refused even when it is whole: 4.0 mod 2 raises type_error(integer, 4.0).
int64_t integer_of(const Num& x) {
    if (!x.is_int) throw_type_error("integer", Term::flt(x.d));
    return x.i;
}

// The builtin reports the overflow, where a plain signed addition that overflowed would be
// undefined behaviour. The two functions below work alike.
int64_t checked_add(int64_t a, int64_t b) {
    int64_t v;
    if (__builtin_add_overflow(a, b, &v)) evaluation_error("int_overflow");
    return v;
}

int64_t checked_sub(int64_t a, int64_t b) {
    int64_t v;
    if (__builtin_sub_overflow(a, b, &v)) evaluation_error("int_overflow");
    return v;
}

int64_t checked_mul(int64_t a, int64_t b) {
    int64_t v;
    if (__builtin_mul_overflow(a, b, &v)) evaluation_error("int_overflow");
    return v;
}

// A float result, checked: only finite arguments must give a finite value.
Num real_result(double value, std::initializer_list<double> args) {
    // An infinite or NaN argument lets an infinite or NaN result through, so inf - inf gives nan,
    // while 1.0e308 * 10 has finite arguments and raises float_overflow.
    bool finite_args = true;
    for (double a : args) finite_args = finite_args && std::isfinite(a);
    if (finite_args && std::isnan(value)) evaluation_error("undefined");
    if (finite_args && std::isinf(value)) evaluation_error("float_overflow");
    return Num::of(value);
}

Num to_int(double value) {
    // The lower bound -2^63 fits and the upper bound 2^63 does not, hence >= and <. The test is
    // written as a negation so that NaN, which fails both comparisons, is refused too; casting
    // such values would be undefined.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) evaluation_error("int_overflow");
    return Num::of(static_cast<int64_t>(value));
}

Num rounded(const Num& x, double (*how)(double)) { return x.is_int ? x : to_int(how(x.d)); }

// Works by repeated squaring: for 3^5 the result becomes 3, the base goes to 9 and then 81, and
// the last bit gives 243. With a negative exponent only the bases 1 and -1 have an integer value;
// 2^(-1) raises type_error(float, 2).
int64_t int_power(int64_t base, int64_t exponent) {
    if (exponent < 0) {
        if (base == 1) return 1;
        if (base == -1) return exponent % 2 == 0 ? 1 : -1;
        if (base == 0) evaluation_error("zero_divisor");
        throw_type_error("float", Term::integer(base));
    }
    int64_t result = 1;
    while (exponent > 0) {
        if (exponent & 1) result = checked_mul(result, base);
        exponent >>= 1;
        // Squares only while exponent bits remain. For 2^32 the base has reached 2^32 when the
        // last bit is used, and one more squaring would raise an overflow although the result
        // fits.
        if (exponent > 0) base = checked_mul(base, base);
    }
    return result;
}

int64_t shift_left(int64_t x, int64_t by) {
    // A negative count shifts right, so 20 by -2 gives 5. C++ leaves shifts of 64 or more
    // undefined, so from there on the answer is given directly: 0, or -1 for a negative x.
    if (by < 0) return by <= -64 ? (x < 0 ? -1 : 0) : x >> -by;
    if (x == 0) return 0;
    if (by >= 63) evaluation_error("int_overflow");
    // Shifting as unsigned avoids signed overflow, and shifting back shows whether bits were lost.
    // 2^62 by 1 becomes -2^63, which comes back as -2^62 and is reported.
    const int64_t shifted = static_cast<int64_t>(static_cast<uint64_t>(x) << by);
    if ((shifted >> by) != x) evaluation_error("int_overflow");
    return shifted;
}

Num apply_unary(Op op, const Num& x) {
    const double r = x.real();
    switch (op) {
        case Op::neg: {
            return x.is_int ? Num::of(checked_sub(0, x.i)) : Num::of(-x.d);
        }
        case Op::pos: return x;
        case Op::abs:
            if (!x.is_int) return Num::of(std::fabs(x.d));
            // The smallest integer has no positive counterpart, so negating it would overflow.
            if (x.i == std::numeric_limits<int64_t>::min()) evaluation_error("int_overflow");
            return Num::of(x.i < 0 ? -x.i : x.i);
        case Op::sign:
            if (x.is_int) return Num::of(int64_t{(x.i > 0) - (x.i < 0)});
            // Zero and NaN are returned as they are, which keeps the sign of -0.0.
            return Num::of(x.d > 0 ? 1.0 : x.d < 0 ? -1.0 : x.d);
        case Op::sqrt:
            // NaN is not below zero, so it passes this test and comes out as nan; the range tests
            // of asin, acos and log treat it the same way.
            if (r < 0) evaluation_error("undefined");
            return real_result(std::sqrt(r), {r});
        case Op::sin: return real_result(std::sin(r), {r});
        case Op::cos: return real_result(std::cos(r), {r});
        case Op::tan: return real_result(std::tan(r), {r});
        case Op::asin:
        case Op::acos:
            if (r < -1 || r > 1) evaluation_error("undefined");
            return Num::of(op == Op::asin ? std::asin(r) : std::acos(r));
        case Op::atan: return Num::of(std::atan(r));
        case Op::exp: return real_result(std::exp(r), {r});
        case Op::log:
            if (r <= 0) evaluation_error("undefined");
            return real_result(std::log(r), {r});
        case Op::to_float: return Num::of(r);
        case Op::to_integer:
        case Op::round:
            return x.is_int ? x : Num::of(gnu_round(Term::flt(x.d)).as_int());
        // Gives a float even for an integer argument, unlike truncate: 7 becomes 7.0. For -2.5
        // this part is -2.0 and the fractional part -0.5.
        case Op::int_part: return Num::of(std::trunc(r));
        case Op::frac_part: return Num::of(r - std::trunc(r));
        case Op::truncate: return rounded(x, std::trunc);
        case Op::ceiling: return rounded(x, std::ceil);
        case Op::floor: return rounded(x, std::floor);
        case Op::bit_not: return Num::of(~integer_of(x));
        case Op::msb: {
            const int64_t v = integer_of(x);
            // The leading-zero count is undefined for zero, and a negative number has no highest
            // bit in this sense. For 8 the count is 60, so msb gives 3.
            if (v <= 0) evaluation_error("undefined");
            return Num::of(int64_t{63 - __builtin_clzll(static_cast<unsigned long long>(v))});
        }
        default: break;
    }
    return x;  // not reached: the table holds only the cases above
}

Num apply_binary(Op op, const Num& x, const Num& y) {
    // Integer arithmetic applies only when both sides are integers; one float turns the whole
    // operation into doubles for the functions that accept floats.
    const bool ints = x.is_int && y.is_int;
    const double a = x.real(), b = y.real();
    switch (op) {
        case Op::add:
            return ints ? Num::of(checked_add(x.i, y.i)) : real_result(a + b, {a, b});
        case Op::sub:
            return ints ? Num::of(checked_sub(x.i, y.i)) : real_result(a - b, {a, b});
        case Op::mul:
            return ints ? Num::of(checked_mul(x.i, y.i)) : real_result(a * b, {a, b});
        case Op::div:
            if (b == 0) evaluation_error("zero_divisor");
            return real_result(a / b, {a, b});
        case Op::int_div:
        case Op::rem:
        case Op::mod:
        case Op::floor_div: {
            const int64_t p = integer_of(x), q = integer_of(y);
            if (q == 0) evaluation_error("zero_divisor");
            // Dividing the smallest integer by -1 overflows in both / and %, so this divisor is
            // settled before either is computed. The remainder is 0 for any p.
            if (q == -1) {
                if (op == Op::rem || op == Op::mod) return Num::of(int64_t{0});
                if (p == std::numeric_limits<int64_t>::min()) evaluation_error("int_overflow");
            }
            const int64_t quotient = p / q, remainder = p % q;
            // C++ division truncates towards zero, while mod and div round down. For -7 and 2 the
            // quotient is -3 and the remainder -1; the signs differ, so mod gives -1 + 2 = 1 and
            // div gives -4, while // and rem keep -3 and -1.
            const bool signs_differ = remainder != 0 && ((remainder < 0) != (q < 0));
            switch (op) {
                case Op::int_div: return Num::of(quotient);
                case Op::rem: return Num::of(remainder);
                case Op::mod: return Num::of(signs_differ ? remainder + q : remainder);
                default: return Num::of(signs_differ ? quotient - 1 : quotient);
            }
        }
        case Op::min:
        case Op::max: {
            // The chosen operand comes back in its own type. On a tie min takes x and max takes y,
            // so min(1, 1.0) is 1 and max(1, 1.0) is 1.0.
            const bool x_first = ints ? x.i <= y.i : a <= b;
            return (op == Op::min) == x_first ? x : y;
        }
        case Op::float_pow:
            // Without this test the infinity from pow would be reported as float_overflow instead
            // of a division by zero.
            if (a == 0 && b < 0) evaluation_error("zero_divisor");
            return real_result(std::pow(a, b), {a, b});
        case Op::int_pow:
            if (ints) return Num::of(int_power(x.i, y.i));
            if (a == 0 && b < 0) evaluation_error("zero_divisor");
            return real_result(std::pow(a, b), {a, b});
        case Op::atan2: return real_result(std::atan2(a, b), {a, b});
        case Op::shift_right: {
            const int64_t by = integer_of(y);
            return Num::of(shift_left(integer_of(x), by == std::numeric_limits<int64_t>::min() ? by + 1 : -by));
        }
        case Op::shift_left: return Num::of(shift_left(integer_of(x), integer_of(y)));
        case Op::bit_and: return Num::of(integer_of(x) & integer_of(y));
        case Op::bit_or: return Num::of(integer_of(x) | integer_of(y));
        case Op::bit_xor: return Num::of(integer_of(x) ^ integer_of(y));
        case Op::log_base:
            // The first argument is the base, so log(2, 8) gives 3. Base 1 is refused because its
            // logarithm is 0 and would be the divisor.
            if (a <= 0 || b <= 0 || a == 1) evaluation_error("undefined");
            return real_result(std::log(b) / std::log(a), {a, b});
        case Op::gcd: {
            int64_t p = integer_of(x), q = integer_of(y);
            while (q != 0) {
                const int64_t t = p % q;
                p = q;
                q = t;
            }
            // Remainders take the sign of the dividend, so p may end up negative: 12 and -18
            // finish with -6, which is returned as 6.
            if (p == std::numeric_limits<int64_t>::min()) evaluation_error("int_overflow");
            return Num::of(p < 0 ? -p : p);
        }
        default: break;
    }
    return x;  // not reached: the table holds only the cases above
}

// An empty result makes evaluate raise type_error(evaluable, Name/0). The inf and nan values enter
// here without passing real_result.
std::optional<Num> constant(Atom name) {
    static const std::unordered_map<std::string, Num> table = {
        {"pi", Num::of(std::numbers::pi)},
        {"e", Num::of(std::numbers::e)},
        {"inf", Num::of(std::numeric_limits<double>::infinity())},
        {"nan", Num::of(std::numeric_limits<double>::quiet_NaN())},
        {"epsilon", Num::of(std::numeric_limits<double>::epsilon())},
        {"max_integer", Num::of(std::numeric_limits<int64_t>::max())},
        {"min_integer", Num::of(std::numeric_limits<int64_t>::min())},
    };
    const auto it = table.find(name.text());
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// The atom's index and the arity side by side, each in its own 32 bits: no
// two functors share a key, whatever the arity.
uint64_t functor_key(Atom name, unsigned arity) { return (uint64_t{name.index()} << 32) | arity; }

// The table keyed on the functor's atom and arity, so that a lookup neither
// builds nor hashes a text.
const std::unordered_map<uint64_t, Op>& ops_by_functor() {
    static const std::unordered_map<uint64_t, Op> table = [] {
        std::unordered_map<uint64_t, Op> keyed;
        for (const auto& [indicator, op] : functions()) {
            // The last slash is the separator because the name itself may contain slashes: "///2"
            // splits into // and 2.
            const std::size_t slash = indicator.rfind('/');
            const Atom name = Atom::from_internal(indicator.substr(0, slash));
            keyed.emplace(functor_key(name, static_cast<unsigned>(std::stoul(indicator.substr(slash + 1)))), op);
        }
        return keyed;
    }();
    return table;
}

Op function_of(const Term& t) {
    const auto it = ops_by_functor().find(functor_key(t.name(), t.arity()));
    if (it == ops_by_functor().end()) not_evaluable(t.name(), t.arity());
    return it->second;
}

// Post-order over an explicit stack: a compound is visited once to push
// its arguments and once, with their values ready, to apply its function.
struct Visit {
    // Points into the expression without copying it, so the caller's term must stay alive during
    // the evaluation.
    const Term* term;
    bool apply;
    // Read only when apply is set; first visits carry Op::pos as a filler.
    Op op;
};

// The stacks are kept from call to call: geometry evaluates many small
// expressions, and fresh stacks cost more than the arithmetic.  They are
// made with the program, not at their first use, so that no goal can find
// the C library short of room to note their end (as a thread's own copy
// at its first use would); the engine's goals run on one thread.
std::vector<Visit> evaluation_work;
// Values of finished subterms, with a later argument above an earlier one. An apply visit replaces
// its arguments' values by one result.
std::vector<Num> evaluation_values;

}  // namespace

// For 1+2*3 the values go 1, then 1 2 3, then 1 6 after the product, then 7. One value is left
// when the work stack runs empty.
Term evaluate(const Term& expr) {
    // A number is its own value; geometry asks for many.
    const Term& top = expr.deref();
    if (top.is_int() || top.is_float()) return top;
    std::vector<Visit>& work = evaluation_work;
    std::vector<Num>& values = evaluation_values;
    // A call that ended in an exception leaves entries behind, so both stacks are emptied here and
    // not at the end.
    work.clear();
    values.clear();
    work.push_back({&expr, false, Op::pos});
    while (!work.empty()) {
        const Visit visit = work.back();
        work.pop_back();
        const Term& t = visit.term->deref();
        if (visit.apply) {
            const Op op = visit.op;
            if (t.arity() == 1) {
                values.back() = apply_unary(op, values.back());
            } else {
                // The right operand was evaluated last and lies on top; taking them in the other
                // order would turn 5-3 into 3-5. The function table has no arity but 1 and 2, so
                // this branch means two.
                const Num y = values.back();
                values.pop_back();
                values.back() = apply_binary(op, values.back(), y);
            }
            continue;
        }
        switch (t.kind()) {
            case Kind::Var: throw_instantiation_error();
            case Kind::Int: values.push_back(Num::of(t.as_int())); break;
            case Kind::Float: values.push_back(Num::of(t.as_float())); break;
            case Kind::Atom:
                if (auto c = constant(t.as_atom())) {
                    values.push_back(*c);
                    break;
                }
                // Does not return, so control never falls into the compound case.
                not_evaluable(t.as_atom(), 0);
            case Kind::Compound:
                // [X] gets no apply visit: the value of X simply stands for the list.
                if (t.is_cons() && t.arg(1).is_nil()) {
                    work.push_back({&t.arg(0), false, Op::pos});
                    break;
                }
                // An unknown function is reported before its arguments are
                // evaluated.
                work.push_back({&t, true, function_of(t)});
                // Pushed last to first so that the first argument is popped and evaluated first.
                // The apply visit lies beneath them and comes up once their values are ready.
                for (unsigned i = t.arity(); i-- > 0;) work.push_back({&t.arg(i), false, Op::pos});
                break;
        }
    }
    return values.back().term();
}

}  // namespace eng
