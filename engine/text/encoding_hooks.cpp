#include "text/encoding_hooks.h"

#include <string>

#include "terms/error.h"
#include "text/internal_encoding.h"
#include "text/text_relations.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// A text as a term: the number it spells, as the term reader reads numbers
// (an optional minus sign directly before one number token), else the atom
// of the text.
Term name_term(std::string_view text) {
    const Term name = Term::atom_from_internal(text);
    const Term number = Term::var();
    try {
        if (atom_number(name, number)) return number.deref();
    } catch (const EngineError&) {
        // not a number: the syntax error of the number reader
    }
    return name;
}

// The common frame of both hooks: `sub` must be an atom and `again` 0.
template <class Convert>
bool rewrite_atom(const Term& sub, const Term& new_term, const Term& again, Convert convert) {
    if (!sub.is_atom()) return false;
    TrailScope scope;
    if (!unify(again, Term::integer(0))) return false;
    if (!unify(new_term, name_term(convert(sub.as_atom().text())))) return false;
    scope.keep();
    return true;
}

}  // namespace

bool reEncode(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    return rewrite_atom(sub, new_term, again, [](const std::string& bytes) {
        if (auto text = all_utf8_to_ttfn(bytes)) return std::move(*text);
        return latin1_to_ttfn(bytes);
    });
}

bool deEncode(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    return rewrite_atom(sub, new_term, again, [](const std::string& text) {
        return all_ttfn_to_utf8_or_raise(text);
    });
}

}  // namespace eng
