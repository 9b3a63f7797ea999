// Small relations on internal text: paths, one-character replacement, and
// the letter classes identifiers are made from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terms/term.h"

namespace eng {

struct PathParts {
    Term path;           // the whole path, name-converted
    std::string folder;  // before the last slash, or the drive prefix
    std::string file;    // after it
};

// split_path_chars/4: splits at the last slash, or after a drive prefix
// (C:name gives C: and name, the path C:/name); empty when neither applies.
std::optional<PathParts> split_path_chars(std::string_view path);

// replace_char/4: In with every Old replaced by New (one-character atoms or
// one-digit numbers), name-converted; empty when Old or New is not one
// character.
std::optional<Term> replace_char(const Term& old_char, const Term& in, const Term& new_char);

// alphanumeric_only/3: Term's written text made into an identifier for the
// language (c restricts letters to ASCII).
Atom alphanumeric_only(const Term& t, const Term& language);

// trim_nonprinters/2: without leading and trailing codes up to 32; "anon"
// when nothing prints.
std::string trim_nonprinters(std::string_view text);

// prints/1
inline bool prints(int code) { return code > 32; }

// uppercase/2 and lowercase/2: letter classes; a language that is not c
// (not unifiable with it) adds the letters of ISO 8859-1.
bool uppercase(const Term& language, int code);
bool lowercase(const Term& language, int code);

// starter_only/3: the code when it is a letter for the language, else '_'.
int starter_only(int code, const Term& language);

// continuer_only/3: each letter or digit kept, every other code '_'.
std::string continuer_only(std::string_view codes, const Term& language);

}  // namespace eng
