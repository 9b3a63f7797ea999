// Statements written through the statement writer, and tables of them with
// the texts both targets give.
#pragma once

#include <span>
#include <string>

#include "codegen/statement_writer.h"
#include "program_text_test_support.h"

namespace eng::testing {

// One statement: its kind and data in the term syntax, its indent, and the
// whole text each target gives.
struct Statement {
    const char* kind;
    const char* data;
    int64_t indent;
    const char* cxx;
    const char* tcl;
};

// What excrete/5 writes for the statement.
inline std::string written(Language language, const Term& kind, const Term& data, int64_t indent) {
    MemoryOutput out;
    excrete(language, kind, data, indent, out);
    return out.text();
}

inline std::string written(Language language, const char* kind, const char* data, int64_t indent) {
    return written(language, term(kind), term(data), indent);
}

inline void expect_texts(std::span<const Statement> table) {
    for (const Statement& s : table) {
        SCOPED_TRACE(std::string(s.kind) + " " + s.data);
        EXPECT_EQ(written(c, s.kind, s.data, s.indent), s.cxx);
        EXPECT_EQ(written(tcl, s.kind, s.data, s.indent), s.tcl);
    }
}

}  // namespace eng::testing
