// Index meanings: a submodel's own dimensions, those its incoming relation
// links bring in with their role texts, and the meanings of every level
// above a component.
#include <gtest/gtest.h>

#include "editing/index_meanings.h"
#include "input_link_fixture.h"
#include "terms/error.h"

namespace eng::testing {
namespace {

// Checks the ind_spec terms that describe a submodel's indices: a quoted text, the position of the
// dimension, its size or kind, and the link that brought it, or none. The two helpers turn an
// answer into labelled text, local for one submodel with its incoming relation links and all for
// the levels above an element. The tests go from a submodel's own settings through links and
// nesting to the single steps of the listing, each on a model built under the fixture's top-level
// T.
class IndexMeanings : public InputLinkTest {
public:
    std::string local(const Term& node) {
        const Term m = V();
        return list_local_index_meanings(node, m) ? label(m) : "fails";
    }
    std::string all(const Term& node) {
        const Term m = V();
        return list_index_meanings(node, m) ? label(m) : "fails";
    }
};

// The position stays that of the count setting though the list runs backwards: sizes 3 and 4 give
// position 2 with size 4, then position 1 with size 3. For a population or records the count of 7
// is ignored and one dimension is listed.
TEST_F(IndexMeanings, OwnDimensionsComeLastSizeFirst) {
    const struct {
        const char* name;
        Term settings;
        const char* meanings;
    } cases[] = {
        {"a count of ten", L({count({I(10)})}), "[ind_spec(\"S0\",1,10,none)]"},
        {"two sizes", L({count({I(3), I(4)})}), "[ind_spec(\"S1\",2,4,none),ind_spec(\"S1\",1,3,none)]"},
        {"three sizes", L({count({I(2), A("boolean"), I(5)})}),
         "[ind_spec(\"S2\",3,5,none),ind_spec(\"S2\",2,boolean,none),ind_spec(\"S2\",1,2,none)]"},
        {"a population", L({kind("population"), count({I(7)})}), "[ind_spec(\"S3\",1,pop,none)]"},
        {"records", L({kind("records"), count({I(7)})}), "[ind_spec(\"S4\",1,records,none)]"},
        {"derived instances", L({kind("derived")}), "[ind_spec(\"S5\",1,records,none)]"},
        {"a single submodel", L({}), "[]"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // The number in the name follows the row, so the expected texts depend on the order of the
        // table.
        const Term s = submodel("S" + std::to_string(i++), top);
        if (!c.settings.is_nil()) refine(s, "multiplication_spec", c.settings);
        EXPECT_EQ(local(s), c.meanings) << c.name;
    }
    // An element that is no submodel, and the root, give an empty list, not a failure.
    EXPECT_EQ(local(named("v", "variable", top)), "[]");
    EXPECT_EQ(local(A("root")), "[]");
}

TEST_F(IndexMeanings, RelationLinksBringTheDimensionsOfTheSubmodelsTheyLeave) {
    const Term a = submodel("A", top, {kind("population")});
    const Term b = submodel("B", top, {count({I(2)})});
    const Term c = submodel("C", top, {count({I(3), I(4)})});
    const Term r = relation("r", a, b);
    const Term s = relation("s", c, a);
    drain_log();
    const Strings before = model_snapshot();
    // The listing follows links backwards: r leads from B to A, then s from A to C. Each step adds
    // its role to the text, but the last argument is r throughout, the link that enters B itself,
    // even for the dimensions of C.
    EXPECT_EQ(local(b), "[ind_spec(\"B\",1,2,none),"
                        "ind_spec(\"A\" in role \"r\" for \"B\",1,pop,r),"
                        "ind_spec(\"C\" in role \"s\" for \"A\" in role \"r\" for \"B\",2,4,r),"
                        "ind_spec(\"C\" in role \"s\" for \"A\" in role \"r\" for \"B\",1,3,r)]");
    // Listing numbers the links in the references of each submodel it
    // lists, as logged changes.
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries), (Strings{"add(node_attribute(" + show(b) + ",references,[local(" + show(r) + ")]))",
                                       "add(node_attribute(" + show(a) + ",references,[local(" + show(s) + ")]))"}));
    undo_entries(entries);
    EXPECT_EQ(model_snapshot(), before);
}

// The exits run from the innermost submodel outwards, A1 before A, and their dimensions follow in
// that order: size 3, then size 2. The role name is set on the last section, while the link
// reported is the first.
TEST_F(IndexMeanings, ALinkFromDeeperDownBringsEachSubmodelItLeaves) {
    const Term a = submodel("A", top, {count({I(2)})});
    const Term a1 = submodel("A1", a, {count({I(3)})});
    const Term b = submodel("B", top);
    const Term ba = border("ba", a);
    const std::vector<Term> r = chain("r", "relation", {{a1, ba}, {a, b}});
    name_arc(r.back(), A("r"));
    const Term exits = V();
    ASSERT_TRUE(get_link_exits(r.front(), exits));
    EXPECT_EQ(label(exits), "exits(r,[A1,A])");
    EXPECT_EQ(local(b), "[ind_spec(\"A1\" in role \"r\" for \"B\",1,3,r),ind_spec(\"A\" in role \"r\" for \"B\",1,2,r)]");
    // Between siblings the start submodel is the only exit.
    const Term s = relation("s", b, a);
    const Term sibling = V();
    ASSERT_TRUE(get_link_exits(s, sibling));
    EXPECT_EQ(label(sibling), "exits(s,[B])");
}

TEST_F(IndexMeanings, AVariableSizeIsAnError) {
    const Term s = submodel("S", top, {count({A("var")})});
    try {
        local(s);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
        EXPECT_EQ(show(e.term()), "submodel_size_variable(S)");
    }
}

TEST_F(IndexMeanings, EveryLevelAboveAComponentUpToItsTopLevelModel) {
    refine(top, "multiplication_spec", L({count({I(2)})}));
    const Term p = submodel("P", top, {kind("population")});
    const Term v = with_function("v", "variable", p);
    const Term birth = with_function("birth", "creation", p);
    // Levels are listed from the inside out, so P comes before T.
    EXPECT_EQ(all(fn_of(v)), "[ind_spec(\"P\",1,pop,none),ind_spec(\"T\",1,2,none)]");
    EXPECT_EQ(all(p), "[ind_spec(\"P\",1,pop,none),ind_spec(\"T\",1,2,none)]");
    // A channel's value is made at the level that holds its submodel.
    EXPECT_EQ(all(fn_of(birth)), "[ind_spec(\"T\",1,2,none)]");
    EXPECT_EQ(all(birth), "[ind_spec(\"T\",1,2,none)]");
    EXPECT_EQ(all(A("root")), "[]");
}

TEST_F(IndexMeanings, TheStepsOfTheListing) {
    const Term meanings = V();
    ASSERT_TRUE(list_node_index_meanings(A("\"S\""), L({I(3), A("colour"), I(5)}), meanings));
    EXPECT_EQ(show(meanings), "[ind_spec(\"S\",3,5,none),ind_spec(\"S\",2,colour,none),ind_spec(\"S\",1,3,none)]");
    const Term changed = V();
    // The link old is there to be replaced: the result carries arc7, and the role text is joined
    // to the end of the quoted name.
    const Term meaning = F("ind_spec", {A("\"A\""), I(1), A("pop"), A("old")});
    ASSERT_TRUE(append_base_role(meaning, L({A("arc7"), A(" in role \"r\" for \"B\"")}), changed));
    EXPECT_EQ(show(changed), "ind_spec(\"A\" in role \"r\" for \"B\",1,pop,arc7)");
    // The printed form alone would not show whether the joined text is a single atom.
    ASSERT_TRUE(changed.deref().arg(0).is_atom());
    EXPECT_FALSE(append_base_role(F("other", {I(1)}), L({A("arc7"), A("x")}), V()));

    const Term a = submodel("A", top, {count({I(6)})});
    const Term b = submodel("B", top);
    const Term r = relation("r", a, b);
    const Term brought = V();
    // The second link has no exits and so adds nothing to the list.
    ASSERT_TRUE(list_link_index_meanings(A("\"B\""), L({F("exits", {r, L({a})}), F("exits", {r, L({})})}), brought));
    EXPECT_EQ(label(brought), "[ind_spec(\"A\" in role \"r\" for \"B\",1,6,r)]");
}

}  // namespace
}  // namespace eng::testing
