// The drawing style as model editing sees it: sd until the front end sets
// another, and only an atom can be set.
#include <gtest/gtest.h>

#include "editing/session_services.h"
#include "helpers/parsed_terms.h"
#include "session/drawing_style.h"
#include "terms/fact_store.h"
#include "terms/goals.h"

namespace eng::testing {
namespace {

class DrawingStyle : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        facts().retractall(Term::compound("drawing_style_is", {Term::var()}));
        provide_drawing_style();
    }
    static std::string style() {
        const Term s = Term::var();
        return get_style(s) ? s.as_atom().text() : "none";
    }
};

TEST_F(DrawingStyle, IsSdUntilAnotherIsSetThenTheLastSet) {
    EXPECT_EQ(style(), "sd");
    EXPECT_TRUE(get_style(Term::atom("sd")));
    EXPECT_TRUE(call_goal(term("change_style(plain)")));
    EXPECT_EQ(style(), "plain");
    EXPECT_FALSE(get_style(Term::atom("sd")));
    EXPECT_TRUE(change_style(Term::atom("sd")));
    EXPECT_EQ(style(), "sd");
}

TEST_F(DrawingStyle, OnlyAnAtomIsAStyle) {
    EXPECT_FALSE(call_goal(term("change_style(f(x))")));
    EXPECT_FALSE(change_style(Term::var()));
    EXPECT_EQ(style(), "sd");
}

}  // namespace
}  // namespace eng::testing
