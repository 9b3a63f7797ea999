// Terms for the program text tests, read in the term syntax under the
// engine's operator table, and the target texts they are compared with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/target_language.h"
#include "terms/fact_store.h"
#include "helpers/parsed_terms.h"

namespace eng::testing {

constexpr Language c = Language::c;
constexpr Language tcl = Language::tcl;

inline Term a(const char* text) { return Term::atom(text); }
inline Term i(int64_t v) { return Term::integer(v); }

// The text of a result as the statement writer writes it (~w).
inline std::string w(const Term& t) { return plain_text(t); }

inline std::vector<Term> args(std::string_view list_text) {
    std::vector<Term> out;
    EXPECT_TRUE(list_to_vector(term(list_text), out)) << list_text;
    return out;
}

// One case, C++ and Tcl side by side.
struct BothTargets {
    const char* input;
    const char* cxx;
    const char* tcl;
};

// The unit facts the program writer's tests rely on: m and s are base
// units, so the unit algebra takes them as physical units.
class ProgramTextTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        for (const char* unit : {"m", "s"}) facts().asserta(Term::compound("baseline", {a(unit), a(unit)}));
    }
    void TearDown() override { facts().retractall(Term::compound("baseline", {Term::var(), Term::var()})); }
};

}  // namespace eng::testing
