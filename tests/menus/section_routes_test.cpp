// Rerouting link sections: which sections form a run, where each run
// starts and finishes, and the order of the runs.  The link drawing is
// replaced by a recorder of the lines asked for and the routes reused.
// The fixture: a link of three sections x1, x2, x3 from a (in submodel p)
// to b (in submodel q), crossing both borders, and the relation r and the
// influence i in the top-level model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "menus/section_routes.h"
#include "model/link_chains.h"
#include "session/gesture_state.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

using Strings = std::vector<std::string>;

// Checks rerouting by comparing strings: SetUp builds and ties the chain, then fills the two
// drawing hooks with recorders that append to drawn_ in call order. rerouted empties that record,
// plants a pending line, runs reroute_sections and hands the record back, so a test sees both what
// was asked for and in which order. TearDown swaps the recorders for hooks that refuse, then
// clears the pending line before the base fixture goes.
class SectionRoutes : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        p = node("p", "submodel", top);
        q = node("q", "submodel", top);
        a = node("a", "variable", p);
        b = node("b", "variable", q);
        pb = node("pb", "border", p);
        qb = node("qb", "border", q);
        x1 = arc("x1", a, pb, "influence");
        x2 = arc("x2", p, q, "influence");
        x3 = arc("x3", qb, b, "influence");
        // The ties make the three arcs one chain; x1 ends on a border node while x2 starts at the
        // submodel itself, so the arcs' ends alone do not meet.
        tie(x1, x2);
        tie(x2, x3);
        c = node("c", "variable", top);
        d = node("d", "variable", top);
        r = arc("r", c, d, "relation");
        i = arc("i", d, c, "influence");
        hooks::draw_line_to.fill([this](const Term& start, const Term& type, const Term& finish) {
            // Notes whether a line was still pending at the moment of the call. No expected string
            // carries this suffix, so a pending line must be gone before drawing starts.
            drawn_.push_back("line " + label(start) + " " + label(type) + " " + label(finish) +
                             (has_pending() ? " over pending lines" : ""));
            return true;
        });
        hooks::reuse_route.fill([this](const Term& type, const Term& section) {
            drawn_.push_back("route " + label(type) + " " + label(section));
            return true;
        });
    }
    void TearDown() override {
        // The recorders capture this, so they must not stay in the hooks once the fixture is
        // destroyed.
        hooks::draw_line_to.fill([](const Term&, const Term&, const Term&) { return false; });
        hooks::reuse_route.fill([](const Term&, const Term&) { return false; });
        clear_incomplete();
        RouteModelTest::TearDown();
    }
    static bool has_pending() {
        // An unbound variable matches whatever line is pending, so only its presence is tested.
        const Term part = Term::var();
        return get_incomplete(part);
    }
    Strings rerouted(const Term& sections) {
        drawn_.clear();
        add_incomplete(term("a_line_drawn_before"));
        EXPECT_TRUE(reroute_sections(sections));
        return drawn_;
    }

    Term p, q, a, b, pb, qb, x1, x2, x3, c, d, r, i;

private:
    Strings drawn_;
};

TEST_F(SectionRoutes, RunsStartAndFinishWhereTheChainComesInAndGoesOn) {
    // Two things decide each expectation: neighbours outside the list become the ends, and the
    // route comes from the run's last section. For {x1, x3}, x2 is absent, so x1 finishes at x2
    // and x3 starts from it, giving two runs.
    const struct {
        const char* what;
        std::vector<Term> sections;
        Strings drawn;
    } cases[] = {
        {"the whole chain is one run", {x3, x1, x2}, {"line a influence b", "route influence x3"}},
        {"a middle section", {x2}, {"line x1 influence x3", "route influence x2"}},
        {"the first and third are two runs",
         {x1, x3},
         {"line a influence x2", "route influence x1", "line x2 influence b", "route influence x3"}},
        {"relations before influences", {i, r}, {"line c relation d", "route relation r", "line d influence c",
                                                   "route influence i"}},
        {"what is no section is passed over", {a, Term::atom("nothing"), x2},
         {"line x1 influence x3", "route influence x2"}},
        {"nothing to do", {}, {}},
    };
    for (const auto& k : cases) EXPECT_EQ(rerouted(Term::list(k.sections)), k.drawn) << k.what;
}

TEST_F(SectionRoutes, ARunWithoutALineKeepsItsRouteAndLeavesNoPendingLine) {
    // Only the line hook now refuses; the route hook still records, so an empty result shows that
    // no route is reused after a refused line.
    hooks::draw_line_to.fill([](const Term&, const Term&, const Term&) { return false; });
    EXPECT_EQ(rerouted(Term::list({x1, x2})), Strings{});
    EXPECT_FALSE(has_pending());
    // A list with an unbound tail makes the call fail.
    EXPECT_FALSE(reroute_sections(term("[x|_]")));
}

TEST_F(SectionRoutes, EveryRunLosesItsLegacyCourse) {
    shape(x1, "course", "[[0, 0], [5, 5]]");
    shape(x2, "course", "[[1, 1], [6, 6]]");
    shape(x3, "course", "[[2, 2], [7, 7]]");
    rerouted(Term::list({x1, x2}));
    const Term value = Term::var();
    EXPECT_FALSE(get_shape(x1, A("course"), value));
    EXPECT_FALSE(get_shape(x2, A("course"), value));
    EXPECT_TRUE(get_shape(x3, A("course"), value));
}

TEST_F(SectionRoutes, FullSectionAndContinuationSplitTheList) {
    const Term run = Term::var(), rest = Term::var();
    // The run comes out in chain order, the rest in the order given. The influence i stays in the
    // rest because it is not tied to x2.
    ASSERT_TRUE(full_section(Term::list({r, x2, x1, i}), A("influence"), run, rest));
    EXPECT_EQ(label(run), "[x1,x2]");
    EXPECT_EQ(label(rest), "[r,i]");
    EXPECT_FALSE(full_section(Term::list({r, x2}), A("flow"), Term::var(), Term::var()));
    const Term followers = Term::var(), others = Term::var();
    ASSERT_TRUE(continuation(Term::list({i, x3, x2}), x1, followers, others));
    EXPECT_EQ(label(followers), "[x2,x3]");
    EXPECT_EQ(label(others), "[i]");
    const Term none = Term::var(), all = Term::var();
    // Nothing follows x3, yet the call succeeds with an empty list and leaves the others as they
    // were, x1 included, since it comes before.
    ASSERT_TRUE(continuation(Term::list({i, x1}), x3, none, all));
    EXPECT_EQ(label(none), "[]");
    EXPECT_EQ(label(all), "[i,x1]");
}

}  // namespace
}  // namespace eng::testing
