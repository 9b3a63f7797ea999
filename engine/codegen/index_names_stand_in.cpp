/*
 * Names one dimension record from its caption, number and index type, as in "Dimension 2 of Age
 * (type)", and returns the index type with it; the fourth argument is not read.
 */
#include "codegen/index_names_stand_in.h"

#include <string>

#include "codegen/target_language.h"

namespace eng {

std::optional<std::pair<Term, Term>> index_names_and_sizes(const Term& ind_spec) {
    const Term& s = ind_spec.deref();
    if (!s.is_compound(Atom("ind_spec"), 4) || !s.arg(1).deref().is_int()) return std::nullopt;
    const std::string name = "Dimension " + std::to_string(s.arg(1).deref().as_int()) + " of " +
                             plain_text(s.arg(0)) + " (" + plain_text(s.arg(2)) + ")";
    return std::pair{Term::atom_from_internal(name), s.arg(2)};
}

}  // namespace eng
