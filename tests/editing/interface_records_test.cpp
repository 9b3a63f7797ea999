// Submodel interface records: which border crossings give which link
// records, and how `references` entries are written as captions and read
// back from them.
#include <gtest/gtest.h>

#include "editing/interface_records.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/hosts_and_ghosts.h"
#include "session/drawing_style.h"
#include "text/file_streams.h"

namespace eng::testing {
namespace {

// T holds the sibling submodel P, compartment C, variable X, a cloud CL
// and the submodel S; S holds the submodel S3, compartment Q, a cloud QL
// and variable Y with its function node.
class InterfaceRecords : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        provide_drawing_style();
        change_style(A("sd"));
        p = named("P", "submodel", top);
        c = named("C", "compartment", top);
        x = named("X", "variable", top);
        cl = named("CL", "cloud", top);
        s = named("S", "submodel", top);
        s3 = named("S3", "submodel", s);
        q = named("Q", "compartment", s);
        ql = named("QL", "cloud", s);
        y = with_function("Y", "variable", s);
    }
    void TearDown() override {
        facts().retractall(F("style_is", {V()}));
        InputLinkTest::TearDown();
    }

    // Every record of one group, shown.
    Strings records(const char* type, const char* direction) {
        Strings out;
        const Term link = V(), crossing = V();
        get_submodel_interface(s, A(type), A(direction), crossing, link, [&] {
            out.push_back(show(link) + " @" + label(crossing));
            return false;
        });
        return out;
    }
    // A flow chain from `from` into S ending at `to`; the outer section
    // named `name`.
    std::vector<Term> flow_into_s(const std::string& label, const Term& from, const Term& to, const char* name) {
        const std::vector<Term> f = chain(label, "flow", {{from, s}, {border(label + "b", s), to}});
        name_arc(f[0], A(name));
        return f;
    }
    // Makes an inner section the bow tie: a function node placed on it with
    // an influence into it.
    void make_bowtie(const Term& section, const char* name) {
        const Term fn = node(label(section) + "fn", "function", section);
        arc(label(section) + "in", y, fn, "influence");
        name_arc(section, A(name));
    }

    Term p, c, x, cl, s, s3, q, ql, y;
};

TEST_F(InterfaceRecords, AnUnlinkedSubmodelGivesNoRecordInAnyGroup) {
    for (const char* type : {"relation", "flow", "influence"})
        for (const char* direction : {"in", "out"}) EXPECT_EQ(records(type, direction), Strings{}) << type;
}

TEST_F(InterfaceRecords, ARelationIntoAnInnerSubmodelIsRecordedByTheCaptionsOfItsEnds) {
    const std::vector<Term> r = chain("rel", "relation", {{p, s}, {border("rb", s), s3}});
    name_arc(r[0], A("link1"));
    relation("rel2", p, s);  // ends at the submodel node: no continuation
    EXPECT_EQ(records("relation", "in"), Strings{"link(P,S3,link1) @rel"});
    EXPECT_EQ(records("relation", "out"), Strings{});
    EXPECT_EQ(records("flow", "in"), Strings{});
}

TEST_F(InterfaceRecords, AFlowRecordNamesTheFlowOnItsBowTieSideAndTheCompartmentOnTheOther) {
    flow_into_s("f", cl, q, "F");  // bow tie outside (the first section)
    const std::vector<Term> g = flow_into_s("g", c, ql, "G");
    make_bowtie(g[1], "G2");  // bow tie inside, origin a compartment
    const std::vector<Term> h = flow_into_s("h", cl, ql, "H");
    make_bowtie(h[1], "H2");  // bow tie inside, origin a cloud: no record
    EXPECT_EQ(records("flow", "in"), (Strings{"link(F,Q,control(any,in)) @f", "link(C,G2,control(any,out)) @g"}));
}

TEST_F(InterfaceRecords, AFlowWithoutACompartmentOnTheSideItsRecordNamesGivesNoRecord) {
    flow_into_s("f", cl, ql, "F");
    EXPECT_EQ(records("flow", "in"), Strings{});
}

