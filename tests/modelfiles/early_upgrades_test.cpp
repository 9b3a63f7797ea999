// Upgrades of model text from program versions before 5.0: which steps run
// for which version, each rewrite read back from a small old file, the
// colour question to the front end, errors that end the load, and a merge
// that leaves other open models alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "helpers/parsed_terms.h"
#include "model_text_test_support.h"
#include "model/change_log.h"
#include "modelfiles/early_upgrades.h"
#include "terms/error.h"
#include "text/text_relations.h"

namespace eng::testing {
namespace {

// A header for a file written by the given program version.
std::string header(const std::string& file_version) {
    // The version goes in unquoted, so it is read as a number. The program version that the steps
    // compare is this number less 4: 7.5 in the header stands for program 3.5, and 3.5 for program
    // -0.5.
    return "source(program='RYN',version= " + file_version + ",date=d).\n";
}

// Each test loads a small file below node00000 and reads the result from the store. With nothing
// else open, the elements keep the numbers they have in the file, so the helpers can address
// node00001 as N(1) and arc00001 as Arc(1).
class EarlyUpgrades : public ModelTextTest {
protected:
    void SetUp() override {
        ModelTextTest::SetUp();
        // A load needs a model to go into. This one is node00000, the container that the
        // describe_model lines show for the loaded elements.
        make_top_level();
    }
    // A class refinement of a node written quoted, "none" when it has none.
    static std::string refinement(int node, const char* key) {
        // The query binds the fresh variable, which is then written quoted, so an atom such as
        // '"true"' can be told from the plain atom true.
        Term v = V();
        return has_class_refinement(N(node), of(key, v)) ? sys_writeq_to_chars(v) : "none";
    }
    static std::string attribute(int arc, const char* key) {
        Term v = V();
        return has_attribute(Arc(arc), of(key, v)) ? sys_writeq_to_chars(v) : "none";
    }
};

// The later steps remove components left floating: a file whose elements
// are to stay holds them with an influence each into a sink variable.
std::string held(const std::string& records, std::initializer_list<int> nodes = {1}) {
    // The records need a roots list that begins with "roots([" and has at least one entry: the
    // sink goes in right after those 7 characters, followed by a comma.
    std::string text = records;
    const std::size_t roots = text.find("roots([");
    text.insert(roots + 7, "node00099,");
    text += "node(node00099,variable,[],[],[]).\n";
    for (int n : nodes) {
        // Node numbers must be single digits for the names to keep five: 3 gives arc00093 from
        // node00003 to node00099. The 9 before the digit keeps these arcs apart from a file's own
        // arc00001.
        const std::string id = std::to_string(n);
        text += "arc(arc0009" + id + ",node0000" + id + ",node00099,influence,[],[]).\n";
    }
    return text;
}

// One element for each step: an arc with destination and units (1), an
// old index (2), fix_math_args (3), a table/1 term (4) and ! (5).
const std::string one_shape_per_step =
    "roots([node00001,node00002,node00003,node00004,node00005,node00006]).\n"
    "node(node00001,variable,[],[name=a],[]).\n"
    "node(node00002,variable,[],[name=b],[]).\n"
    "node(node00003,function,[],[value=makearray(index(1),3)],[]).\n"
    "node(node00004,variable,[],[fix_math_args=1],[]).\n"
    "node(node00005,function,[],[value=table([p,q]),table_data=[current=[h,1,2]]],[]).\n"
    "node(node00006,function,[],[value= !(p)],[]).\n"
    "arc(arc00001,node00001,node00002,influence,[destination=a,units=kg],[]).\n";

// One file holds a shape for every step, so a single load per version shows both which shapes were
// rewritten and which were left as written.
TEST_F(EarlyUpgrades, EachStepRunsOnlyBelowItsProgramVersion) {
    struct Case {
        const char* file_version;
        bool role, place_in, fix_gone, table_split, not_made;
    };
    // The flags are not simply cumulative. Version 8.3 rewrites ! but leaves table/1, while 8.9
    // splits table/1 and leaves !, so each step has to be checked against its own versions.
    const Case cases[] = {
        {"4.0", false, true, true, true, true},    // program 0.0: all but the first step
        {"3.5", true, true, true, true, true},     // program -0.5: all
        {"8.3", false, false, false, false, true},  // program 4.3: the last only
        {"8.9", false, false, false, true, false},  // program 4.9: table/1 only
        {"7.0", false, false, true, true, true},   // program 3.0: steps 3, 4 and 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_version);
        // Every case loads the same element numbers, so the store is emptied and node00000 made
        // again first. Without that, the second load would meet the elements of the first.
        TearDown();
        SetUp();
        // Nodes 1 and 2 are already joined by arc00001. Only the other four need an influence into
        // the sink to survive until they are read back.
        ASSERT_TRUE(load(header(c.file_version) + held(one_shape_per_step, {3, 4, 5, 6})).result);
        EXPECT_EQ(attribute(1, "role") != "none", c.role);
        EXPECT_EQ(refinement(3, "value") == "makearray(place_in(1),3)", c.place_in);
        EXPECT_EQ(refinement(4, "fix_math_args") == "none", c.fix_gone);
        EXPECT_EQ(refinement(5, "value") == "table(p,q)", c.table_split);
        EXPECT_EQ(refinement(6, "value") == "not(p)", c.not_made);
    }
}

TEST_F(EarlyUpgrades, StepsForProgramThreeRunInChainOrder) {
    // The local variable hides the member function of the same name, so the call has to go through
    // this.
    const Load load = this->load(header("7.0") + one_shape_per_step);
    ASSERT_TRUE(load.result);
    const Strings shown = load.progress();
    // Leaves out the first two progress messages, so that the comparison starts at the first step.
    // The rest is compared whole, and a step that is dropped, repeated or moved fails the test.
    const Strings steps(shown.begin() + 2, shown.end());
    EXPECT_EQ(steps, (Strings{"updating_v {4.0}", "pl_convert_to {4.3}", "updating_v {4.8}", "updating_v {5.0}",
                              "updating_v {5.5}", "updating_v {5.8}", "pl_convert_from {5.x}", "updating_v {5.x}"}));
}

// The rewrite needs both attributes on the same arc: arc00001 has them and arc00002 has only a
// destination. The two influences also join the nodes, so no sink is added.
TEST_F(EarlyUpgrades, DestinationAndUnitsBecomeOneRoleEntry) {
    ASSERT_TRUE(load(header("3.5") +
                     "roots([node00001,node00002]).\n"
                     "node(node00001,variable,[],[],[]).\nnode(node00002,variable,[],[],[]).\n"
                     "arc(arc00001,node00001,node00002,influence,[destination=a,units=kg],[]).\n"
                     "arc(arc00002,node00002,node00001,influence,[destination=b],[]).\n")
                    .result);
    // The destination becomes the third argument of use and the units the fourth. Both old
    // attributes must then be gone, or the arc would say the same thing twice.
    EXPECT_EQ(attribute(1, "role"), "[use(none,in_hierarchy,a,kg)]");
    EXPECT_EQ(attribute(1, "destination"), "none");
    EXPECT_EQ(attribute(1, "units"), "none");
    // One old attribute alone is left as it is.
    EXPECT_EQ(attribute(2, "destination"), "b");
    EXPECT_EQ(attribute(2, "role"), "none");
}

TEST_F(EarlyUpgrades, OldGraphTermEndsAsGraphOfXWithItsTable) {
    ASSERT_TRUE(load(header("3.5") + held("roots([node00001]).\n"
                                          "node(node00001,function,[],[value=graph(x,b,c,d,e,f,g,h,points(1,2))],[]).\n"))
                    .result);
    // Of the nine arguments only the first stays in the value. The second to fourth (b, c, d) open
    // the indices, the fifth to seventh (e, f, g) become data, the eighth (h) becomes dims, and
    // the arguments of points become current.
    EXPECT_EQ(refinement(1, "value"), "graph(x)");
    EXPECT_EQ(refinement(1, "table_data"),
              "[file=[47,103,114,97,112,104,47],data=[e,f,g],indices=[b,c,d,1],current=[1,2],units=1,bounds=1,dims=h]");
}

TEST_F(EarlyUpgrades, CompartmentGetsItsFunctionNodeAndItsInfluence) {
    ASSERT_TRUE(load(header("3.5") + "roots([node00001,node00002]).\n"
                                     "node(node00001,compartment,[],[initial_value=10,units=kg,name=s],[]).\n"
                                     "node(node00002,variable,[],[name=v],[]).\n"
                                     "arc(arc00001,node00002,node00001,influence,[],[]).\n")
                    .result);
    // The initial value and units move to a new function node00101, where initial_value=10 reads
    // value=10, while the name stays on the compartment. The influence that ended at the
    // compartment now ends at the function, and the new arc00101 leads from there to the
    // compartment.
    const Strings model = describe_model();
    EXPECT_EQ(model, (Strings{"node00000 in root - [] [c_new=0] []",
                              "node00001 in node00000 compartment [name=s] [] []",
                              "node00002 in node00000 variable [name=v] [] []",
                              "node00101 in node00000 function [value=10,units=kg] [] []",
                              "arc00001 node00002->node00101 influence [] [] []",
                              "arc00101 node00101->node00001 influence [] [] []"}));
}

TEST_F(EarlyUpgrades, ValuesAndSpecsRewrittenFromOldFiles) {
    struct Case {
        const char* file_version;
        const char* refinements;
        const char* key;
        const char* expected;
    };
    // Inside makearray, index(1) becomes place_in(1) and index(2) drops to index(1); an index
    // outside it is untouched. Only the outermost table list is split, whereas nested ! terms are
    // all rewritten. A table with file=f loses its headings, but one with "/graph/" keeps [h,1,2]
    // whole. In the last case dims=[2,2] is taken from the full rows [[1,2],[3,4]] before trimming
    // leaves [[4]].
    const Case cases[] = {
        {"5.5", "[value=makearray(index(1)+index(2),3)*index(1)]", "value",
         "makearray(place_in(1)+index(1),3)*index(1)"},
        {"5.5", "[value=index(2)]", "value", "index(2)"},
        {"7.5", "[value=if(true,1,0)]", "value", "if('\"true\"',1,0)"},
        {"7.5", "[value=true(x)+false]", "value", "'\"true\"'+'\"false\"'"},
        {"8.5", "[value=table([a,b,c]),table_data=[],spec='table([a, b, c])']", "spec", "'table(a,b,c)'"},
        {"8.5", "[value=table([]),table_data=[]]", "value", "table"},
        {"8.5", "[value=table([table([1,2]),3]),table_data=[]]", "value", "table(table([1,2]),3)"},
        {"8.5", "[value= !(!(a))]", "value", "not(not(a))"},
        // Texts are brought into the internal encoding; plain ones stay.
        {"7.5", "[value=a,name='aXb']", "name", "aXNWb"},
        {"7.5", "[value=a,name=plain]", "name", "plain"},
        // A function with a table already keeps its old graph term.
        {"7.5", "[value=graph(i1,i2,i3,d1,d2,d3,i4,n,points(1),x),table_data=[]]", "value",
         "graph(i1,i2,i3,d1,d2,d3,i4,n,points(1),x)"},
        {"8.5", "[value=a,table_data=[file=f,current=[[c,x1,x2],[r1,1,2],[r2,3,4]]]]", "table_data",
         "[current=[[1,2],[3,4]],file=f]"},
        {"8.5", "[value=a,table_data=[file=\"/graph/\",current=[h,1,2]]]", "table_data",
         "[file=[47,103,114,97,112,104,47],current=[h,1,2]]"},
        // Program 3.5: the table gains its seven entries, then loses its headings.
        {"7.5", "[value=a,table_data=[file=f,data=d,indices=i,current=[[1,2],[3,4]]]]", "table_data",
         "[current=[[4]],file=f,data=d,indices=i,units=const_int,bounds=[int,int],dims=[2,2]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refinements);
        TearDown();
        SetUp();
        // The node is held by an influence into the sink, since a lone function would be removed
        // as a floater before its refinement could be read.
        ASSERT_TRUE(load(header(c.file_version) +
                         held("roots([node00001]).\nnode(node00001,function,[]," + std::string(c.refinements) + ",[]).\n"))
                        .result);
        EXPECT_EQ(refinement(1, c.key), c.expected);
    }
}

TEST_F(EarlyUpgrades, MultiplicationCountBecomesAList) {
    // Each count entry is wrapped on its own, so 3 and 4 give [3] and [4], and a count that is
    // already a list, even an empty one, is not wrapped again. Submodels stay without any link, so
    // the file needs no sink.
    ASSERT_TRUE(load(header("5.5") + "roots([node00001,node00002]).\n"
                                     "node(node00001,submodel,[],[multiplication_spec=[by=x,count=3,count=4]],[]).\n"
                                     "node(node00002,submodel,[],[multiplication_spec=[count=[]]],[]).\n")
                    .result);
    // A later step puts the first count entry in front.
    EXPECT_EQ(refinement(1, "multiplication_spec"), "[count=[3],by=x,count=[4]]");
    EXPECT_EQ(refinement(2, "multiplication_spec"), "[count=[]]");
}

// The first entry of a list is dropped, then the same is done to each remaining entry that is a
// list: the row [c,x1,x2] goes, and [r1,1,2] becomes [1,2]. An empty list and a plain atom come
// back unchanged. It works on terms alone and needs no fixture.
TEST(TrimHeads, DropsTheHeadingOnEveryLevel) {
    const std::pair<const char*, const char*> cases[] = {
        {"[h,1,2]", "[1,2]"}, {"[[c,x1,x2],[r1,1,2],[r2,3,4]]", "[[1,2],[3,4]]"}, {"[]", "[]"}, {"a", "a"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(sys_writeq_to_chars(trim_heads(term(in))), out) << in;
}

// The commands a program 3.9 file sends before ColourExists: three progress
// messages.
std::vector<std::string> colour_reply(const std::string& reply) {
    // The replies are matched to commands by position. If the number of progress messages before
    // the question changes, this list must change with it, or the colour reply answers the wrong
    // command.
    return {"result:", "result:", "result:", reply};
}

const std::string coloured_node =
    header("7.9") + held("roots([node00001]).\nnode(node00001,variable,[],[fill_colour=red,name=v],[]).\n");

TEST_F(EarlyUpgrades, UnknownFillColourBecomesAnImageAndAKnownOneStays) {
    struct Case {
        const char* reply;
        const char* colour;
        const char* image;
    };
    // A reply of 0 means the front end does not know the colour, so red moves to fill_image and
    // fill_colour is removed. A reply of 1 leaves the colour alone and adds no image.
    const Case cases[] = {{"result:0", "none", "red"}, {"result:1", "red", "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TearDown();
        SetUp();
        const Load load = this->load(coloured_node, "node00000", colour_reply(c.reply));
        ASSERT_TRUE(load.result);
        // Comparing the whole list also shows that the question is sent just once for the one
        // coloured node.
        EXPECT_EQ(load.sent("ColourExists"), (Strings{"ColourExists {red}"}));
        EXPECT_EQ(refinement(1, "fill_colour"), c.colour);
        EXPECT_EQ(refinement(1, "fill_image"), c.image);
    }
}

// The error a load raises, written quoted; "none" when it raises nothing.
template <class Load>
std::string error_of(Load&& run) {
    // Only an EngineError is turned into text; an exception of another type passes through and
    // fails the test by itself.
    try {
        run();
    } catch (const EngineError& e) {
        return sys_writeq_to_chars(e.term());
    }
    return "none";
}

TEST_F(EarlyUpgrades, ErrorsOfARewriteEndTheLoadAndKeepWhatWasPlaced) {
    struct Case {
        const char* file;
        std::vector<std::string> replies;
        const char* error_starts;
    };
    // Each case belongs to the refinement list at the same index below: a list whose tail is the
    // atom b, table rows of unequal length (2 and 3), and a colour question that the front end
    // answers with an error.
    const Case cases[] = {
        {"3.5", {}, "tail_not_list("},
        {"7.5", {}, "cannot_combine_argument_dimensions("},
        {"7.9", colour_reply("error:no colours"), "'no colours'"},
    };
    const char* refinements[] = {"[value=[a|b],name=v]",
                                 "[value=a,name=v,table_data=[file=f,data=d,indices=i,current=[[1,2],[3,4,5]]]]",
                                 "[fill_colour=red,name=v]"};
    // The bound must equal the length of both arrays, which are read in step.
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.error_starts);
        TearDown();
        SetUp();
        const std::string text = header(c.file) + "roots([node00001]).\nnode(node00001,function,[]," + refinements[i] + ",[]).\n";
        const std::string error = error_of([&] { load(text, "node00000", c.replies); });
        // The text may stand anywhere in the written error, so a term wrapped around it does no
        // harm. A load that raises nothing gives "none", which matches no case.
        EXPECT_NE(error.find(c.error_starts), std::string::npos) << error;
        // The name can still be read, so the node was placed before the rewrite failed and the
        // error did not take it out again.
        EXPECT_EQ(refinement(1, "name"), "v");
    }
}

TEST_F(EarlyUpgrades, MergeLeavesOtherOpenModelsAsTheyWere) {
    // Another top-level model in the old shapes.
    ASSERT_TRUE(is_new_part_of(N(50), A("root")));
    // The other model has a compartment with an initial value and an influence with both
    // destination and units, shapes that the steps for version 3.5 rewrite. A step that walked the
    // whole store instead of the loaded elements would change them.
    ASSERT_TRUE(is_new_part_of(N(51), N(50)) && has_new_class(N(51), A("compartment")));
    ASSERT_TRUE(has_new_class_refinement(N(51), of("initial_value", Term::integer(5))));
    ASSERT_TRUE(is_new_part_of(N(52), N(50)) && has_new_class(N(52), A("variable")));
    ASSERT_TRUE(is_new_connector(Arc(50), ends(N(52), N(51))) && has_new_type(Arc(50), A("influence")));
    ASSERT_TRUE(has_new_attribute(Arc(50), of("destination", A("a"))) &&
                has_new_attribute(Arc(50), of("units", A("kg"))));
    const Strings before = describe_model();
    // Building the other model has itself logged entries that name its elements, so the log is
    // emptied here. What is drained after the load then comes from the load alone.
    drain_log();
    const Load load = this->load(header("3.5") + "roots([node00001,node00002]).\n"
                                                 "node(node00001,compartment,[],[initial_value=10],[]).\n"
                                                 "node(node00002,variable,[],[],[]).\n"
                                                 "arc(arc00001,node00002,node00001,influence,[destination=b,units=s],[]).\n");
    ASSERT_TRUE(load.result);
    // A mapping other than "copy" means the loaded elements did not simply keep their file
    // numbers, so the checks at the end look for their contents and not for their names.
    EXPECT_NE(load.mapping(), "copy");
    const Strings after = describe_model();
    for (const std::string& line : before) {
        if (line.find("node00000 ") == 0) continue;  // the target gains the loaded model
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    }
    // The log would also show a change that was made and then undone, which comparing the two
    // descriptions cannot. The prefix node0005 covers nodes 50 to 52.
    for (const Term& entry : drain_log()) {
        const std::string text = sys_writeq_to_chars(entry);
        EXPECT_EQ(text.find("node0005"), std::string::npos) << text;
        EXPECT_EQ(text.find("arc00050"), std::string::npos) << text;
    }
    // The loaded elements themselves were brought up to date.
    auto lines_with = [&](const std::string& part) {
        return std::count_if(after.begin(), after.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(lines_with(" function [value=10] "), 1);
    EXPECT_EQ(lines_with(" influence [role=[use(none,in_hierarchy,b,s)]] "), 1);
    // The loaded compartment gained the only function in the store. A second one would mean that
    // the compartment of the other model had been converted as well.
    EXPECT_EQ(lines_with(" function "), 1);
}

TEST_F(EarlyUpgrades, GhostListGivesOneInfluenceToEachGhostDrawnByItself) {
    // The ghost node00002 has a centre of its own and node00003 has none, which decides which of
    // them gets an influence from node00001. The file holds no arcs, so the new one can be
    // arc00001.
    const Load load = this->load(header("3.5") + "roots([node00001,node00002,node00003]).\n"
                                                 "node(node00001,variable,[],[name=a],[centre=[1,1]]).\n"
                                                 "node(node00002,variable,[],[],[centre=[5,5]]).\n"
                                                 "node(node00003,variable,[],[],[]).\n"
                                                 "ghosts(node00001,[node00002,node00003]).\n");
    ASSERT_TRUE(load.result);
    EXPECT_TRUE(load.sent("Query").empty());
    EXPECT_EQ(describe_model(), (Strings{"node00000 in root - [] [c_new=0] []",
                                         "node00001 in node00000 variable [name=a] [] [centre=[1,1]]",
                                         "node00002 in node00000 variable [] [] [centre=[5,5]]",
                                         // node00003, left without a link, went as a floater.
                                         "arc00001 node00001->node00002 influence [name=influence1] [] []"}));
}

}  // namespace
}  // namespace eng::testing
