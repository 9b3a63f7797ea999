/*
 * Maps the atoms c and tcl to their enum values and passes conversions between terms and text to
 * the text library; any other atom, or a term that is no atom, names no language.
 */
#include "codegen/target_language.h"

#include "text/name_conversion.h"
#include "text/text_relations.h"
#include "text/writer.h"

namespace eng {

std::optional<Language> language_named(const Term& t) {
    if (!t.is_atom()) return std::nullopt;
    const std::string& name = t.as_atom().text();
    if (name == "c") return Language::c;
    if (name == "tcl") return Language::tcl;
    return std::nullopt;
}

std::string plain_text(const Term& t) { return term_text(t, {false, true, nullptr}); }

std::string print_form(const Term& t) { return sys_write_to_chars(t); }

Term text_term(std::string_view text) { return name_to_term(text); }

}  // namespace eng
