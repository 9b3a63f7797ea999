// The identifiers of one program file.  The used-names list starts with
// the reserved words, the external procedures and the run-time names; a
// name's number, baked into the program, is its 1-based place in that
// list.  Some names break the generated program although that list lacks
// them (newer C++ keywords, NULL, names of the support code and the math
// functions the program calls unqualified); they are refused as well but
// take no place, so every name number stays where the list fixes it.
#pragma once

#include <string_view>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// The open used-names list of a new program file: the 73 reserved words,
// the external procedure names (sorted, each once), the 26 run-time names,
// then the open end.
Term initial_used_names(const std::vector<Term>& external_procedures);

// A name the program may not take, though the used-names list lacks it;
// the name in internal text.
bool is_refused_identifier(std::string_view name);

// generate_name/5 of the program writer: as generate_name/5 of the name
// service (same base, suffixes, errors and appending), except that a
// candidate is passed over when it or one of its extended forms is a
// refused name.  False when no candidate up to _100000 is free.
bool generate_program_name(Language language, const Term& text, const Term& name, const Term& used,
                           const Term& extensions = Term(atoms::nil));

// The 1-based place of the first element of Used identical to Name; 0 when
// the closed front of Used lacks it.
int64_t name_number(const Term& name, const Term& used);

}  // namespace eng
