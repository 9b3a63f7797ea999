// Links across submodel borders: the chains add_new_line_between/4 builds
// (sections, border nodes, continuations and the order they are made in),
// the reuse of given sections, the link equivalences they join, and the
// tidying link_ends/4 does after a drawn link.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/border_links.h"
#include "editing/model_lookups.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/change_log.h"
#include "session/drawing_style.h"

namespace eng::testing {
namespace {

// T holds A, A2, S1 and S3; S1 holds X and S2, S2 holds Z; S3 holds Y and
// S4, S4 holds W.  Every component is a drawn variable, every submodel a
// drawn box.
class BorderLinks : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        provide_drawing_style();
        change_style(A("sd"));
        a = drawn("A", "variable", top);
        a2 = drawn("A2", "variable", top);
        s1 = drawn("S1", "submodel", top);
        x = drawn("X", "variable", s1);
        s2 = drawn("S2", "submodel", s1);
        z = drawn("Z", "variable", s2);
        s3 = drawn("S3", "submodel", top);
        y = drawn("Y", "variable", s3);
        s4 = drawn("S4", "submodel", s3);
        w = drawn("W", "variable", s4);
        drain_log();
    }
    void TearDown() override {
        facts().retractall(F("style_is", {V()}));
        InputLinkTest::TearDown();
    }
    Term drawn(const std::string& label, const char* cls, const Term& container) {
        const Term n = named(label, cls, container);
        const bool box = std::string(cls) == "submodel";
        EXPECT_TRUE(has_new_graphical_attribute(n, box ? of("bounding_box", Ints({0, 0, 100, 100}))
                                                       : of("centre", Ints({10, 10}))));
        return n;
    }

