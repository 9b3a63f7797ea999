// Upgrades of model text from program versions 5.0 to 6.0: which steps run
// for which version; each step's rewrites read back from small files in the
// old shapes, loaded as they stand and then upgraded by the step; the
// helpers' tables; and a merge that leaves the target's earlier content as
// it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "diagram/outline_crossings.h"
#include "diagram/route_approaches.h"
#include "interaction/drawn_routes.h"
#include "helpers/parsed_terms.h"
#include "model_text_test_support.h"
#include "model/graphics_vocabulary.h"
#include "modelfiles/later_upgrades.h"
#include "modelfiles/upgrade_steps.h"
#include "editing/input_links.h"
#include "model/captions.h"
#include "text/text_relations.h"

namespace eng::testing {
namespace {

std::string header(const std::string& file_version) {
    return "source(program='RYN',version= " + file_version + ",date=d).\n";
}
// A file of the running version: the reader leaves it as it stands.
std::string current(const std::string& records) { return header("10.5") + records; }

std::string shown(const Term& t) { return text(t); }

class LaterUpgrades : public ModelTextTest {
protected:
    void SetUp() override {
        ModelTextTest::SetUp();
        make_top_level();
    }
    static std::string refinement(const Term& node, const char* key) {
        Term v = V();
        return has_class_refinement(node, of(key, v)) ? shown(v) : "none";
    }
    static std::string attribute(const Term& arc, const char* key) {
        Term v = V();
        return has_attribute(arc, of(key, v)) ? shown(v) : "none";
    }
    static std::string graphic(const Term& element, const char* key) {
        Term v = V();
        return has_graphical_attribute(element, of(key, v)) ? shown(v) : "none";
    }
    static std::string class_of(const Term& node) {
        Term c = V();
        return has_class(node, c) ? shown(c) : "none";
    }
};

TEST_F(LaterUpgrades, EachStepRunsOnlyBelowItsProgramVersion) {
    const std::string v50 = "updating_v {5.0}", v55 = "updating_v {5.5}", v58 = "updating_v {5.8}",
                      v60 = "pl_convert_from {5.x}", v61 = "updating_v {5.x}";
    struct Case {
        const char* file_version;
        Strings later_steps;
    };
    const Case cases[] = {
        {"9.0", {v55, v58, v60, v61}},       // program 5.0: not the first of them
        {"8.9", {v50, v55, v58, v60, v61}},  // program 4.9: all five
        {"9.9", {v60, v61}},                 // program 5.9
        {"10.1", {}},                        // program 6.1: none
    };
    const std::vector<std::string> later{v50, v55, v58, v60, v61};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_version);
        TearDown();
        SetUp();
        const Load load = this->load(header(c.file_version) + "roots([node00001]).\nnode(node00001,variable,[],[],[]).\n");
        ASSERT_TRUE(load.result);
        Strings ran;
        for (const std::string& p : load.progress())
            if (std::find(later.begin(), later.end(), p) != later.end()) ran.push_back(p);
        EXPECT_EQ(ran, c.later_steps);
    }
    // A file without a header runs the whole chain, the later steps last.
    TearDown();
    SetUp();
    const Load load = this->load("roots([node00001]).\nnode(node00001,variable,[],[],[]).\n");
    ASSERT_TRUE(load.result);
    const Strings progress = load.progress();
    ASSERT_GE(progress.size(), 5u);
    EXPECT_EQ(Strings(progress.end() - 5, progress.end()), Strings(later.begin(), later.end()));
}

// Step 6 ---------------------------------------------------------------------

