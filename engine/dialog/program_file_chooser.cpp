#include "dialog/program_file_chooser.h"

#include "frontend/command_door.h"

namespace eng {

std::optional<Term> get_program_file(const Term& default_name, const Term& window) {
    // The answer is kept as the text it is: a file named 007 stays 007.
    const std::string file = safe_tcl_eval(Term::list({Term::atom("ChooseFile"), printed_word(default_name),
                                                       text_word("Export to:"), Term::integer(1), window}));
    if (file.empty()) return std::nullopt;
    return Term::atom_from_internal(file);
}

}  // namespace eng