TEST_F(InterfaceRecords, AnInfluenceEnteringFromAComponentIsRecordedByThatComponentsCaptionTwice) {
    chain("k", "influence", {{x, s}, {border("kb", s), fn_of(y)}});
    EXPECT_EQ(records("influence", "in"), Strings{"link(X,X,[entry(any, ,in_hierarchy)]) @k"});
    EXPECT_EQ(records("influence", "out"), Strings{});
}

// The references of S3, whose container S numbers the relation rel2 from P
// that ends at S; the chain rel (named link1) runs from P through S into
// S3, and the relation lone touches neither.
class InterfaceReferences : public InterfaceRecords {
public:
    void SetUp() override {
        InterfaceRecords::SetUp();
        rel = chain("rel", "relation", {{p, s}, {border("rb", s), s3}});
        name_arc(rel[0], A("link1"));
        rel2 = relation("rel2", p, s);
        lone = relation("lone", p, c);
        EXPECT_TRUE(has_new_model_refinement(s, of("references", L({F("local", {rel2})}))));
    }
    std::string written(const Term& submodel) {
        MemoryOutput out;
        save_references(out, submodel);
        return out.text();
    }
    std::string references_of(const Term& submodel) {
        const Term refs = V();
        if (!has_model_refinement(submodel, of("references", refs))) return "none";
        return show(refs);
    }
    std::vector<Term> rel;
    Term rel2, lone;
};

TEST_F(InterfaceReferences, EntriesThatStandForNothingAreWrittenDisused) {
    EXPECT_TRUE(has_new_model_refinement(
        s3, of("references", L({F("local", {rel[1]}), A("obsolete"), F("local", {lone}), F("ancestor", {I(0)}),
                                F("ancestor", {I(1)})}))));
    EXPECT_EQ(written(s3), "references([link1,'/disused/','/disused/',rel2,'/disused/']).\n");
}

TEST_F(InterfaceReferences, ASubmodelWithoutReferencesWritesNoReferences) {
    EXPECT_EQ(written(s3), "no_references.\n");
    EXPECT_EQ(written(s), "references([rel2]).\n");
}

TEST_F(InterfaceReferences, CaptionsReadBackAsLocalAncestorAndObsoleteEntries) {
    ScriptedFrontEnd fe;
    ASSERT_TRUE(load_references(s3, L({A("link1"), A("/disused/"), A("rel2")})));
    EXPECT_EQ(references_of(s3), "[local(" + show(rel[1]) + "),obsolete,ancestor(0)]");
    EXPECT_EQ(fe.commands().size(), 0u);
    // Set again over the list now there: changed, not added beside it.
    ASSERT_TRUE(load_references(s3, L({A("rel2")})));
    EXPECT_EQ(references_of(s3), "[ancestor(0)]");
}

TEST_F(InterfaceReferences, ALocalRelationIsPreferredToAContainerEntryOfTheSameCaption) {
    const Term rx = relation("rel2", s3, q);
    ScriptedFrontEnd fe;
    ASSERT_TRUE(load_references(s3, L({A("rel2")})));
    EXPECT_EQ(references_of(s3), "[local(" + show(rx) + ")]");
}

TEST_F(InterfaceReferences, AnUnknownCaptionAsksAndGoesOnAsObsoleteOnlyOnMore) {
    {
        ScriptedFrontEnd fe({"result:more"});
        ASSERT_TRUE(load_references(s3, L({A("gone"), A("link1")})));
        EXPECT_EQ(references_of(s3), "[obsolete,local(" + show(rel[1]) + ")]");
        ASSERT_EQ(fe.commands().size(), 1u);
        EXPECT_NE(fe.commands()[0].find("Query {missing_relation gone} warning top {} {abort}"), std::string::npos)
            << fe.commands()[0];
    }
    ScriptedFrontEnd fe({"result:abort"});
    EXPECT_FALSE(load_references(s3, L({A("gone")})));
    EXPECT_EQ(references_of(s3), "[obsolete,local(" + show(rel[1]) + ")]");
}

}  // namespace
}  // namespace eng::testing