// A variable, a submodel and a variable with both a centre and a box; a flow
// from a cloud without centre whose right-angled course and bow tie give
// its curve; a curved influence; a three-point flow course; an influence
// with a curve already; descriptions and comments on function nodes.
const std::string old_geometry =
    "roots([node00001,node00002,node00003,node00004,node00005,node00007,node00008,node00009,node00010,"
    "node00011]).\n"
    "node(node00001,variable,[],[name=v],[bounding_box=[10,20,61,40]]).\n"
    "node(node00002,submodel,[],[name=s],[bounding_box=[0,0,100,100]]).\n"
    "node(node00003,variable,[],[name=w],[centre=[5,5],bounding_box=[0,0,50,50]]).\n"
    "node(node00004,cloud,[],[],[]).\n"
    "node(node00005,compartment,[],[name=stock],[centre=[300,200]]).\n"
    "node(node00006,function,[],[comment=c],[]).\n"
    "node(node00007,variable,[],[name=p],[centre=[100,0]]).\n"
    "node(node00008,variable,[],[name=q],[centre=[0,0]]).\n"
    "node(node00009,cloud,[],[],[centre=[500,200]]).\n"
    "node(node00010,variable,[],[name=r],[centre=[7,7]]).\n"
    "node(node00011,function,[],[description=x,value=1],[]).\n"
    "arc(arc00001,node00004,node00005,flow,[attached=[node00006],name=f],"
    "[course=[[300,200],[300,120],[100,120],[100,40]],bowtie=[190,110,210,130]]).\n"
    "arc(arc00002,node00007,node00008,influence,[],[course=[[0,0],[30,41],[100,0]]]).\n"
    "arc(arc00003,node00005,node00009,flow,[],[course=[[500,200],[400,200],[300,200]]]).\n"
    "arc(arc00004,node00008,node00007,influence,[],[curve=[1,2],course=[[100,0],[0,0]]]).\n"
    "arc(arc00005,node00011,node00010,influence,[],[]).\n";

TEST_F(LaterUpgrades, OldGeometryBecomesCentresAndCurves) {
    ASSERT_TRUE(load(current(old_geometry)).result);
    ASSERT_TRUE(adjust_to_9(A("copy")));
    // Boxes of plain components become centres; a submodel keeps its box.
    EXPECT_EQ(graphic(N(1), "centre"), "[36,30]");
    EXPECT_EQ(graphic(N(1), "bounding_box"), "none");
    EXPECT_EQ(graphic(N(2), "bounding_box"), "[0,0,100,100]");
    EXPECT_EQ(graphic(N(3), "centre"), "[5,5]");
    EXPECT_EQ(graphic(N(3), "bounding_box"), "none");
    // The right-angled flow: its middle segment halfway, its bow tie halfway.
    EXPECT_EQ(graphic(Arc(1), "curve"), "[500,500]");
    EXPECT_EQ(graphic(Arc(1), "course"), "none");
    EXPECT_EQ(graphic(Arc(1), "bowtie"), "none");
    // Its start, a cloud without a centre, becomes a border node at the
    // course's last point.
    EXPECT_EQ(class_of(N(4)), "border");
    EXPECT_EQ(graphic(N(4), "centre"), "[100,40]");
    EXPECT_EQ(class_of(N(5)), "compartment");
    // The curved influence: the middle point relative to the ends' middle.
    EXPECT_EQ(graphic(Arc(2), "curve"), "[-20,41]");
    // Three points give no curve; a curve already there stays.
    EXPECT_EQ(graphic(Arc(3), "course"), "none");
    EXPECT_EQ(graphic(Arc(3), "curve"), "none");
    EXPECT_EQ(graphic(Arc(4), "course"), "none");
    EXPECT_EQ(graphic(Arc(4), "curve"), "[1,2]");
    // Descriptions and comments move to the hosts: a box as a class
    // refinement, a line as an arc attribute.
    EXPECT_EQ(refinement(N(10), "description"), "x");
    EXPECT_EQ(refinement(N(11), "description"), "none");
    EXPECT_EQ(attribute(Arc(1), "comment"), "c");
    EXPECT_EQ(refinement(N(6), "comment"), "none");
}

TEST_F(LaterUpgrades, TextThatNoHostTakesStaysOnItsFunctionNode) {
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00003]).\n"
                             "node(node00001,function,[],[description=free],[]).\n"
                             "node(node00002,function,[],[description=mine],[]).\n"
                             "node(node00003,variable,[],[description=own],[centre=[1,1]]).\n"
                             "arc(arc00001,node00002,node00003,influence,[],[]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_9(A("copy")));
    EXPECT_EQ(refinement(N(1), "description"), "free");  // no host at all
    EXPECT_EQ(refinement(N(2), "description"), "mine");  // its host has one already
    EXPECT_EQ(refinement(N(3), "description"), "own");
}

