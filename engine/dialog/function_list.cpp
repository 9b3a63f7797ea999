/*
 * Describes the built-in functions for the equation dialog and sends them on together with the
 * library's. atomize_function yields one description per solution through its continuation, and
 * pass_functions gathers them, sorts them and appends the library's.
 */
#include "dialog/function_list.h"

#include <vector>

#include "dialog/type_descriptions.h"
#include "equations/builtin_functions.h"
#include "frontend/equation_dialog.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/format.h"

namespace eng {

bool atomize_function(const Term& description, Cont k) {
    const Term category = Term::var(), name = Term::var(), result = Term::var(), args = Term::var();
    return builtin(category, name, result, args, [&] {
        // A type variable shared by the result and an argument is named at
        // its first place and shows the same name at the others.
        if (!spell_out(Term::cons(result, args), 1)) return false;
        const std::optional<std::string> arg_text = make_arg_list(args);
        if (!arg_text) return false;
        const Term fill[] = {category, name, code_list(*arg_text), result};
        const Term text = Term::atom_from_internal(format_to_chars("{Built-in {~a}} internal ~a (~s) returns ~w", fill));
        return offer([&] { return unify(description, text); }, k);
    });
}

bool pass_functions(const Term& library_descriptions) {
    // Checked before anything else, so that a bad list stops the work with nothing sent.
    std::vector<Term> library;
    if (!list_to_vector(library_descriptions, library)) return false;
    std::vector<Term> descriptions;
    const Term description = Term::var();
    atomize_function(description, [&] {
        // Returning false asks for the next solution, so the whole table is walked; the overall
        // result is then false and is ignored.
        descriptions.push_back(description.deref());
        return false;
    });
    // Sorting comes before the library is appended, which keeps the library's own order.
    sort_terms(descriptions, true);
    descriptions.insert(descriptions.end(), library.begin(), library.end());
    return prepare_equation(Term::list(descriptions));
}

}  // namespace eng
