// The caption commit's model side in process: which components a name
// clashes with, one use of a role list renewed, the rewrite step over
// equation terms, and the default references of every component fed
// rewritten when a source is renamed, a component that cannot be
// rewritten passed over.  No window shows a model, so nothing is sent.
#include <gtest/gtest.h>

#include "editing/input_link_fixture.h"
#include "editing/parameters.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/caption_commit.h"
#include "interaction/default_references.h"

namespace eng::testing {
namespace {

// In T: the variable a with its unnamed ghost g (fed from a by the named,
// drawn influence ghosting), the named influence inf from a into o's
// equation, a named cloud, an undrawn variable hidden, and the submodel P
// holding b.
class NameClashes : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        a = drawn(named("a", "variable", top));
        g = drawn(node("g", "variable", top));
        name_arc(drawn_arc("ghosting", a, g, "influence"), A("ghosting"));
        const Term other = drawn(with_function("o", "variable", top));
        name_arc(drawn_arc("inf", a, fn_of(other), "influence"), A("inf"));
        drawn(named("cl", "cloud", top));
        named("hidden", "variable", top);
        drawn(named("b", "variable", drawn(named("P", "submodel", top))));
        drain_log();
    }
    static Term drawn(const Term& n) {
        draw(n);
        return n;
    }
    Strings clashes(const Term& component, const char* name) {
        const Parsed p = parse(std::string("cannot_call_in(_, _, ") + name + ")");
        Strings out;
        cannot_call_in(component, top, p.term.arg(2), [&] {
            out.push_back("x");
            return false;
        });
        return out;
    }
    Term a, g;
};

TEST_F(NameClashes, OnlyCaptionedComponentsDrawnInTheSameModelClashWholeAndCaseSensitive) {
    struct Case {
        const char* name;
        std::size_t clashes;  // for a component of T other than a and g
        std::size_t for_a;    // when a itself is renamed
    };
    for (const Case& c : {Case{"a", 2, 1},  // a and its ghost g, which shows a's name; a itself is skipped
                          Case{"o", 1, 1}, Case{"'A'", 0, 0}, Case{"inf", 0, 0}, Case{"ghosting", 0, 0},
                          Case{"cl", 0, 0}, Case{"hidden", 0, 0}, Case{"b", 0, 0}, Case{"'P'", 1, 1},
                          Case{"g", 0, 0}}) {
        EXPECT_EQ(clashes(A("nobody"), c.name).size(), c.clashes) << c.name;
        EXPECT_EQ(clashes(a, c.name).size(), c.for_a) << c.name;
    }
}

TEST(UpdateRole, ADefaultNameIsMadeAgainFromTheRoleTextsAndAUserNameStays) {
    struct Case {
        const char* use;
        const char* used;  // the open list before
        const char* answer;  // NewUse and Used after, or "fails"
    };
    const char* links =
        "[input_link(id(arc1, none, in_hierarchy), role_texts(tank, '/none/', in_hierarchy, '/none/'), stock, m, m),"
        " input_link(id(arc1, 2, in_base), role_texts(tank, cells, in_base, rel), [[cells_stock]],"
        "   array(array(m, 3), 2), m),"
        " input_link(id(arc1, 3, in_hierarchy), bad_texts, old, m, m)]";
    for (const Case& c : {
             Case{"use(none, in_hierarchy, stock, m)", "[stock|_]", "use(none,in_hierarchy,tank,m) [stock,tank|_]"},
             Case{"use(none, in_hierarchy, stock, m)", "[stock,tank|_]",
                  "use(none,in_hierarchy,tank_0,m) [stock,tank,tank_0|_]"},
             Case{"use(2, in_base, [[cells_stock]], m)", "[cells_stock|_]",
                  "use(2,in_base,[[rel_tank]],m) [cells_stock,rel_tank|_]"},
             Case{"use(none, in_hierarchy, usr(stock), m)", "[stock|_]",
                  "use(none,in_hierarchy,usr(stock),m) [stock|_]"},
             Case{"use(9, in_hierarchy, gone, m)", "[stock|_]", "use(9,in_hierarchy,gone,m) [stock|_]"},
             Case{"use(3, in_hierarchy, old, m)", "[old|_]", "fails"},
             Case{"not_a_use", "[]", "fails"},
         }) {
        const Parsed p = parse(std::string("f(") + c.use + ", " + links + ", " + c.used + ", New)");
        const bool ok = update_role(p.term.arg(0), p.term.arg(1), p.term.arg(2), p["New"]);
        std::string shown_used = text(p.term.arg(2));
        EXPECT_EQ(ok ? text(p["New"]) + " " + shown_used.substr(0, shown_used.find("|_")) + "|_]" : "fails", c.answer)
            << c.use << " " << c.used;
    }
}