TEST_F(LaterUpgrades, TwoPointCourseOffTheBowtieSectionGivesTheDefaultCurve) {
    // A flow carried out of a submodel: the outer section's valve has the
    // equation, so the outer section is the chain's bow-tie section.
    ASSERT_TRUE(load(current("roots([node00001,node00004]).\n"
                             "node(node00001,submodel,[node00002,node00003],[name=s],[bounding_box=[0,0,9,9]]).\n"
                             "links(node00001,[arc00001-arc00002]).\n"
                             "node(node00002,cloud,[],[],[centre=[1,1]]).\n"
                             "node(node00003,border,[],[],[]).\n"
                             "node(node00004,compartment,[],[name=c],[centre=[50,50]]).\n"
                             "node(node00005,function,[],[],[]).\n"
                             "node(node00006,function,[],[value=1],[]).\n"
                             "arc(arc00001,node00002,node00003,flow,[attached=[node00005]],[course=[[5,5],[1,1]]]).\n"
                             "arc(arc00002,node00001,node00004,flow,[attached=[node00006]],[]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_9(A("copy")));
    EXPECT_EQ(graphic(Arc(1), "curve"), "[550,550]");
}

TEST_F(LaterUpgrades, LevelFourPointCourseTakesTheMiddle) {
    // Start and finish level on the measured axis: no division by zero.
    ASSERT_TRUE(load(current("roots([node00001,node00002]).\n"
                             "node(node00001,cloud,[],[],[centre=[0,40]]).\n"
                             "node(node00002,compartment,[],[],[centre=[300,40]]).\n"
                             "node(node00003,function,[],[],[]).\n"
                             "arc(arc00001,node00001,node00002,flow,[attached=[node00003]],"
                             "[course=[[300,40],[300,120],[0,120],[0,40]],bowtie=[140,110,160,130]]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_9(A("copy")));
    EXPECT_EQ(graphic(Arc(1), "curve"), "[500,500]");
}

// Steps 7, 8 and 10 ---------------------------------------------------------------

TEST_F(LaterUpgrades, FloatersGoAndLinkedComponentsStay) {
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00003]).\n"
                             "node(node00001,variable,[],[name=alone],[centre=[1,1]]).\n"
                             "node(node00002,variable,[],[name=a],[centre=[2,2]]).\n"
                             "node(node00003,variable,[],[name=b],[centre=[3,3]]).\n"
                             "arc(arc00001,node00002,node00003,influence,[],[]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_9_5(A("node00000")));
    // The model itself, a node without a class, is no floater.
    EXPECT_TRUE(is_part_of(A("node00000"), A("root")));
    EXPECT_FALSE(is_part_of(N(1), V()));
    EXPECT_TRUE(is_part_of(N(2), A("node00000")));
    EXPECT_TRUE(is_part_of(N(3), A("node00000")));
}

TEST_F(LaterUpgrades, LargeTableIntegersBecomeFloats) {
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00003]).\n"
                             "node(node00001,function,[],[table_data=[file=f,data=d,indices=i,"
                             "current=[[1,268435455],[268435456,-268435456]],units=const_int,bounds=b,dims=ds]],[]).\n"
                             "node(node00002,variable,[],[],[centre=[1,1]]).\n"
                             "node(node00003,function,[],[table_data=[current=[[5]],units=const_int]],[]).\n"
                             "arc(arc00001,node00001,node00002,influence,[],[]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_9_8(A("node00000")));
    EXPECT_EQ(refinement(N(1), "table_data"),
              "[current=[[1,268435455],[268435456.0,-268435456.0]],units=1,file=f,data=d,indices=i,bounds=b,dims=ds]");
    EXPECT_EQ(refinement(N(3), "table_data"), "[current=[[5]],units=const_int]");
    // The units changed, so the host's dimensions were spread: the model's
    // program is out of date.
    Term c_new = V();
    EXPECT_TRUE(has_model_refinement(A("node00000"), of("c_new", c_new)));
    EXPECT_EQ(shown(c_new), "0");
}

TEST_F(LaterUpgrades, ValveUnitsOneBecomeOnePerDay) {
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00003]).\n"
                             "node(node00001,cloud,[],[],[centre=[0,0]]).\n"
                             "node(node00002,compartment,[],[],[centre=[9,0]]).\n"
                             "node(node00003,cloud,[],[],[centre=[20,0]]).\n"
                             "node(node00004,function,[],[units=1],[]).\n"
                             "node(node00005,function,[],[units=1.0],[]).\n"
                             "arc(arc00001,node00001,node00002,flow,[attached=[node00004]],[]).\n"
                             "arc(arc00002,node00002,node00003,flow,[attached=[node00005]],[]).\n"))
                    .result);
    ASSERT_TRUE(adjust_to_10_1(A("node00000")));
    EXPECT_EQ(refinement(N(4), "units"), "1/day");
    EXPECT_EQ(refinement(N(5), "units"), "1.0");
}