    // An element as the tests read it: a known one by its label, a new
    // border node as B.Container, a section as (From>To).
    std::string desc(const Term& element) {
        const std::string known = label(element);
        if (known.rfind("node", 0) == 0) {
            const Term container = V();
            EXPECT_TRUE(is_part_of(element, container));
            const Term cls = V();
            EXPECT_TRUE(has_class(element, cls));
            EXPECT_FALSE(has_graphical_attribute(element, V())) << "a new node has no geometry";
            return (cls.deref().is_atom(Atom("border")) ? "B." : show(cls) + ".") + label(container);
        }
        if (known.rfind("arc", 0) == 0) return ends_of(element);
        return known;
    }
    std::string ends_of(const Term& arc) {
        const Term from = V(), to = V();
        EXPECT_TRUE(is_connector(arc, ends(from, to)));
        return "(" + desc(from) + ">" + desc(to) + ")";
    }
    // The new nodes, sections and continuations of the log entries, in the
    // order they were made; a continuation with the submodel whose link
    // equivalence it is.
    Strings made() { return made(drain_log()); }
    Strings made(const std::vector<Term>& entries) {
        Strings out;
        for (const Term& e : entries) {
            const Term& entry = e.deref();
            if (!entry.is_compound(Atom("add"), 1)) continue;
            const Term& fact = entry.arg(0).deref();
            if (fact.is_compound(Atom("is_node"), 1) || fact.is_compound(Atom("is_arc"), 1))
                out.push_back(desc(fact.arg(0)));
            if (fact.is_compound(Atom("continues"), 2)) out.push_back("tie " + owner(fact) + ": " + desc(fact.arg(0)) + "-" + desc(fact.arg(1)));
        }
        return out;
    }
    std::string owner(const Term& continuation) {
        for (const Term& sub : {s1, s2, s3, s4}) {
            const Term pairs = V();
            if (!has_link_equivalences(sub, pairs)) continue;
            for (const Term& p : lookups::list_items(pairs))
                if (identical(p.deref().arg(0), continuation.arg(0)) && identical(p.deref().arg(1), continuation.arg(1)))
                    return label(sub);
        }
        return "nobody";
    }
    Strings successors(const Term& arc) {
        Strings out;
        const Term next = V();
        follows(next, arc, [&] {
            out.push_back(desc(next));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }

    Term a, a2, s1, x, s2, z, s3, y, s4, w;
};

TEST_F(BorderLinks, ChainsTakeTheShapesOfTheirCrossings) {
    const struct {
        const char* name;
        Term from, to;
        const char* top;
        Strings made;
    } cases[] = {
        {"down into two submodels", a, z, "(A>S1)",
         {"(A>S1)", "B.S1", "(B.S1>S2)", "B.S2", "(B.S2>Z)", "tie S2: (B.S1>S2)-(B.S2>Z)", "tie S1: (A>S1)-(B.S1>S2)"}},
        {"up out of two submodels", z, a, "(S1>A)",
         {"(S1>A)", "B.S1", "(S2>B.S1)", "B.S2", "(Z>B.S2)", "tie S2: (Z>B.S2)-(S2>B.S1)", "tie S1: (S2>B.S1)-(S1>A)"}},
        {"across from one submodel into another", x, y, "(S1>S3)",
         {"(S1>S3)", "B.S3", "(B.S3>Y)", "tie S3: (S1>S3)-(B.S3>Y)", "B.S1", "(X>B.S1)", "tie S1: (X>B.S1)-(S1>S3)"}},
        {"to the enclosing submodel", w, s3, "(S4>B.S3)",
         {"B.S3", "(S4>B.S3)", "B.S4", "(W>B.S4)", "tie S4: (W>B.S4)-(S4>B.S3)"}},
        {"within one container", a, a2, "(A>A2)", {"(A>A2)"}},
    };
    const Strings before = model_snapshot(100);
    for (const auto& c : cases) {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
        const Term top_section = V();
        ASSERT_TRUE(add_new_line_between(A("influence"), c.from, c.to, top_section)) << c.name;
        EXPECT_EQ(desc(top_section), c.top) << c.name;
        const std::vector<Term> entries = drain_log();
        EXPECT_EQ(made(entries), c.made) << c.name;
        // Every change was logged: undone, the store is as it was.
        undo_entries(entries);
        EXPECT_EQ(model_snapshot(100), before) << c.name;
    }
}

TEST_F(BorderLinks, RefusedChainsLeaveNoTrace) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Strings before = model_snapshot(60);
    const struct {
        const char* name;
        Term type, from, to;
    } cases[] = {
        {"from a submodel to a component inside it", A("influence"), s1, z},
        {"from a submodel to a component two levels inside it", A("influence"), s3, w},
        {"a type that crosses no border", A("compartment"), a, z},
        {"a type that is no link at all", A("compartment"), w, s3},
        {"an end that is no element", A("influence"), a, V()},
    };
    for (const auto& c : cases) EXPECT_FALSE(add_new_line_between(c.type, c.from, c.to, V())) << c.name;
    EXPECT_EQ(model_snapshot(60), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(BorderLinks, ASectionEndingAtTheSubmodelStaysTheTopAndFansOutAtItsBorderNode) {
    const Term bi = border("bi", s1);
    const Term k1 = drawn_arc("k1", a, s1, "influence");
    const Term k2 = arc("k2", bi, x, "influence");
    tie(k1, k2);
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Term top_section = V();
    ASSERT_TRUE(add_new_line_between(A("influence"), k1, z, top_section));
    EXPECT_EQ(label(top_section), "k1");
    EXPECT_EQ(successors(k1), (Strings{"(bi>S2)", "k2"}));  // sorted
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(made(entries), (Strings{"(bi>S2)", "B.S2", "(B.S2>Z)", "tie S2: (bi>S2)-(B.S2>Z)", "tie S1: k1-(bi>S2)"}));
    undo_entries(entries);
    EXPECT_EQ(successors(k1), Strings{"k2"});
}

TEST_F(BorderLinks, GivenSectionsAreReattachedAndTheNodesTheyLeaveGoWhenFloating) {
    // To: a section in the common container, its start moved from a bare
    // variable, which goes, to the submodel on From's side.
    const Term bare = named("bare", "variable", top);
    const Term e0 = drawn_arc("e0", bare, s3, "influence");
    // From: a section inside S1 that ends at a drawn node: its finish moves
    // to a new border node; the node it left stays, held by another arc.
    const Term kept = drawn("kept", "variable", s1);
    const Term e1 = drawn_arc("e1", x, kept, "influence");
    drawn_arc("holder", kept, x, "influence");
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Term top_section = V();
    ASSERT_TRUE(add_new_line_between(A("influence"), x, e0, top_section));
    EXPECT_EQ(label(top_section), "e0");
    EXPECT_EQ(made(), (Strings{"B.S1", "(X>B.S1)", "tie S1: (X>B.S1)-e0"}));
    EXPECT_EQ(ends_of(e0), "(S1>S3)");
    EXPECT_FALSE(is_part_of(bare, V()));

    const Term second = V();
    ASSERT_TRUE(add_new_line_between(A("influence"), e1, a2, second));
    EXPECT_EQ(desc(second), "(S1>A2)");
    EXPECT_EQ(made(), (Strings{"(S1>A2)", "B.S1", "tie S1: e1-(S1>A2)"}));
    EXPECT_EQ(ends_of(e1), "(X>B.S1)");
    EXPECT_TRUE(is_part_of(kept, s1));
}

TEST_F(BorderLinks, ASectionEndingOnABorderStaysTheDeepestAndGainsASecondContinuation) {
    const Term bx = border("bx", s1);
    const Term j1 = arc("j1", x, bx, "influence");
    const Term j2 = drawn_arc("j2", s1, a, "influence");
    tie(j1, j2);
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Term top_section = V();
    ASSERT_TRUE(add_new_line_between(A("influence"), j1, a2, top_section));
    EXPECT_EQ(made(), (Strings{"(S1>A2)", "tie S1: j1-(S1>A2)"}));
    EXPECT_EQ(ends_of(j1), "(X>bx)");
    EXPECT_EQ(successors(j1), (Strings{"(S1>A2)", "j2"}));
}

TEST_F(BorderLinks, ANewEquivalenceComesFirstAndReplacesAnOldOneIntoTheSameSection) {
    const Term bi = border("bi", s1), bj = border("bj", s1);
    const Term p1 = drawn_arc("p1", a, s1, "influence");
    const Term p2 = drawn_arc("p2", a2, s1, "influence");
    const Term n1 = arc("n1", bi, x, "influence");
    const Term n2 = arc("n2", bj, x, "influence");
    auto equivalences = [&] {
        const Term pairs = V();
        return has_link_equivalences(s1, pairs) ? label(pairs) : "none";
    };
    ASSERT_TRUE(add_equivalence(s1, p1, n1));
    EXPECT_EQ(equivalences(), "[-(p1,n1)]");
    ASSERT_TRUE(add_equivalence(s1, p2, n2));
    ASSERT_TRUE(add_equivalence(s1, p2, n1));
    EXPECT_EQ(equivalences(), "[-(p2,n1),-(p2,n2)]");
    const Term prev = V();
    ASSERT_TRUE(follows(n1, prev));
    EXPECT_EQ(label(prev), "p2");
}

TEST_F(BorderLinks, AFlowAcrossTwoBordersCarriesTheBowTieCaptionAndLosesOtherValveInputs) {
    // From: a flow section in T into S1 whose valve holds the value; To: a
    // flow section inside S2 from a cloud, whose valve has an input.
    const Term f0 = drawn_arc("f0", a, s1, "flow");
    name_arc(f0, A("Flow"));
    const Term v0 = node("v0", "function", f0);
    refine(v0, "value", I(1));
    const Term cloud = named("cloud", "cloud", s2);
    const Term f2 = drawn_arc("f2", cloud, z, "flow");
    name_arc(f2, A("Old"));
    const Term v2 = node("v2", "function", f2);
    const Term source = drawn("source", "compartment", s2);
    const Term input = drawn_arc("input", source, v2, "influence");
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Term acting = V();
    ASSERT_TRUE(link_ends(A("flow"), f0, f2, acting));
    EXPECT_EQ(desc(acting), "(B.S1>S2)");
    const Term middle = acting.deref();
    EXPECT_EQ(successors(f0), Strings{"(B.S1>S2)"});
    EXPECT_EQ(successors(middle), Strings{"f2"});
    EXPECT_EQ(ends_of(f2), "(B.S2>Z)");
    for (const Term& section : {f0, middle, f2}) {
        const Term name = V();
        ASSERT_TRUE(has_attribute(section, of("name", name)));
        EXPECT_EQ(show(name), "Flow") << desc(section);
    }
    EXPECT_FALSE(is_connector(input, ends(V(), V())));
    EXPECT_FALSE(is_part_of(cloud, V()));   // the cloud f2 left
    EXPECT_TRUE(is_part_of(source, s2));    // a compartment stays
}

TEST_F(BorderLinks, ARelationIsNumberedLastAtBothEndsAndTheFirstLookupRoleMadeFirst) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Term r0 = drawn_arc("r0", s1, s3, "relation");
    ASSERT_TRUE(has_new_attribute(r0, of("can_lookup", I(1))));
    ASSERT_TRUE(has_new_model_refinement(s3, of("references", L({F("local", {r0})}))));
    const Term acting = V();
    ASSERT_TRUE(link_ends(A("relation"), s1, s3, acting));
    EXPECT_EQ(desc(acting), "(S1>S3)");
    const std::string r1 = label(acting);
    auto references = [&](const Term& sub) {
        const Term refs = V();
        return has_model_refinement(sub, of("references", refs)) ? label(refs) : "none";
    };
    EXPECT_EQ(references(s1), "[local(" + r1 + ")]");
    // r0 may look up, so its entry is moved last again.
    EXPECT_EQ(references(s3), "[local(" + r1 + "),local(r0)]");
    // Reusing r0 as the top section: its older entry becomes obsolete.
    ASSERT_TRUE(link_ends(A("relation"), r0, s3, V()));
    EXPECT_EQ(references(s3), "[local(" + r1 + "),obsolete,local(r0)]");
}

TEST_F(BorderLinks, ARefusedDrawnLinkLeavesNoTrace) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(40));
    const Strings before = model_snapshot(60);
    EXPECT_FALSE(link_ends(A("influence"), s1, z, V()));
    EXPECT_FALSE(link_ends(A("flow"), a, z, A("nothing")));  // built, but Acting does not match
    EXPECT_EQ(model_snapshot(60), before);
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
