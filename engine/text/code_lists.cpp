/*
 * Turns text into a term list holding one integer per byte, and turns such a list back into text.
 */
#include "text/code_lists.h"

namespace eng {

Term code_list(std::string_view text) {
    Term list(atoms::nil);
    // Runs from the last byte so each cons wraps a finished tail: "ab" adds 98, then 97.
    for (std::size_t i = text.size(); i-- > 0;)
        list = Term::cons(Term::integer(static_cast<unsigned char>(text[i])), std::move(list));
    return list;
}

std::optional<std::string> code_list_text(const Term& codes) {
    std::string text;
    const Term* p = &codes.deref();
    for (; p->is_cons(); p = &p->arg(1).deref()) {
        const Term& c = p->arg(0);
        if (!c.is_int() || c.as_int() < 1 || c.as_int() > 255) return std::nullopt;
        text.push_back(static_cast<char>(c.as_int()));
    }
    if (!p->is_nil()) return std::nullopt;
    return text;
}

}  // namespace eng