// Step 9 ---------------------------------------------------------------------

TEST_F(LaterUpgrades, StepNineRewritesNamesKeysQuotesAndBorders) {
    ASSERT_TRUE(
        load(current(
                 "roots([node00001,node00002,node00003,node00006,node00007,node00008]).\n"
                 "node(node00001,cloud,[],[],[centre=[0,0]]).\n"
                 "node(node00002,compartment,[],[name=stock],[centre=[9,0]]).\n"
                 "node(node00003,submodel,[node00009,node00010,node00011,node00012,node00013,node00014],"
                 "[desc=old,multiplication_spec=[type=records,count=['\"fruit\"']]],"
                 "[bounding_box=[0,0,9,9],internal_extent=[0,0,200,100]]).\n"
                 "node(node00004,function,[],[],[]).\n"
                 "node(node00006,variable,[],[units=array(a('\"fruit\"'),'\"size\"')],[centre=[1,1]]).\n"
                 "node(node00007,variable,[],[desc=d1,description=d2],[centre=[2,2]]).\n"
                 "node(node00008,variable,[],[name=t],[centre=[3,3]]).\n"
                 "node(node00009,border,[],[],[centre=[200,50]]).\n"
                 "node(node00010,border,[],[],[centre=[100,100]]).\n"
                 "node(node00011,border,[],[],[centre=[0,50]]).\n"
                 "node(node00012,border,[],[],[centre=[100,0]]).\n"
                 "node(node00013,border,[],[],[centre=[200,100]]).\n"
                 "node(node00014,border,[],[],[centre=[0,0]]).\n"
                 "arc(arc00001,node00001,node00002,flow,[attached=[node00004],name=old],[curve=[500,620]]).\n"
                 "arc(arc00002,node00006,node00008,influence,"
                 "[use_sofar=1,role=[use(none,in_hierarchy,u,list(a('\"fruit\"'))),other]],[]).\n"))
            .result);
    ASSERT_TRUE(adjust_to_10(A("node00000")));
    // The flow takes its caption as name; the bow tie's place moves to the valve.
    Term caption = V();
    ASSERT_TRUE(caption_for(Arc(1), caption));
    EXPECT_EQ(attribute(Arc(1), "name"), shown(caption));
    EXPECT_EQ(graphic(Arc(1), "curve"), "[500,1000]");
    EXPECT_EQ(graphic(N(4), "along"), "620");
    // desc becomes description, unless there is one already.
    EXPECT_EQ(refinement(N(3), "description"), "old");
    EXPECT_EQ(refinement(N(3), "desc"), "none");
    EXPECT_EQ(refinement(N(7), "desc"), "d1");
    EXPECT_EQ(refinement(N(7), "description"), "d2");
    // Enumeration names lose their quotes.
    EXPECT_EQ(refinement(N(3), "multiplication_spec"), "[count=[fruit],type=records]");
    EXPECT_EQ(refinement(N(6), "units"), "array(a(fruit),size)");
    EXPECT_EQ(attribute(Arc(2), "role"), "[use(none,in_hierarchy,u,list(a(fruit))),other]");
    // The influence is its own name host: use_sofar stays.
    EXPECT_EQ(attribute(Arc(2), "use_sofar"), "1");
    // Border nodes are placed by their direction around the extent.
    const Strings alongs{graphic(N(9), "along"),  graphic(N(10), "along"), graphic(N(11), "along"),
                         graphic(N(12), "along"), graphic(N(13), "along"), graphic(N(14), "along")};
    EXPECT_EQ(alongs, (Strings{"0", "250", "500", "750", "74", "574"}));
    EXPECT_EQ(graphic(N(9), "centre"), "none");
}

