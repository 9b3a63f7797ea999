#include "text/name_conversion.h"

#include "terms/error.h"
#include "text/text_relations.h"

namespace eng {

Term name_to_term(std::string_view text) {
    const Term atom = Term::atom_from_internal(text);
    if (text.empty()) return atom;
    // A text that opens with a letter or an underscore begins with a name
    // or a variable token, never a number: spare the reader (X opens an
    // escape in the internal text, so it proves nothing).
    const char first = text.front();
    if ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z' && first != 'X') || first == '_') return atom;
    const Term number = Term::var();
    try {
        if (atom_number(atom, number)) return number.deref();
    } catch (const EngineError&) {
        // not a number: the atom it is
    }
    return atom;
}

}  // namespace eng
