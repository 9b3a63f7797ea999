/*
 * Answers small questions about sizes and array types: which terms count as sizes to build with,
 * whether two numbers agree in value, which integers lie in a range and how deep an array type is
 * nested.
 */
#include "dialog/dimension_helpers.h"

#include <vector>

#include "support/array_types.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom size_a("size"), equal_a("==");

// Two numbers of different value, an integer and a float compared as
// arithmetic compares them.
bool differ_in_value(const Term& a, const Term& b) {
    // Integers are compared as integers because a double cannot hold every large one:
    // 9007199254740993 would become equal to 9007199254740992.
    if (a.is_int() && b.is_int()) return a.as_int() != b.as_int();
    const auto value = [](const Term& t) { return t.is_int() ? static_cast<double>(t.as_int()) : t.as_float(); };
    return value(a) < value(b) || value(a) > value(b);
}

}  // namespace

bool can_build_with(const Term& term) {
    const Term& t = term.deref();
    return t.is_number() || t.is_compound(size_a, 1) || t.is_compound(size_a, 2);
}

std::optional<Term> work_out(const Term& op, const Term& arguments) {
    if (!op.deref().is_atom(equal_a)) return std::nullopt;
    std::vector<Term> args;
    // Only two numbers that differ give 0: [2, 3] gives 0, while [2, 2.0], [2, x] and a list of
    // another length give 1.
    const bool differ = list_to_vector(arguments, args) && args.size() == 2 && args[0].deref().is_number() &&
                        args[1].deref().is_number() && differ_in_value(args[0].deref(), args[1].deref());
    return Term::integer(differ ? 0 : 1);
}

bool integer_between(const Term& low, const Term& high, const Term& x, Cont k) {
    const Term &l = low.deref(), &h = high.deref();
    if (!l.is_int()) throw_type_error("integer", l);
    if (!h.is_int()) throw_type_error("integer", h);
    // High itself is left out: 1 and 4 offer 1, 2 and 3.
    for (int64_t i = l.as_int(); i < h.as_int(); ++i)
        if (offer([&] { return unify(x, Term::integer(i)); }, k)) return true;
    return false;
}

int64_t get_array_nesting(const Term& type) { return static_cast<int64_t>(analyze_array(type).sizes.size()); }

}  // namespace eng