TEST_F(LaterUpgrades, PerRecordInputsTakeTheirLinksParameterName) {
    // An influence carried out of a per-record submodel into a variable
    // whose equation uses the old plain name of the input.
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00004]).\n"
                             "node(node00001,submodel,[node00003,node00005],"
                             "[name=s,multiplication_spec=[type=records,count=[3]]],"
                             "[bounding_box=[0,0,9,9],internal_extent=[0,0,9,9]]).\n"
                             "links(node00001,[arc00001-arc00002]).\n"
                             "node(node00002,variable,[],[name=total],[centre=[50,50]]).\n"
                             "node(node00003,variable,[],[name=x],[centre=[1,1]]).\n"
                             "node(node00004,function,[],[spec='sum(x)+xx',value=sum(x)+xx],[]).\n"
                             "node(node00005,border,[],[],[along=0]).\n"
                             "arc(arc00001,node00003,node00005,influence,[],[]).\n"
                             "arc(arc00002,node00001,node00004,influence,[role=[use(none,in_hierarchy,x,real)]],[]).\n"
                             "arc(arc00003,node00004,node00002,influence,[],[]).\n"))
                    .result);
    // The link gives the name bracketed for the records: [x].
    EXPECT_FALSE(update_per_record_bracket_style(A("node00000")));
    EXPECT_EQ(attribute(Arc(2), "role"), "[use(none,in_hierarchy,[x],array(any,records))]");
    EXPECT_EQ(refinement(N(4), "value"), "sum([x])+xx");
    // The text changes whole names only: xx stays.
    EXPECT_EQ(refinement(N(4), "spec"), "'sum([x])+xx'");
}

TEST_F(LaterUpgrades, MergeLeavesWhatTheTargetHeldBefore) {
    // The target holds a floating variable and a valve with units 1.
    ASSERT_TRUE(load(current("roots([node00001,node00002,node00003]).\n"
                             "node(node00001,variable,[],[name=alone],[centre=[1,1]]).\n"
                             "node(node00002,cloud,[],[],[centre=[0,0]]).\n"
                             "node(node00003,compartment,[],[],[centre=[9,0]]).\n"
                             "node(node00004,function,[],[units=1],[]).\n"
                             "arc(arc00001,node00002,node00003,flow,[attached=[node00004]],[]).\n"))
                    .result);
    const Load merged = load(header("9.0") + "roots([node00001,node00002,node00003]).\n"
                                             "node(node00001,variable,[],[name=floating],[centre=[1,1]]).\n"
                                             "node(node00002,cloud,[],[],[centre=[0,0]]).\n"
                                             "node(node00003,compartment,[],[],[centre=[9,0]]).\n"
                                             "node(node00004,function,[],[units=1],[]).\n"
                                             "arc(arc00001,node00002,node00003,flow,[attached=[node00004]],[]).\n");
    ASSERT_TRUE(merged.result);
    ASSERT_NE(merged.mapping(), "copy");
    // What was there before is untouched.
    EXPECT_TRUE(is_part_of(N(1), A("node00000")));
    EXPECT_EQ(refinement(N(4), "units"), "1");
    // The loaded copies were brought up to date: the floater is gone, the
    // valve's units are 1/day.
    std::vector<Term> pairs;
    ASSERT_TRUE(list_to_vector(merged.result->mapping, pairs));
    auto loaded = [&](const char* old) {
        for (const Term& p : pairs)
            if (p.arg(0).is_atom(Atom(old))) return p.arg(1).deref();
        return Term(A("none"));
    };
    EXPECT_FALSE(is_part_of(loaded("node00001"), V()));
    EXPECT_EQ(refinement(loaded("node00004"), "units"), "1/day");
}

// Helpers ------------------------------------------------------------------------

