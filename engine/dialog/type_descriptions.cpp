/*
 * Names the unbound type variables of a function's value types, joins types into one text, and
 * installs both operations as hooks for the function library loader.
 */
#include "dialog/type_descriptions.h"

#include <vector>

#include "equations/function_library_hooks.h"
#include "terms/unify.h"
#include "text/text_relations.h"

namespace eng {

bool spell_out(const Term& types, int64_t n) {
    std::vector<Term> items;
    if (!list_to_vector(types, items)) return false;
    for (const Term& item : items) {
        // Dereferencing inside the loop shows bindings made for earlier items, so a repeated
        // variable is not named twice. With n = 1, [A, list(B), A, int] becomes [type1,
        // list(type2), type1, int], and only a newly named variable uses up a number.
        const Term type = item.deref();
        Term slot = type;
        if (type.is_compound() && type.arity() == 1) slot = type.arg(0).deref();
        if (slot.is_var()) unify(slot, Term::atom_from_internal("type" + std::to_string(n++)));
    }
    return true;
}

std::optional<std::string> make_arg_list(const Term& types) {
    std::vector<Term> items;
    if (!list_to_vector(types, items)) return std::nullopt;
    std::string text;
    for (const Term& item : items) {
        if (!text.empty()) text += ", ";
        text += sys_write_to_chars(item);
    }
    return text;
}

void provide_type_descriptions() {
    hooks::spell_out.fill([](const Term& types, int64_t n) { return spell_out(types, n); });
    hooks::make_arg_list.fill([](const Term& types) { return make_arg_list(types); });
}

}  // namespace eng
