// Reference numbers: the entries find_reference looks up and appends in
// the references of a submodel and of the submodels around it, and the
// change log those appends leave.
#include "model/reference_numbers.h"

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

// M holds the variables X and Y and the submodel S; S holds Z and the
// submodel T; T holds the submodel U.  r1 (X to S) and r2 (Y to S) are
// relations ending at S, r3 (Z to T) ends at T, r4 (T to Z) starts at T.
class ReferenceNumbersTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        model = node("M", "submodel", A("root"));
        x = node("X", "variable", model);
        y = node("Y", "variable", model);
        s = node("S", "submodel", model);
        z = node("Z", "variable", s);
        t = node("T", "submodel", s);
        u = node("U", "submodel", t);
        r1 = arc("r1", x, s, "relation");
        r2 = arc("r2", y, s, "relation");
        r3 = arc("r3", z, t, "relation");
        r4 = arc("r4", t, z, "relation");
        drain_log();
    }
    std::string references(const Term& submodel) const {
        const Term refs = V();
        return has_model_refinement(submodel, of("references", refs)) ? label(refs) : "none";
    }
    std::string number(const Term& submodel, const Term& link) const {
        const Term index = V();
        return find_reference(submodel, index, link) ? show(index) : "none";
    }
    Strings log() const { return labelled(drain_log()); }
    Strings labelled(const std::vector<Term>& terms) const {
        Strings out;
        for (const Term& t : terms) out.push_back(label(t));
        return out;
    }
    Term model, x, y, s, z, t, u, r1, r2, r3, r4;
};

TEST_F(ReferenceNumbersTest, LocalLinksAreNumberedInTheOrderFirstAsked) {
    EXPECT_EQ(number(s, r1), "0");
    EXPECT_EQ(references(s), "[local(r1)]");
    EXPECT_EQ(log(), Strings{"add(node_attribute(S,references,[local(r1)]))"});
    EXPECT_EQ(number(s, r2), "1");
    EXPECT_EQ(log(), (Strings{"remove(node_attribute(S,references,[local(r1)]))",
                              "add(node_attribute(S,references,[local(r1),local(r2)]))"}));
    EXPECT_EQ(number(s, r1), "0");
    EXPECT_EQ(number(s, r2), "1");
    EXPECT_EQ(log(), Strings{});
    // A link that starts at the submodel is its own too, when asked for.
    EXPECT_EQ(number(t, r4), "0");
    EXPECT_EQ(references(t), "[local(r4)]");
}

TEST_F(ReferenceNumbersTest, ALinkOfAnEnclosingSubmodelIsNumberedThroughItsAncestors) {
    EXPECT_EQ(number(s, r2), "0");
    drain_log();
    // Asked from T inside S: S's list grows, T refers to S's number.
    EXPECT_EQ(number(t, r1), "0");
    EXPECT_EQ(log(), (Strings{"remove(node_attribute(S,references,[local(r2)]))",
                              "add(node_attribute(S,references,[local(r2),local(r1)]))",
                              "add(node_attribute(T,references,[ancestor(1)]))"}));
    // One level deeper, U refers to T's number of the link.
    EXPECT_EQ(number(u, r2), "0");
    EXPECT_EQ(references(t), "[ancestor(1),ancestor(0)]");
    EXPECT_EQ(references(u), "[ancestor(1)]");
    EXPECT_EQ(number(u, r1), "1");
    EXPECT_EQ(references(u), "[ancestor(1),ancestor(0)]");
    EXPECT_EQ(references(s), "[local(r2),local(r1)]");
}

TEST_F(ReferenceNumbersTest, WithTheLinkUnboundAncestorLinksComeFirstThenLinksEndingHere) {
    const Term index = V(), link = V(), pair = F("-", {link, index});
    EXPECT_EQ(labels(pair, [&](Cont k) { return find_reference(t, index, link, k); }),
              (Strings{"-(r2,0)", "-(r1,1)", "-(r3,2)"}));
    EXPECT_EQ(references(s), "[local(r2),local(r1)]");
    EXPECT_EQ(references(t), "[ancestor(0),ancestor(1),local(r3)]");
    // r4 starts at T: never found with the link unbound.
    EXPECT_EQ(labels(pair, [&](Cont k) { return find_reference(t, index, link, k); }),
              (Strings{"-(r2,0)", "-(r1,1)", "-(r3,2)"}));
}

TEST_F(ReferenceNumbersTest, AnEntryHeldTwiceGivesBothPositions) {
    ASSERT_TRUE(
        has_new_model_refinement(s, of("references", L({F("local", {r1}), F("local", {r2}), F("local", {r1})}))));
    const Term index = V();
    EXPECT_EQ(labels(index, [&](Cont k) { return find_reference(s, index, r1, k); }), (Strings{"0", "2"}));
}

TEST_F(ReferenceNumbersTest, RefusedWithoutWriting) {
    // A submodel O and a variable L in a container that is not in the tree,
    // with a relation from L to O.
    const Term holder = V();
    ASSERT_TRUE(is_new_model_class(holder));
    const Term outside = node("O", "submodel", holder);
    const Term relation = arc("ro", node("L", "variable", holder), outside, "relation");
    struct Case {
        const char* what;
        Term submodel, link;
    };
    const Case cases[] = {
        {"not a submodel", x, r1},
        {"a link attached elsewhere", s, r3},
        {"an influence", s, arc("i", x, s, "influence")},
        {"a submodel outside the tree", outside, relation},
        {"an unbound submodel", V(), r1},
    };
    drain_log();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(number(c.submodel, c.link), "none");
        EXPECT_EQ(log(), Strings{});
    }
    EXPECT_EQ(references(s), "none");
    EXPECT_EQ(references(outside), "none");
}

}  // namespace
}  // namespace eng::testing
