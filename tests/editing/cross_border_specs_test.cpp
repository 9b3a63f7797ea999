// The specs of the links that cross a submodel's border, with the texts
// that describe where each comes from and goes to.
#include <gtest/gtest.h>

#include "editing/cross_border_specs.h"
#include "link_model_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

class CrossBorderSpecs : public LinkModel {
public:
    // A code list as the text it holds.
    static std::string codes(const Term& list) {
        std::vector<Term> items;
        std::string out;
        EXPECT_TRUE(list_to_vector(list, items));
        for (const Term& code : items) out += static_cast<char>(code.deref().as_int());
        return out;
    }
    // A spec as Type Prev "FromText" Dir Next "ToText".
    std::string spec_text(const Term& spec) {
        const Term& s = spec.deref();
        const Term& a = s.arg(0).deref();
        const Term& b = a.arg(0).deref();
        const Term& c = b.arg(0).deref();
        const Term& d = c.arg(0).deref();
        return label(d.arg(0)) + " " + label(d.arg(1)) + " \"" + codes(c.arg(1)) + "\" " + show(b.arg(1)) + " " +
               label(a.arg(1)) + " \"" + codes(s.arg(1)) + "\"";
    }
    Strings specs_of(const Term& submodel) {
        const Term specs = V();
        EXPECT_TRUE(list_cross_border_specs(submodel, specs));
        std::vector<Term> items;
        EXPECT_TRUE(list_to_vector(specs, items));
        Strings out;
        for (const Term& spec : items) out.push_back(spec_text(spec));
        return out;
    }
};

TEST_F(CrossBorderSpecs, EachPairGivesItsDirectionInnerTypeAndTexts) {
    name_node(c, A("stock"));
    drain_log();
    // Sorted by type, then by Prev (k1 was made before i1).
    EXPECT_EQ(specs_of(s), (Strings{
                               "flow fl1 \"compartment stock\" 1 fl2 \"compartment  \"",
                               "influence k1 \"variable  \" 1 k2 \"function  \"",
                               "influence i1 \"variable  \" 0 i2 \"function  \"",
                           }));
    EXPECT_FALSE(anything_done());
}

TEST_F(CrossBorderSpecs, ElementsThatNoLinkCrossesGiveTheEmptyList) {
    for (const Term& x : {c, r1_sub, w, k1}) EXPECT_EQ(specs_of(x), Strings{}) << label(x);
}

TEST_F(CrossBorderSpecs, TextsLookThroughTheEnclosingSubmodelsBorder) {
    // z leaves R1 and then S for the alarm; z2 is reached from the event
    // beyond S.
    const Term z = component("z", "variable", r1_sub), z2 = component("z2", "variable", r1_sub);
    name_node(z, A("z"));
    name_node(al, A("alarm1"));
    const Term b_out = node("br", "border", r1_sub), b_in = node("br2", "border", r1_sub);
    const Term bs_out = node("bs", "border", s), bs_in = node("bs2", "border", s);
    name_node(bs_in, A("edge"));
    const Term o1 = link("o1", z, b_out, "influence"), o2 = link("o2", r1_sub, bs_out, "influence"),
               o3 = link("o3", s, al, "influence");
    tie(o1, o2);
    tie(o2, o3);
    const Term e1 = link("e1", ev, s, "influence"), e2 = link("e2", bs_in, r1_sub, "influence"),
               e3 = link("e3", b_in, z2, "influence");
    tie(e1, e2);
    tie(e2, e3);
    drain_log();
    EXPECT_EQ(specs_of(r1_sub), (Strings{
                                    "influence o1 \"variable z\" 0 o2 \"outside submodel S\"",
                                    "influence e2 \"border edge\" 1 e3 \"variable  \"",
                                }));
    // Seen from S, the same links come from inside R1 and go on outside.
    const Term text = V();
    ASSERT_TRUE(describe(r1_sub, s, o2, text));
    EXPECT_EQ(codes(text), "inside submodel  ");
    const Term outer = V();
    ASSERT_TRUE(describe(al, s, o3, outer));
    EXPECT_EQ(codes(outer), "alarm alarm1");
    EXPECT_FALSE(anything_done());
}

TEST_F(CrossBorderSpecs, SpecFromAnswersPairByPairAndPassesOverPairsAwayFromTheBorder) {
    const Term spec = V();
    const Term pairs = L({pair(f1, fl2), pair(k1, k2), pair(i1, i2)});
    Strings found = labels(spec, [&](Cont k) { return spec_from(s, pairs, spec, k); });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].rfind("-(-(-(-(-(influence,k1)", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("-(-(-(-(-(influence,i1)", 0), 0u) << found[1];
}

TEST_F(CrossBorderSpecs, AFreeFunctionNodeIsDescribedByItsOwnName) {
    name_node(fnode, A("f"));
    const Term text = V();
    ASSERT_TRUE(describe(fnode, s, k1, text));
    EXPECT_EQ(codes(text), "function f");
}

}  // namespace
}  // namespace eng::testing
