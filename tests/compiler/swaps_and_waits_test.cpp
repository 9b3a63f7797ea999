// Swaps and waits between levels: the paths from the common level to a
// base and to its association, the pointers and waits they give, and the
// small conversions the loop blocks use.
#include "compiler/swaps_and_waits.h"

#include <gtest/gtest.h>

#include "compiler/instance_tree.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"

namespace eng::testing {
namespace {

class SwapsAndWaits : public InstanceTreeTest {
protected:
    // The child levels of the top level, after instantiation.
    std::vector<Term> top_children() {
        const Term root = V();
        EXPECT_TRUE(instantiate_all(top, root));
        top_instance = root.deref().arg(1).deref().arg(0).deref();
        std::vector<Term> levels;
        EXPECT_TRUE(list_to_vector(top_instance.arg(2).deref().arg(0).deref().arg(1), levels));
        return levels;
    }
    static Term in_refs(const Term& level) { return level.deref().arg(2).deref().arg(1); }
    static Term out_refs(const Term& level) { return level.deref().arg(2).deref().arg(2); }
    Term relation(const std::string& label, const Term& from, const Term& to) {
        const Term r = arc(label, from, to, "relation");
        name_arc(r, A(label));
        return r;
    }
    std::string swaps_of(const Term& level, const Term& refs, const char* direction) {
        const Term swaps = V(), waits = V();
        if (!get_swaps_and_waits(L({level, top_instance}), refs, A(direction), swaps, waits)) return "fails";
        return lettered(F("r", {swaps, waits, refs}));
    }
    Term top_instance;
    ScriptedFrontEnd front_end;
};

TEST_F(SwapsAndWaits, ASubmodelWithoutRelationLinksHasNoSwapsAndNoWaits) {
    named("Plain", "submodel", top);
    const auto levels = top_children();
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(swaps_of(levels[0], in_refs(levels[0]), "in"), "r([],[],[])");
    EXPECT_EQ(swaps_of(levels[0], out_refs(levels[0]), "out"), "r([],[],[])");
}

TEST_F(SwapsAndWaits, SiblingsHangFromTheSameTopPointerAndTheBaseGetsItsPointer) {
    const Term base = named("Ab", "submodel", top);
    const Term association = named("Bb", "submodel", top);
    relation("r", base, association);
    const auto levels = top_children();
    ASSERT_EQ(levels.size(), 2u);
    // The base side is the base's one section, the association side the
    // association's, both under the top level's pointer B; the reference
    // gets the base's instance pointer C.  A fixed base is no wait.
    EXPECT_EQ(swaps_of(levels[1], in_refs(levels[1]), "in"),
              "r([path_substitution([sm(A,B,C,fm_loop([],[],D,E))],[sm(F,B,G,vm_loop(H,[],I,J))],r)],[],"
              "[base(Ab,r,[C])])");
    // From the base, the association's entry learns the base sides of all
    // its in-swaps, and its reference back to the base ties that side's
    // pointer to this base's own pointer C.
    EXPECT_EQ(swaps_of(levels[0], out_refs(levels[0]), "out"),
              "r([path_substitution([sm(A,B,C,fm_loop([],[],D,E))],"
              "[sm(F,B,G,vm_loop(H,[],[[sm(A,B,C,fm_loop([],[],I,J))]],K))],r)],[],[base(Bb,r,L)])");
    EXPECT_EQ(lettered(in_refs(levels[1])), "[base(Ab,r,[A])]");
}

TEST_F(SwapsAndWaits, EachBaseOfAnAssociationGivesItsEntryTheSidesOfBothBases) {
    const Term first = named("Ab", "submodel", top);
    const Term second = named("Cb", "submodel", top);
    const Term association = named("Bb", "submodel", top);
    relation("r", first, association);
    relation("q", second, association);
    const auto levels = top_children();
    ASSERT_EQ(levels.size(), 3u);
    ASSERT_TRUE(identical(levels[2].deref().arg(1), association));
    for (std::size_t base : {0u, 1u}) {
        SCOPED_TRACE(base);
        const Term swaps = V();
        ASSERT_TRUE(get_swaps_and_waits(L({levels[base], top_instance}), out_refs(levels[base]), A("out"), swaps, V()));
        const Term association_entry = swaps.deref().arg(0).deref().arg(1).deref().arg(0).deref();
        // The sides of both in-swaps, in the association's reference order,
        // each the one section of its base under the association's own
        // parent pointer.
        EXPECT_EQ(lettered(association_entry.arg(3).deref().arg(2)),
                  "[[sm(A,B,C,fm_loop([],[],D,E))],[sm(F,B,G,fm_loop([],[],H,I))]]");
        std::vector<Term> sides, refs;
        ASSERT_TRUE(list_to_vector(association_entry.arg(3).deref().arg(2), sides));
        ASSERT_TRUE(list_to_vector(in_refs(levels[2]), refs));
        ASSERT_EQ(refs.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            const Term entry = sides[k].deref().arg(0).deref();
            const Term base_level = identical(refs[k].deref().arg(0), first) ? levels[0] : levels[1];
            EXPECT_TRUE(identical(entry.arg(0), base_level.deref().arg(3)));
            EXPECT_TRUE(identical(entry.arg(1), association_entry.arg(1)));
        }
    }
}

TEST_F(SwapsAndWaits, APopulationBaseIsAWaitAndARelationToAPopulationFails) {
    const Term base = named("Pop", "submodel", top);
    refine(base, "multiplication_spec", L({setting("type", A("population"))}));
    const Term association = named("Assoc", "submodel", top);
    relation("r", base, association);
    const Term pop_target = named("Pop2", "submodel", top);
    refine(pop_target, "multiplication_spec", L({setting("type", A("population"))}));
    relation("q", association, pop_target);
    const auto levels = top_children();
    ASSERT_EQ(levels.size(), 3u);
    const Term waits = V();
    ASSERT_TRUE(get_swaps_and_waits(L({levels[1], top_instance}), in_refs(levels[1]), A("in"), V(), waits));
    EXPECT_EQ(lettered(waits), "[enumerate(A)]");
    EXPECT_TRUE(identical(waits.deref().arg(0).deref().arg(0), levels[0].deref().arg(3)));
    EXPECT_EQ(swaps_of(levels[1], out_refs(levels[1]), "out"), "fails");
}

TEST_F(SwapsAndWaits, TheCommonLevelIsTheLowestEnclosingLevelHoldingTheTarget) {
    const Term base = named("Ab", "submodel", top);
    const Term inner = named("Inner", "submodel", top);
    named("Bb", "submodel", inner);
    const auto levels = top_children();
    ASSERT_EQ(levels.size(), 2u);
    std::vector<Term> inner_children;
    ASSERT_TRUE(list_to_vector(levels[1].deref().arg(2).deref().arg(0).deref().arg(1), inner_children));
    ASSERT_EQ(inner_children.size(), 1u);
    const std::vector<Term> enclosing{inner_children[0], levels[1], top_instance};
    const auto branch = make_branch(enclosing, base);
    ASSERT_TRUE(branch);
    ASSERT_EQ(branch->up.size(), 2u);  // Bb and Inner, below the top level
    ASSERT_EQ(branch->down.size(), 1u);
    EXPECT_TRUE(identical(branch->down[0], levels[0]));
    // Nothing encloses a submodel from within itself.
    EXPECT_FALSE(make_branch({inner_children[0]}, base));
}

TEST_F(SwapsAndWaits, UnsetReferencesAreABadRoleNamingTheSubmodel) {
    named("Plain", "submodel", top);
    const auto levels = top_children();
    EXPECT_EQ(raised([&] { swaps_of(levels[0], V(), "in"); }), "bad_role('Plain')");
}

TEST(BaseSpecs, EnumerationsBecomeStartableAndTimeBecomesOnReset) {
    set_up_initial_state();
    const struct {
        const char* wait;
        const char* prerequisite;
    } cases[] = {{"enumerate(s)", "startable(s)"}, {"time", "on_reset"}, {"startable(s)", "fails"}, {"other", "fails"}};
    for (const auto& c : cases) {
        const Term out = V();
        EXPECT_EQ(convert_base_specs(term(c.wait), out) ? text(out) : "fails", c.prerequisite) << c.wait;
    }
}

TEST(BaseSide, AMatchingPrefixGivesTheBaseSideAndIdentifiesThePointers) {
    set_up_initial_state();
    const Term swap = term("path_substitution([sm(b, T, P, fm_loop(I, [], _, _))], [sm(a, T, Q, vm_loop(M, [], _, _))], r)");
    const Term path = term("[sm(a, Top, Here, vm_loop(cond, [], X, Y)), sm(top, none, Top, fm_loop([], [], _, _))]");
    const Term side = V();
    ASSERT_TRUE(get_base_side(path, swap, side));
    EXPECT_EQ(text(side).find("sm(b,"), 1u);
    EXPECT_TRUE(identical(side.deref().arg(0).deref().arg(1), path.deref().arg(0).deref().arg(1)));
    // A path whose first entry names another submodel has no base side.
    EXPECT_FALSE(get_base_side(term("[sm(c, _, _, _)]"), swap, V()));
    EXPECT_FALSE(get_base_side(path, term("other(a)"), V()));
}

}  // namespace
}  // namespace eng::testing
