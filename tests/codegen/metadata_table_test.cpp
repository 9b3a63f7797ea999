// The metadata table: each member's path of get_pointer numbers and its
// size list, the walk's order, the members that get no row, and the whole
// text of nodecount and nodedata.
#include "codegen/metadata_table.h"

#include "codegen/instance_naming.h"
#include "codegen/string_constants.h"
#include "helpers/scripted_front_end.h"
#include "naming_test_support.h"
#include "text/file_streams.h"

namespace eng::testing {
namespace {

// Builds a small model twice, as nodes in the fact store and as an instance tree over those nodes,
// and checks the node_data rows and the text made from them. A test binds the fixture's nodes into
// a tree, runs declare_structure to settle names and extend the used-names list, and only then
// generates metadata. Two tests stop after generate_metadata and read the rows back from the
// store; another goes on through insert_metadata to the finished text, and the last feeds in
// malformed trees.
constexpr Language c = Language::c;
constexpr Language tcl = Language::tcl;

// Pond (member 1) holds Area (fixed: Inner and Level), the population
// Fish (Size), the records Recs (Weight), the conditional Wet (one
// dimension of 5) and Depth, an array of 3 by boolean.
class MetadataPaths : public NamingTest {
protected:
    void SetUp() override {
        NamingTest::SetUp();
        // Rows left in the store would be counted by rows() as this test's own, so they are
        // cleared here and again in TearDown.
        facts().retractall(F("node_data", {V()}));
        pond = named("Pond", "submodel", A("root"));
        area = named("Area", "submodel", pond);
        inner = named("Inner", "submodel", area);
        level = named("Level", "variable", area);
        fish = named("Fish", "submodel", pond);
        refine(fish, "multiplication_spec", "[type = population]");
        size = named("Size", "variable", fish);
        recs = named("Recs", "submodel", pond);
        refine(recs, "multiplication_spec", "[type = records]");
        weight = named("Weight", "variable", recs);
        wet = named("Wet", "submodel", pond);
        // Dry stands in no tree, yet it counts as a node: it is the tenth made, which gives Depth
        // the id node00010 in the expected table text. Adding or reordering nodes here changes
        // that text.
        named("Dry", "condition", wet);
        refine(wet, "multiplication_spec", "[count = [5]]");
        depth = named("Depth", "variable", pond);
    }
    void TearDown() override {
        facts().retractall(F("node_data", {V()}));
        NamingTest::TearDown();
    }

    Term whole_tree() {
        // The named variables are bound to the fixture's nodes; the places left as _ after a node
        // are open for declare_structure to fill with names. Depth's dimensions come from this
        // tree, not from its node: the same node gets the size list [0] where a test writes
        // real-[].
        return tree(
            "model([], [instance(submodel, Pond, xrefs(model("
            "[instance(function, Depth, _, elt(p, _, real-[3, boolean]), real-[3, boolean])],"
            " [instance(submodel, Area, xrefs(model([instance(function, Level, _, elt(p, _, real-[]), real-[])],"
            "   [instance(submodel, Inner, xrefs(model([], []), [], []), _, _-[])]), [], []), _, _-[]),"
            "  instance(submodel, Fish, xrefs(model([instance(function, Size, _, elt(p, _, real-[]), real-[])], []),"
            "   [], []), _, _-[]),"
            "  instance(submodel, Recs, xrefs(model([instance(function, Weight, _, elt(p, _, real-[]), real-[])], []),"
            "   [], []), _, _-[records]),"
            "  instance(submodel, Wet, xrefs(model([], []), [], []), _, _-[5])]), [], []), _, _-[])])",
            {{"Pond", pond}, {"Area", area}, {"Inner", inner}, {"Level", level}, {"Fish", fish}, {"Size", size},
             {"Recs", recs}, {"Weight", weight}, {"Wet", wet}, {"Depth", depth}});
    }

    // Each gathered row as its host, size list, path and pointer id.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const Term row = V();
        // Returning false asks for the next fact, so the rows come out in the order they were
        // gathered.
        facts().enumerate(F("node_data", {row}), [&] {
            std::vector<Term> fields;
            EXPECT_TRUE(list_to_vector(row, fields));
            out.push_back(label(fields[0]) + " " + text(fields[7]) + " " + text(fields[8]) + " " + text(fields[9]));
            return false;
        });
        return out;
    }

    Term pond, area, inner, level, fish, size, recs, weight, wet, depth;
};

TEST_F(MetadataPaths, EachMemberGetsItsPathAndSizeListDepthFirst) {
    const Term t = whole_tree();
    ASSERT_TRUE(declare_structure(c, t, used));
    const auto members = t.arg(1);
    MemoryOutput out;
    ASSERT_TRUE(generate_metadata(c, members.arg(0), L({}), 1, used, out));
    // Each path and size list ends in 0. Submodels are numbered before variables, so Area to Wet
    // take 1 to 4 in Pond and Depth takes 5. A -1 steps into an instance: Size is reached by 1
    // (Pond), 2 (Fish), -1, then 3. Recs has no -1, so Weight is just 1, 3, 1. The boolean
    // dimension of Depth counts as 2. Pointer ids start at 100, right after the 99 names the used
    // list begins with.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "Pond [0] [1,0] 100",
                          "Area [0] [1,1,0] 103",
                          "Inner [0] [1,1,1,0] 106",
                          "Level [0] [1,1,2,0] 109",
                          "Fish ['MEMBERS',0] [1,2,-1,0] 110",
                          "Size [0] [1,2,-1,3,0] 115",
                          "Recs ['RECORDS',0] [1,3,0] 116",
                          "Weight [0] [1,3,1,0] 119",
                          "Wet ['START_VM',5,'END_VM',0] [1,4,-1,0] 120",
                          "Depth [3,2,0] [1,5,0] 124",
                      }));
}