TEST(LaterUpgradeHelpers, DequoteEnumerationNames) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"'\"fruit\"'", "fruit"},      {"'\"12\"'", "12"},       {"'\"\"'", "''"},
        {"'\"'", "'\"'"},              {"fruit", "fruit"},       {"7", "7"},
        {"f('\"x\"')", "f('\"x\"')"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(dequote_ET(term(c.in))), c.out) << c.in;
    EXPECT_TRUE(dequote_ET(term("'\"12\"'")).is_int());
    const Case units[] = {
        {"array(a('\"e\"'),'\"s\"')", "array(a(e),s)"},
        {"list(a('\"e\"'))", "list(a(e))"},
        {"array(array(real,'\"n\"'),3)", "array(array(real,n),3)"},
        {"1/day", "1/day"},
    };
    for (const Case& c : units) EXPECT_EQ(shown(dequote_ET_units(term(c.in))), c.out) << c.in;
    Term use = V();
    EXPECT_TRUE(dequote_role_ETs(term("use(r,l,n,a('\"e\"'))"), use));
    EXPECT_EQ(shown(use), "use(r,l,n,a(e))");
    EXPECT_FALSE(dequote_role_ETs(term("other(a('\"e\"'))"), V()));
}

TEST(LaterUpgradeHelpers, FloatifyLargeIntsOnlyPastTheLimit) {
    Term out = V(), flag = V();
    ASSERT_TRUE(floatify_large_ints(term("[[1,268435455],[-268435455,f(268435456)]]"), out, flag));
    EXPECT_EQ(shown(out), "[[1,268435455],[-268435455,f(268435456)]]");
    EXPECT_TRUE(flag.deref().is_var());
    out = V();
    ASSERT_TRUE(floatify_large_ints(term("[a,[[268435456]],-300000000]"), out, flag));
    EXPECT_EQ(shown(out), "[a,[[268435456.0]],-300000000.0]");
    EXPECT_EQ(shown(flag), "1");
}

TEST(LaterUpgradeHelpers, ReplaceSubstringsReplacesWholeNamesInOnePass) {
    struct Case {
        const char *old_text, *text, *new_text, *result;
    };
    const Case cases[] = {
        {"[x]", "2*[x]+[x]", "{x}", "2*{x}+{x}"},
        {"x", "max(x)", "y", "max(y)"},
        {"ab", "aab", "b", "aab"},
        {"x", "2*x+x", "[x]", "2*[x]+[x]"},
        {"x", "x_1+x", "y", "x_1+y"},
        {"", "abc", "z", "abc"},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replace_substrings(c.old_text, c.text, c.new_text), c.result) << c.old_text << " in " << c.text;
}

TEST(LaterUpgradeHelpers, GeometryServices) {
    Term p = V();
    ASSERT_TRUE(middle(term("[190,110,210,131]"), p));
    EXPECT_EQ(shown(p), "[200.0,120.5]");
    Term d = V(), foot = V(), along = V();
    ASSERT_TRUE(closest_centre(term("[200,120]"), term("[[300,200],[300,120],[100,120],[100,40]]"), d, foot, along));
    EXPECT_EQ(shown(along), "500.0");
    EXPECT_EQ(shown(foot), "[200.0,120.0]");
    // A point beside every segment's span has no foot.
    EXPECT_FALSE(closest_centre(term("[500,500]"), term("[[0,0],[0,10]]"), V(), V(), V()));
    Term r = V();
    ASSERT_TRUE(relativize_centre(term("[100,0]"), term("[0,0]"), term("[30,41]"), r));
    EXPECT_EQ(shown(r), "[-20.0,41.0]");
    struct Case {
        const char* point;
        int64_t along;
    };
    const Case around[] = {{"[200,50]", 0},  {"[100,100]", 250}, {"[0,50]", 500}, {"[100,0]", 750},
                           {"[200,100]", 74}, {"[0,0]", 574},     {"[100,50]", 0}};
    for (const Case& c : around) {
        Term a = V();
        ASSERT_TRUE(get_posn_around(term(c.point), term("[0,0,200,100]"), a)) << c.point;
        EXPECT_EQ(a.deref().as_int(), c.along) << c.point;
    }
}

}  // namespace
}  // namespace eng::testing
