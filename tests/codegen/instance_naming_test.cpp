// The naming of an instance tree: submodels with their reserved extras,
// base pointer chains, component identifiers, the order of the walk, the
// graph set-up arguments, and the names refused though the used-names
// list lacks them.
#include "codegen/instance_naming.h"

#include <gmock/gmock.h>

#include "naming_test_support.h"

namespace eng::testing {
namespace {

constexpr Language c = Language::c;
constexpr Language tcl = Language::tcl;

// Each test writes a level as term text, unifies the variables in it with model nodes, and runs
// declare_structure, which binds the name variables and adds the names it takes to used. The tests
// then read the bindings through var and the added names through added.
class InstanceNaming : public NamingTest {
protected:
    // A top-level model M holding the given submodels, as a root level.
    Term one_level(const std::string& children, const std::string& instances = "[]") {
        // The text lists components before submodels, though the parameters come the other way
        // round. M is bound to m here, while the other capitals stay variables that the test must
        // unify or read back through vars.
        return tree(("model([], [instance(submodel, M, xrefs(model(" + instances + ", " + children +
                     "), [], []), MName, MType-[])])")
                        .c_str(),
                    {{"M", m}});
    }
    void SetUp() override {
        NamingTest::SetUp();
        // The root is captioned Pond, so a successful naming starts with Pond, Pondtype and
        // Pondmade unless a test renames it.
        m = named("Pond", "submodel", A("root"));
    }
    Term m;
};

// A submodel takes its own name plus type and made. A population adds meta and count, and a
// submodel that holds a condition adds meta alone.
TEST_F(InstanceNaming, SubmodelsReserveTheirExtrasByKind) {
    const Term patch = named("Patch", "submodel", m);
    const Term trees = named("Trees", "submodel", m);
    refine(trees, "multiplication_spec", "[type = population]");
    const Term cond = named("Wet", "submodel", m);
    // Dry appears nowhere in the level text. Being inside Wet in the model is enough to make Wet
    // reserve Wetmeta.
    named("Dry", "condition", cond);
    const Term level = one_level("[instance(submodel, P, xrefs(model([], []), [], []), PN, PT-[]),"
                                 " instance(submodel, T, xrefs(model([], []), [], []), TN, TT-[]),"
                                 " instance(submodel, W, xrefs(model([], []), [], []), WN, WT-[])]");
    ASSERT_TRUE(unify(vars["P"], patch) && unify(vars["T"], trees) && unify(vars["W"], cond));
    const auto setups = declare_structure(c, level, used);
    ASSERT_TRUE(setups);
    // No component here has a graph table, so the naming succeeds with an empty list of set-ups,
    // which is different from failing.
    EXPECT_EQ(text(*setups), "[]");
    EXPECT_EQ(added(),
              "Pond Pondtype Pondmade Patch Patchtype Patchmade Trees Treestype Treesmade Treesmeta Treescount "
              "Wet Wettype Wetmade Wetmeta");
    EXPECT_EQ(var("MName") + " " + var("MType") + " " + var("PN") + " " + var("PT") + " " + var("TT"),
              "Pond Pondtype Patch Patchtype Treestype");
}

// Characters that cannot stand in an identifier become underscores, so "9 lives" gives __lives
// with one for the digit and one for the space. An empty caption becomes anon, and a name that is
// not free gets the suffix _0.
TEST_F(InstanceNaming, CaptionsBecomeFreeIdentifiers) {
    struct Case {
        const char* first;
        const char* second;
        const char* names;
    };
    const Case cases[] = {
        {"Tree pop", "time", "Tree_pop time_0"},
        {"Patch", "Patch", "Patch Patch_0"},
        {"9 lives", "", "__lives anon"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.names);
        // Each case needs a fresh list, for names taken by the case before, such as Pond, would
        // otherwise still be in use.
        used = initial_used_names({});
        const Term a = named(k.first, "submodel", m), b = named(k.second, "submodel", m);
        const Term level = one_level("[instance(submodel, A, xrefs(model([], []), [], []), AN, _),"
                                     " instance(submodel, B, xrefs(model([], []), [], []), BN, BT-[])]");
        ASSERT_TRUE(unify(vars["A"], a) && unify(vars["B"], b));
        ASSERT_TRUE(declare_structure(c, level, used));
        EXPECT_EQ(var("AN") + " " + var("BN"), k.names);
    }
    // vars still holds the bindings of the last case, where B has the empty caption. Its type name
    // is built from anon, not from the caption.
    EXPECT_EQ(var("BT"), "anontype");
}

// The suffix is settled on the submodel's own name first and the extras are built from the result,
// which gives Patch_0type and not Patchtype_0.
TEST_F(InstanceNaming, TheSecondPatchTakesTheFirstFreeSuffixWithItsExtras) {
    const Term p1 = named("Patch", "submodel", m), p2 = named("Patch", "submodel", m);
    const Term level = one_level("[instance(submodel, A, xrefs(model([], []), [], []), _, _),"
                                 " instance(submodel, B, xrefs(model([], []), [], []), _, _)]");
    ASSERT_TRUE(unify(vars["A"], p1) && unify(vars["B"], p2));
    ASSERT_TRUE(declare_structure(c, level, used));
    EXPECT_EQ(added(), "Pond Pondtype Pondmade Patch Patchtype Patchmade Patch_0 Patch_0type Patch_0made");
}

// The walk is depth first and a level's components come after all its
// submodels, so a component of an earlier sibling can take an extra.
TEST_F(InstanceNaming, AnExtraTakenEarlierInTheWalkPushesTheSubmodelOn) {
    const Term first = named("Area", "submodel", m);
    const Term clash = named("Patchtype", "variable", first);
    const Term patch = named("Patch", "submodel", m);
    const Term rate = named("Rate", "variable", m);
    const Term level = one_level(
        "[instance(submodel, A, xrefs(model([instance(function, X, _, elt(p, XN, real-[]), real-[])], []), [], []),"
        " _, _),"
        " instance(submodel, P, xrefs(model([], []), [], []), PN, _)]",
        "[instance(function, R, _, elt(p, RN, real-[]), real-[])]");
    ASSERT_TRUE(unify(vars["A"], first) && unify(vars["X"], clash) && unify(vars["P"], patch) &&
                unify(vars["R"], rate));
    ASSERT_TRUE(declare_structure(c, level, used));
    // Area's component takes Patchtype before the second submodel is reached. Patch itself is
    // still free then, but its type name is not, so the whole set moves to Patch_0. Rate belongs
    // to the root level and therefore comes last.
    EXPECT_EQ(added(), "Pond Pondtype Pondmade Area Areatype Areamade Patchtype Patch_0 Patch_0type Patch_0made Rate");
    EXPECT_EQ(var("PN"), "Patch_0");
}

// A pointer name joins the caption of the base, the caption of one link of the chain, and ptr. The
// chain starts at the first argument of base and climbs through its containers, stopping before
// the one that holds the submodel.
TEST_F(InstanceNaming, BasePointersNameTheChainUpToTheLevelThatHoldsTheSubmodel) {
    const Term cell = named("Cell", "submodel", m);
    const Term grid = named("Grid", "submodel", m);
    // Spot lies in Grid and Grid lies in Pond, which also holds Nbrs. The chain from Spot is thus
    // Spot, Grid, and needs two names.
    const Term spot = named("Spot", "variable", grid);
    const Term nbrs = named("Nbrs", "submodel", m);
    const Term level = one_level("[instance(submodel, S, xrefs(model([], []), [base(C, C, P1), base(X, C, [Q1, Q2])],"
                                 " []), _, _)]");
    ASSERT_TRUE(unify(vars["S"], nbrs) && unify(vars["C"], cell) && unify(vars["X"], spot));
    ASSERT_TRUE(declare_structure(c, level, used));
    // P1 was a plain variable and is bound to a whole list of one name, while Q1 and Q2 are filled
    // one by one in a list of the right length.
    EXPECT_EQ(var("P1") + " " + var("Q1") + " " + var("Q2"), "[CellCellptr] CellSpotptr CellGridptr");
    EXPECT_EQ(added(), "Pond Pondtype Pondmade Nbrs Nbrstype Nbrsmade CellCellptr CellSpotptr CellGridptr");
}

// The chain from Cell has exactly one link, so an empty list is too short and a list of two is too
// long. Both fail quietly, but a pointer place that already holds an atom raises an error.
TEST_F(InstanceNaming, ABaseChainThatCannotBeNamedFailsAndTakesNothingBack) {
    const Term cell = named("Cell", "submodel", m), nbrs = named("Nbrs", "submodel", m);
    // nowhere is in no container: its chain never meets Nbrs.
    for (const char* bases :
         {"[base(C, C, [])]", "[base(C, C, [A, B])]", "[base(nowhere, C, _)]", "[base(C, C, [p])]"}) {
        SCOPED_TRACE(bases);
        used = initial_used_names({});
        const std::string text_of_level =
            std::string("[instance(submodel, S, xrefs(model([], []), ") + bases + ", []), SN, _)]";
        const Term level = one_level(text_of_level);
        ASSERT_TRUE(unify(vars["S"], nbrs) && unify(vars["C"], cell));
        // Only the case with the atom p is expected to raise; the other three return no value.
        if (std::string(bases).find("[p]") != std::string::npos) {
            EXPECT_EQ(raised([&] { declare_structure(c, level, used); }),
                      "['Attempt to generate new name already instantiated to',p]");
        } else {
            EXPECT_FALSE(declare_structure(c, level, used));
        }
        // Pond and Nbrs are named before the base pointers, so an empty result shows that their
        // names are undone too, both after a failure and after an error.
        EXPECT_EQ(added(), "");
        EXPECT_TRUE(vars["SN"].deref().is_var());
    }
}

// Covers the kinds of component in one level: a made flag, captioned components, the extras of a
// compartment, the compartment itself, and captions with blanks around them or nothing else.
TEST_F(InstanceNaming, ComponentsAreNamedFromTheirCaptions) {
    const Term trees = named("Trees", "submodel", m);
    refine(trees, "multiplication_spec", "[type = population]");
    const Term birth1 = named("Birth rate", "variable", m), birth2 = named("Birth rate", "variable", m);
    const Term size = named("Size", "compartment", m);
    const Term blank = named("   ", "variable", m), padded = named("  Leaf ", "variable", m);
    // n_made(T) must give the name the submodel reserved earlier, so it relies on submodels being
    // named before components. The terms st(S) and hist(S) both ask for Size_extras, and the
    // second gets Size_extras_0.
    const Term level = one_level(
        "[instance(submodel, T, xrefs(model([], []), [], []), _, _)]",
        "[instance(function, n_made(T), _, elt(p, Made, int-[]), int-[]),"
        " instance(function, B1, _, elt(p, N1, real-[]), real-[]),"
        " instance(magnitude, B2, _, elt(p, N2, real-[]), real-[]),"
        " instance(internal, st(S), none, elt(p, N3, diffs-[]), diffs-[]),"
        " instance(internal, hist(S), none, elt(p, N4, diffs-[]), diffs-[]),"
        " instance(compartment, S, _, elt(p, Skipped, real-[]), real-[]),"
        " instance(limit, E, _, elt(p, N5, real-[]), real-[]),"
        " instance(init_function, L, _, elt(p, N6, real-[]), real-[])]");
    ASSERT_TRUE(unify(vars["T"], trees) && unify(vars["B1"], birth1) && unify(vars["B2"], birth2) &&
                unify(vars["S"], size) && unify(vars["E"], blank) && unify(vars["L"], padded));
    ASSERT_TRUE(declare_structure(tcl, level, used));
    EXPECT_EQ(var("Made") + " " + var("N1") + " " + var("N2") + " " + var("N3") + " " + var("N4") + " " + var("N5") +
                  " " + var("N6"),
              "Treesmade Birth_rate Birth_rate_0 Size_extras Size_extras_0 anon Leaf");
    // The compartment instance is passed over: its target stays unbound and Size is not added to
    // the used names.
    EXPECT_TRUE(vars["Skipped"].deref().is_var());
    // Treesmade stands once, among the extras of Trees, since the made component reuses it.
    // Surrounding blanks are dropped from Leaf, and a caption of blanks alone counts as empty.
    EXPECT_EQ(added(),
              "Pond Pondtype Pondmade Trees Treestype Treesmade Treesmeta Treescount "
              "Birth_rate Birth_rate_0 Size_extras Size_extras_0 anon Leaf");
}

// Y has the atom yname where an elt term is needed, and one such component fails the whole naming.
TEST_F(InstanceNaming, ComponentsWithoutAnEltTargetFailTheNamingAndLeaveNoName) {
    const Term a = named("A", "variable", m), b = named("B", "variable", m);
    const Term level = one_level("[]", "[instance(function, X, _, elt(p, XN, real-[]), real-[]),"
                                       " instance(function, Y, _, yname, real-[])]");
    ASSERT_TRUE(unify(vars["X"], a) && unify(vars["Y"], b));
    EXPECT_FALSE(declare_structure(c, level, used));
    // X is well formed and stands before Y, yet its name is unbound again, as is that of the root.
    // A caller never sees a half-named tree.
    EXPECT_TRUE(vars["XN"].deref().is_var());
    EXPECT_TRUE(vars["MName"].deref().is_var());
    EXPECT_EQ(added(), "");
}

// Only Growth yields a set-up. Shade has three indices where four are needed, and the file of Flat
// is not '/graph/'. Neither makes the naming fail; they are just left out.
TEST_F(InstanceNaming, GraphTablesGiveTheirSetUpArgumentsWithTheNameNumber) {
    const Term g1 = named("Growth", "variable", m), g2 = named("Shade", "variable", m);
    const Term g3 = named("Flat", "variable", m);
    refine(g1, "table_data",
           "[file = '/graph/', data = [d1, d2, d3], indices = [i1, i2, i3, i4], current = [p, q], units = u,"
           " bounds = b, dims = [2]]");
    refine(g2, "table_data",
           "[file = '/graph/', data = [d1, d2, d3], indices = [i1, i2, i3], current = [], units = u, bounds = b,"
           " dims = []]");
    refine(g3, "table_data",
           "[file = 'table.txt', data = [d1, d2, d3], indices = [i1, i2, i3, i4], current = [], units = u,"
           " bounds = b, dims = []]");
    const Term level = one_level("[]", "[instance(function, G1, _, elt(p, _, real-[]), real-[]),"
                                       " instance(function, G2, _, elt(p, _, real-[]), real-[]),"
                                       " instance(function, G3, _, elt(p, _, real-[]), real-[])]");
    ASSERT_TRUE(unify(vars["G1"], g1) && unify(vars["G2"], g2) && unify(vars["G3"], g3));
    const auto setups = declare_structure(c, level, used);
    ASSERT_TRUE(setups);
    // The number is the place of the component's name in the used list: 99 words come first, then
    // Pond, Pondtype and Pondmade at 100 to 102, so Growth is 103. After it come three indices,
    // the three data values, the fourth index, the dims as a list, and the current values spliced
    // in singly.
    EXPECT_EQ(text(*setups), "[[103,i1,i2,i3,d1,d2,d3,i4,[2],p,q]]");
}

TEST_F(InstanceNaming, ChildLevelsGiveTheirSetUpsBeforeTheLevelsOwn) {
    const Term inner = named("Inner", "submodel", m);
    const Term deep = named("Deep", "variable", inner), top = named("Top", "variable", m);
    // Both components get the same table, so only the leading number tells their set-ups apart.
    for (const Term& n : {deep, top})
        refine(n, "table_data",
               "[file = '/graph/', data = [a, b, c], indices = [1, 2, 3, 4], current = [], units = u, bounds = b,"
               " dims = []]");
    const Term level = one_level("[instance(submodel, I, xrefs(model([instance(function, D, _, elt(p, _, real-[]),"
                                 " real-[])], []), [], []), _, _)]",
                                 "[instance(function, T, _, elt(p, _, real-[]), real-[])]");
    ASSERT_TRUE(unify(vars["I"], inner) && unify(vars["D"], deep) && unify(vars["T"], top));
    const auto setups = declare_structure(c, level, used);
    ASSERT_TRUE(setups);
    // The root takes 100 to 102 and Inner with its extras 103 to 105, which leaves 106 for Deep
    // and 107 for Top. The order of the set-ups follows the walk.
    EXPECT_EQ(text(*setups), "[[106,1,2,3,a,b,c,4,[]],[107,1,2,3,a,b,c,4,[]]]");
}

// Names that break the program are refused without taking a place, so
// the name numbers stay as the used-names list fixes them.
TEST_F(InstanceNaming, NamesThatBreakTheProgramAreRefusedWithoutAPlace) {
    for (Language language : {c, tcl}) {
        used = initial_used_names({});
        const Term level = one_level("[]");
        // The level holds the node, not its caption, so a rename made after the level was built
        // still decides the name that is generated.
        ASSERT_TRUE(has_changed_class_refinement(m, changed("name", A("Pond"), A("exp"))));
        ASSERT_TRUE(declare_structure(language, level, used));
        EXPECT_EQ(var("MName") + " " + var("MType"), "exp_0 exp_0type");
        EXPECT_EQ(added(), "exp_0 exp_0type exp_0made");
        // Place 100 is the first after the 99 starting words. Had exp been entered when it was
        // refused, exp_0 would stand at 101 and all later name numbers would shift.
        EXPECT_EQ(name_number(vars["MName"], used), 100);
        // The caption is put back because the next language's pass changes it from Pond again.
        ASSERT_TRUE(has_changed_class_refinement(m, changed("name", A("exp"), A("Pond"))));
    }
    for (const char* word : {"nullptr", "typename", "NULL", "collect", "BOOLEAN", "REAL", "pow", "min"})
        EXPECT_TRUE(is_refused_identifier(word)) << word;
    // The whole word must match; a name that only begins with a refused word is free.
    EXPECT_FALSE(is_refused_identifier("expo"));
    // Names are internal texts: the X of HEX_NBR is an escape.
    EXPECT_TRUE(is_refused_identifier(Atom("HEX_NBR").text()));
    EXPECT_FALSE(is_refused_identifier("HEX_NBR"));
}

// An unbound element could stand for any name, so uniqueness cannot be decided and an error is
// raised. The unbound tail is not the trouble, since the usual list is open at its end for new
// names to be added.
TEST_F(InstanceNaming, GeneratingIntoAListWithAVariableRaises) {
    const Term level = one_level("[]");
    const Term bad = term("[a, _, b | _]");
    EXPECT_EQ(raised([&] { declare_structure(c, level, bad); }),
              "['Cannot generate unique name from','Pond','with variable in used list!']");
    EXPECT_TRUE(vars["MName"].deref().is_var());
}

// External procedures are sorted, freed of duplicates and put in after the 73rd word, not at the
// end. Here alpha and zeta take 74 and 75, so tree moves from 74 to 76 and the last word, cause,
// from 99 to 101. A name that is not in the list has number 0.
TEST_F(InstanceNaming, TheUsedNamesListStartsWithItsNinetyNineWordsAndTheExternalProcedures) {
    const Term list = initial_used_names({A("zeta"), A("alpha"), A("zeta")});
    EXPECT_EQ(name_number(A("and"), list), 1);
    EXPECT_EQ(name_number(A("xor"), list), 73);
    EXPECT_EQ(name_number(A("alpha"), list), 74);
    EXPECT_EQ(name_number(A("zeta"), list), 75);
    EXPECT_EQ(name_number(A("tree"), list), 76);
    EXPECT_EQ(name_number(A("cause"), list), 101);
    EXPECT_EQ(name_number(A("Pond"), list), 0);
}

}  // namespace
}  // namespace eng::testing
