/*
 * Builds the display name of an array dimension and hands the same function to the program
 * writer's hook.
 */
#include "dialog/index_names.h"

#include <array>

#include "codegen/dialog_services.h"
#include "text/format.h"

namespace eng {

std::optional<std::pair<Term, Term>> index_names_and_sizes(const Term& ind_spec) {
    const Term& s = ind_spec.deref();
    if (!s.is_compound(Atom("ind_spec"), 4)) return std::nullopt;
    const Term owner = s.arg(0).deref(), number = s.arg(1).deref(), meaning = s.arg(2).deref();
    if (!number.is_int() || !owner.is_atom()) return std::nullopt;
    // The order follows the format string, not the record: ind_spec(tank, 2, size, R) gives
    // "Dimension 2 of tank (size)", paired with size.
    const std::array<Term, 3> args{number, owner, meaning};
    return std::pair{Term::atom_from_internal(format_to_chars("Dimension ~d of ~a (~w)", args)), meaning};
}

void provide_index_names() {
    hooks::index_names_and_sizes.fill([](const Term& ind_spec) { return index_names_and_sizes(ind_spec); });
}

}  // namespace eng
