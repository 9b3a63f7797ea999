// Instruction lists written by the statement generator, compared whole
// with the text each target gives.
#pragma once

#include <regex>
#include <string>

#include "codegen/instruction_walk.h"
#include "program_text_test_support.h"

namespace eng::testing {

// A text with its variables written _, whatever their numbers.
inline std::string unnumbered(const std::string& text) {
    static const std::regex numbered_variable("(^|[^A-Za-z0-9])_[0-9]+");
    return std::regex_replace(text, numbered_variable, "$1_");
}

// What do_assign_list writes for the instructions at Indent 4 with the
// used-names list, followed by the error it raised, if any, after "!".
inline std::string walked(Language language, const Term& instructions, const Term& used) {
    MemoryOutput out;
    const std::string error = raised([&] { do_assign_list(language, instructions, 4, used, out); });
    return error.empty() ? out.text() : out.text() + "!" + unnumbered(error);
}

inline std::string walked(Language language, const char* instructions, const char* used = "[x | _]") {
    return walked(language, term(instructions), term(used));
}

// An instruction list and the text of both targets.
struct Walk {
    const char* instructions;
    const char* cxx;
    const char* tcl;
};

inline void expect_walks(std::span<const Walk> table) {
    for (const Walk& k : table) {
        SCOPED_TRACE(k.instructions);
        EXPECT_EQ(walked(c, k.instructions), k.cxx);
        EXPECT_EQ(walked(tcl, k.instructions), k.tcl);
    }
}

}  // namespace eng::testing
