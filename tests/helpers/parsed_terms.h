// Test terms written in the term syntax, with their named variables, and
// results written back as quoted text for comparison.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "terms/error.h"
#include "text/operators.h"
#include "text/reader.h"
#include "text/writer.h"

namespace eng::testing {

struct Parsed {
    Term term;
    std::map<std::string, Term, std::less<>> vars;
    const Term& operator[](std::string_view name) const { return vars.find(name)->second; }
};

// Reads one term (no full stop needed) under the operator table in force.
inline Parsed parse(std::string_view text) {
    ReadTerm r = read_term_from_text(std::string(text) + " .");
    Parsed p{r.term, {}};
    for (const VariableName& v : r.variables) p.vars.emplace(v.name, v.variable);
    return p;
}

inline Term term(std::string_view text) { return parse(text).term; }

// The quoted text of a term, as the writer gives it (no blanks after commas).
inline std::string text(const Term& t) { return term_text(t, WriteOptions{.quoted = true}); }

// The text of the exception a call raises, or "" when it raises none.
template <class F>
std::string raised(F&& f) {
    try {
        f();
    } catch (const EngineError& e) {
        return text(e.term());
    }
    return "";
}

// Tests whose terms are read need the engine's operator table in force.
class TermsTest : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

}  // namespace eng::testing
