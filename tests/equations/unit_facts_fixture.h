// A few unit facts asserted directly (no library file, so no front end is
// asked to normalise numbers): base units m and s, and day defined in s.
// The prefix table gives km and the like.
#pragma once

#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"

namespace eng::testing {

class UnitFactsTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        forget();
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "unit_definition(day, 86400*s)"})
            facts().assertz(term(fact));
    }
    void TearDown() override { forget(); }

private:
    static void forget() {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
    }
};

}  // namespace eng::testing
