// A stand-in for the unit algebra until it is built: it knows the
// dimensionless unit 1 and a few plain units, each only as itself.
#include <array>
#include <string_view>

#include "equations/units.h"

namespace eng {
namespace {

bool known_unit(const Term& unit) {
    if (unit.is_int()) return unit.as_int() == 1;
    if (!unit.is_atom()) return false;
    static constexpr std::array<std::string_view, 5> plain{"m", "s", "g", "kg", "day"};
    const std::string& text = unit.as_atom().text();
    for (std::string_view name : plain)
        if (text == name) return true;
    return false;
}

}  // namespace

std::optional<Term> get_conversion(const Term& value, const Term& from, const Term& to) {
    if (!known_unit(from) || !known_unit(to)) return std::nullopt;
    if (from.deref().kind() != to.deref().kind()) return std::nullopt;
    if (from.is_atom() && from.as_atom() != to.as_atom()) return std::nullopt;
    return value;
}

}  // namespace eng