TEST(SwapDefParams, ANameOfTheOldRoleBecomesTheNameWithTheSameReadingInTheNewOne) {
    const char* roles = "[[use(r, l, a, t), use(r2, l, a, t), use(r2, l, b, t)],"
                        " [use(r2, l, y, t), use(r, l, x, u), use(r, l, x2, t), use(r2, l, b2, t)]]";
    struct Case {
        const char* sub;
        const char* answer;  // New and Again, or "fails"
    };
    for (const Case& c : {Case{"a", "x2 0"}, Case{"b", "y 0"}, Case{"c", "fails"}, Case{"S", "fails"},
                          Case{"f(a)", "fails"}}) {
        const Parsed p = parse(std::string("f(") + roles + ", " + c.sub + ", New, Again)");
        const bool ok = swap_def_params(p.term.arg(0), p.term.arg(1), p["New"], p["Again"]);
        EXPECT_EQ(ok ? text(p["New"]) + " " + text(p["Again"]) : "fails", c.answer) << c.sub;
    }
}

// In T: x feeds y by xy and z by xz, each with a default name stored in
// its role; y's equation is x*x/2, z has no equation at all.
class DefaultReferences : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        x = with_function("x", "variable", top);
        y = with_function("y", "variable", top);
        z = with_function("z", "variable", top);
        xy = arc("xy", x, fn_of(y), "influence");
        xz = arc("xz", x, fn_of(z), "influence");
        for (const Term& a : {xy, xz})
            EXPECT_TRUE(add_parameter(a, I(2), A("role"), term("[use(none, in_hierarchy, x, any)]")));
        refine(fn_of(y), "value", term("x*x/2"));
        refine(fn_of(y), "spec", A("x*x/2 + max_x"));
        drain_log();
    }
    std::string property(const Term& element, int level, const char* key) {
        const Term v = V();
        return get_av_pair(element, I(level), A(key), v) ? text(v) : "none";
    }
    Term x, y, z, xy, xz;
};

TEST_F(DefaultReferences, ARenamedSourceRewritesEachComponentItCanAndPassesOverTheOthers) {
    // The captions are shown again: the front end gives the texts of the
    // titles' message keys; no window shows T.
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(20));
    EXPECT_TRUE(change_name(x, A("w")));
    EXPECT_EQ(property(x, 0, "name"), "w");
    EXPECT_EQ(property(fn_of(y), 0, "value"), "w*w/2");
    EXPECT_EQ(property(fn_of(y), 0, "spec"), "'w*w/2 + max_x'");
    EXPECT_EQ(property(xy, 2, "role"), "[use(none,in_hierarchy,w,any)]");
    // z holds no value: its role keeps the old name, and nothing is stored
    // on its function node.
    EXPECT_EQ(property(xz, 2, "role"), "[use(none,in_hierarchy,x,any)]");
    EXPECT_EQ(property(fn_of(z), 0, "value"), "none");
    // The move is left open for the caller to end.
    EXPECT_FALSE(drain_log().empty());
}

TEST_F(DefaultReferences, AnElementThatFeedsNoInputRewritesNothing) {
    update_default_refs_in_eqns(y);
    update_default_refs_in_eqns(A("nothing"));
    EXPECT_TRUE(drain_log().empty());
}

}  // namespace
}  // namespace eng::testing
