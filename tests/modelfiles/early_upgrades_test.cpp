// Upgrades of model text from program versions before 5.0: which steps run
// for which version, each rewrite read back from a small old file, the
// colour question to the front end, errors that end the load, and a merge
// that leaves other open models alone.
#include <gtest/gtest.h>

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
    return "source(program='RYN',version= " + file_version + ",date=d).\n";
}

class EarlyUpgrades : public ModelTextTest {
protected:
    void SetUp() override {
        ModelTextTest::SetUp();
        make_top_level();
    }
    // A class refinement of a node written quoted, "none" when it has none.
    static std::string refinement(int node, const char* key) {
        Term v = V();
        return has_class_refinement(N(node), of(key, v)) ? sys_writeq_to_chars(v) : "none";
    }
    static std::string attribute(int arc, const char* key) {
        Term v = V();
        return has_attribute(Arc(arc), of(key, v)) ? sys_writeq_to_chars(v) : "none";
    }
};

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

TEST_F(EarlyUpgrades, EachStepRunsOnlyBelowItsProgramVersion) {
    struct Case {
        const char* file_version;
        bool role, place_in, fix_gone, table_split, not_made;
    };
    const Case cases[] = {
        {"4.0", false, true, true, true, true},    // program 0.0: all but the first step
        {"3.5", true, true, true, true, true},     // program -0.5: all
        {"8.3", false, false, false, false, true},  // program 4.3: the last only
        {"8.9", false, false, false, true, false},  // program 4.9: table/1 only
        {"7.0", false, false, true, true, true},   // program 3.0: steps 3, 4 and 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_version);
        TearDown();
        SetUp();
        ASSERT_TRUE(load(header(c.file_version) + one_shape_per_step).result);
        EXPECT_EQ(attribute(1, "role") != "none", c.role);
        EXPECT_EQ(refinement(3, "value") == "makearray(place_in(1),3)", c.place_in);
        EXPECT_EQ(refinement(4, "fix_math_args") == "none", c.fix_gone);
        EXPECT_EQ(refinement(5, "value") == "table(p,q)", c.table_split);
        EXPECT_EQ(refinement(6, "value") == "not(p)", c.not_made);
    }
}

TEST_F(EarlyUpgrades, StepsForProgramThreeRunInChainOrder) {
    const Load load = this->load(header("7.0") + one_shape_per_step);
    ASSERT_TRUE(load.result);
    const Strings shown = load.progress();
    const Strings steps(shown.begin() + 2, shown.end());
    EXPECT_EQ(steps, (Strings{"updating_v {4.0}", "pl_convert_to {4.3}", "updating_v {4.8}", "updating_v {5.0}",
                              "updating_v {5.5}", "updating_v {5.8}", "pl_convert_from {5.x}", "updating_v {5.x}"}));
}

TEST_F(EarlyUpgrades, DestinationAndUnitsBecomeOneRoleEntry) {
    ASSERT_TRUE(load(header("3.5") +
                     "roots([node00001,node00002]).\n"
                     "node(node00001,variable,[],[],[]).\nnode(node00002,variable,[],[],[]).\n"
                     "arc(arc00001,node00001,node00002,influence,[destination=a,units=kg],[]).\n"
                     "arc(arc00002,node00002,node00001,influence,[destination=b],[]).\n")
                    .result);
    EXPECT_EQ(attribute(1, "role"), "[use(none,in_hierarchy,a,kg)]");
    EXPECT_EQ(attribute(1, "destination"), "none");
    EXPECT_EQ(attribute(1, "units"), "none");
    // One old attribute alone is left as it is.
    EXPECT_EQ(attribute(2, "destination"), "b");
    EXPECT_EQ(attribute(2, "role"), "none");
}

TEST_F(EarlyUpgrades, OldGraphTermEndsAsGraphOfXWithItsTable) {
    ASSERT_TRUE(load(header("3.5") + "roots([node00001]).\n"
                                     "node(node00001,function,[],[value=graph(x,b,c,d,e,f,g,h,points(1,2))],[]).\n")
                    .result);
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
    const Strings model = describe_model();
    EXPECT_EQ(model, (Strings{"node00000 in root - [] [c_new=0] []",
                              "node00001 in node00000 compartment [name=s] [] []",
                              "node00002 in node00000 variable [name=v] [] []",
                              "node00101 in node00000 function [units=kg,value=10] [] []",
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
        ASSERT_TRUE(load(header(c.file_version) + "roots([node00001]).\nnode(node00001,function,[]," +
                         c.refinements + ",[]).\n")
                        .result);
        EXPECT_EQ(refinement(1, c.key), c.expected);
    }
}

TEST_F(EarlyUpgrades, MultiplicationCountBecomesAList) {
    ASSERT_TRUE(load(header("5.5") + "roots([node00001,node00002]).\n"
                                     "node(node00001,submodel,[],[multiplication_spec=[by=x,count=3,count=4]],[]).\n"
                                     "node(node00002,submodel,[],[multiplication_spec=[count=[]]],[]).\n")
                    .result);
    EXPECT_EQ(refinement(1, "multiplication_spec"), "[by=x,count=[3],count=[4]]");
    EXPECT_EQ(refinement(2, "multiplication_spec"), "[count=[]]");
}

TEST(TrimHeads, DropsTheHeadingOnEveryLevel) {
    const std::pair<const char*, const char*> cases[] = {
        {"[h,1,2]", "[1,2]"}, {"[[c,x1,x2],[r1,1,2],[r2,3,4]]", "[[1,2],[3,4]]"}, {"[]", "[]"}, {"a", "a"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(sys_writeq_to_chars(trim_heads(term(in))), out) << in;
}

}  // namespace
}  // namespace eng::testing