// An internal store has a number but no row; a submodel whose row cannot
// be made gives none for its members either; the walk goes on.
TEST_F(MetadataPaths, MembersWithoutARowKeepTheirNumbers) {
    const Term ring = named("Ring", "submodel", pond);
    refine(ring, "multiplication_spec", "[count = [6], interpretation = ring(6)]");
    const Term spoke = named("Spoke", "variable", ring);
    const Term t = tree("model([], [instance(submodel, Pond, xrefs(model("
                        "[instance(internal, st(Depth), none, elt(p, _, diffs-[]), diffs-[]),"
                        " instance(function, Depth, _, elt(p, _, real-[]), real-[])],"
                        " [instance(submodel, Ring, xrefs(model([instance(function, Spoke, _, elt(p, _, real-[]),"
                        " real-[])], []), [], []), _, _-[6])]), [], []), _, _-[])])",
                        {{"Pond", pond}, {"Depth", depth}, {"Ring", ring}, {"Spoke", spoke}});
    ASSERT_TRUE(declare_structure(c, t, used));
    MemoryOutput out;
    ASSERT_TRUE(generate_metadata(c, t.arg(1).arg(0), L({}), 1, used, out));
    // Ring holds number 1 and the internal store number 2, so Depth is still 3 in Pond. Their
    // names use up ids too: Depth gets 108 here, against 103 when it is Pond's sole member.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Pond [0] [1,0] 100", "Depth [0] [1,3,0] 108"}));
}

// A target language with the exact text expected for a model without members and for Pond holding
// Depth alone.
struct TableText {
    Language language;
    const char* empty;
    const char* one_member;
};

TEST_F(MetadataPaths, TheTableIsWrittenWholeAfterTheProgressKey) {
    // The name strings come ahead of the table because its rows refer to them. Tcl keys its rows
    // from 1 and adds the plain caption at the end of each.
    const TableText cases[] = {
        {c,
         "int nodecount = 0;\n"
         "node_data_line nodedata[] = {};\n",
         "char Pond_name[] = \"Pond\";\n"
         "char Depth_name[] = \"Depth\";\n"
         "int nodecount = 2;\n"
         "node_data_line nodedata[] = {{\"node00000\", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},\n"
         " {1, 0}, 100, 0, 0, SUBMODEL, {Pond_name, NULL, NULL, NULL}},\n"
         " {\"node00010\", REAL, 0, NULL, 0, NULL, INPUT, {0},\n"
         " {1, 1, 0}, 103,  -1.0e+100,  1.0e+100, VARIABLE, {Depth_name, NULL, NULL, NULL}}};\n"},
        {tcl,
         "variable nodecount\n"
         "set nodecount 0\n"
         "variable nodedata\n"
         "set nodedata []\n",
         "variable Pond_name\n"
         "set Pond_name Pond\n"
         "variable Depth_name\n"
         "set Depth_name Depth\n"
         "variable nodecount\n"
         "set nodecount 2\n"
         "variable nodedata\n"
         "array set nodedata {1 {node00000 VALUELESS 0 NULL 0 NULL BLOCK {0} \\\n"
         "{1 0} 100 0 0 SUBMODEL {Pond_name NULL NULL NULL Pond}} \\\n"
         "2 {node00010 REAL 0 NULL 0 NULL INPUT {0} \\\n"
         "{1 1 0} 103  -1.0e+100  1.0e+100 VARIABLE {Depth_name NULL NULL NULL Depth}}}\n"},
    };
    for (const TableText& k : cases) {
        SCOPED_TRACE(k.language == c ? "c" : "tcl");
        // Both languages expect ids 100 and 103, so the second pass must not inherit the names
        // added by the first.
        used = initial_used_names({});
        {
            ScriptedFrontEnd front(ScriptedFrontEnd::results(1));
            MemoryOutput out;
            ASSERT_TRUE(insert_metadata(k.language, term("model([], [])"), used, out));
            EXPECT_EQ(out.text(), k.empty);
            ASSERT_EQ(front.commands().size(), 1u);
            // Only the start of the progress command is compared; the rest of it is left open.
            EXPECT_EQ(front.commands()[0].rfind("FillProgressBox pl_meta {} ", 0), 0u) << front.commands()[0];
        }
        const Term t = tree("model([], [instance(submodel, Pond, xrefs(model("
                            "[instance(function, Depth, _, elt(p, _, real-[]), real-[])], []), [], []), _, _-[])])",
                            {{"Pond", pond}, {"Depth", depth}});
        ASSERT_TRUE(declare_structure(k.language, t, used));
        ScriptedFrontEnd front(ScriptedFrontEnd::results(1));
        MemoryOutput out;
        ASSERT_TRUE(insert_metadata(k.language, t, used, out));
        EXPECT_EQ(out.text(), k.one_member);
        // insert_metadata uses up the rows it gathers, so a later table does not repeat them.
        EXPECT_EQ(rows(), std::vector<std::string>{});
    }
}

TEST_F(MetadataPaths, ATreeOfAnotherShapeWritesNothing) {
    ScriptedFrontEnd front(ScriptedFrontEnd::results(1));
    MemoryOutput out;
    // The first tree has an atom where the member list belongs, the second a type without its
    // dimension list. Failure has to come before any output or progress command, as the last two
    // checks show.
    EXPECT_FALSE(insert_metadata(c, term("model(oops, [])"), used, out));
    EXPECT_FALSE(generate_metadata(c, term("instance(function, x, _, elt(p, y, real-[]), real)"), L({}), 1, used, out));
    EXPECT_EQ(out.text(), "");
    EXPECT_TRUE(front.commands().empty());
}

}  // namespace
}  // namespace eng::testing
