// What an edit affects and whether an element can take one more link end.
#include <gtest/gtest.h>

#include "editing/edit_effects.h"
#include "link_model_fixture.h"
#include "model/change_log.h"

namespace eng::testing {
namespace {

class EditEffects : public LinkModel {
public:
    Strings status(const Term& x) {
        const Term y = V();
        return labels(y, [&](Cont k) { return status_affects(x, y, k); });
    }
    Strings presence(const Term& x) {
        const Term y = V();
        return labels(y, [&](Cont k) { return presence_affects(x, y, k); });
    }
    static bool has(const Strings& answers, const char* label) {
        return std::find(answers.begin(), answers.end(), label) != answers.end();
    }
};

TEST_F(EditEffects, StatusAffectsGhostsAndOutgoingInfluencesButNeverTheElementItself) {
    // v's own influence chains, then its ghost g.
    EXPECT_EQ(status(v), (Strings{"k1", "k2", "gl", "g"}));
    // A line reaches the influences leaving its implicit function node.
    // fl1 first, with the influence from its valve, then its ghost fl2.
    link("iv", ffl, v2, "influence");
    drain_log();
    EXPECT_EQ(status(fl1), (Strings{"iv", "fl2"}));
    for (const Term& x : {v, c, fl1, s, rel, k1}) EXPECT_FALSE(has(status(x), label(x).c_str())) << label(x);
    EXPECT_FALSE(anything_done());
}

TEST_F(EditEffects, StatusOfARelationIsTheLastSectionOfEachLinkBetweenItsSubmodels) {
    EXPECT_EQ(status(rel), Strings{"r3"});
    // A link the other way is found as well.
    const Term back = link("b1", q, q2, "influence");
    const Term back_in = link("b2", bq2, x2, "influence");
    tie(back, back_in);
    EXPECT_EQ(status(rel), (Strings{"r3", "b2"}));
}

TEST_F(EditEffects, RenamingASubmodelAffectsTheSubmodelsSizedByItsCaptionInTheSameModelOnly) {
    EXPECT_EQ(status(s), Strings{"Q"});
    EXPECT_FALSE(has(status(s), "W"));
    // Both forms of the size reference count; other values do not.
    const Term sized = node("P", "submodel", t);
    EXPECT_TRUE(has_new_class_refinement(
        sized, of("multiplication_spec", L({F("=", {A("count"), L({F("size", {A("S"), I(2)}), A("S")})})}))));
    const Term unsized = node("P2", "submodel", t);
    EXPECT_TRUE(has_new_class_refinement(unsized, of("multiplication_spec", L({F("=", {A("count"), A("S")})}))));
    EXPECT_EQ(status(s), (Strings{"P", "Q"}));  // in the order of contains/2
}

TEST_F(EditEffects, PresenceAffectsBasesHostsAndGhostLinkEnds) {
    // v has a ghost: it is the base of that ghost.
    EXPECT_TRUE(has(presence(v), "v"));
    EXPECT_FALSE(has(presence(c), "c"));
    // A top-arc influence into a function node: the node's host.
    EXPECT_EQ(presence(cf), Strings{"v"});
    // A submodel: the hosts its outgoing influences feed.
    EXPECT_TRUE(has(presence(s), "st"));
    // The last section of a relation: the submodel it ends at.
    EXPECT_EQ(presence(rel), (Strings{"r3", "Q"}));
    // A condition: the component that holds it.
    EXPECT_EQ(presence(cd), Strings{"T"});
    // An element in a ghost link: its origin, then its end.
    EXPECT_EQ(presence(gl), (Strings{"v", "g"}));
    // A flow section stands for its chain's bow-tie section.
    EXPECT_EQ(presence(fl2), Strings{});
    EXPECT_EQ(presence(fl1), Strings{"fl1"});
    EXPECT_FALSE(anything_done());
}

TEST_F(EditEffects, PresenceOfASubmodelReachesHostsThroughAGhostOutsideIt) {
    // i2 now ends at a ghost h outside S, which feeds v2's function node and
    // u2's (inside S): only the host outside S is affected.
    const Term h = component("h", "variable", t);
    const Term fv2 = function_for("fv2", v2);
    ASSERT_TRUE(has_changed_termination(i2, F("to", {A("finish"), h})));
    link("h1", h, fv2, "influence");
    const Term out = link("h2", h, s, "influence");
    const Term in = link("h3", bi, fu2, "influence");
    tie(out, in);
    const Strings answers = presence(s);
    EXPECT_TRUE(has(answers, "v2"));
    EXPECT_FALSE(has(answers, "u2"));
}

TEST_F(EditEffects, TopArcsStartAtADrawnElementAndEndAtOneOrAFunctionNode) {
    const Term joining = V();
    ASSERT_TRUE(is_connector(joining, ends(fv, v)));
    const struct {
        Term arc;
        bool top;
    } cases[] = {{cf, true}, {f1, true}, {k1, true}, {gl, true}, {joining, false}, {k2, false}, {i1, false}, {c, false}};
    for (const auto& c : cases) EXPECT_EQ(is_top_arc(c.arc), c.top) << label(c.arc);
}

TEST_F(EditEffects, CloudsWithALinkAreFullForEveryType) {
    for (const char* type : {"flow", "squirt", "influence", "relation"}) {
        EXPECT_TRUE(old_cloud(cl1));
        EXPECT_TRUE(start_full(A(type), cl1)) << type;
        EXPECT_TRUE(finish_full(A(type), cl1)) << type;
        EXPECT_FALSE(old_cloud(cl0));
        EXPECT_FALSE(start_full(A(type), cl0)) << type;
        EXPECT_FALSE(finish_full(A(type), cl0)) << type;
        EXPECT_FALSE(start_full(A(type), c)) << type;
    }
}

TEST_F(EditEffects, SectionsAreStartFullUnlessTheyMeetABorderWithRoom) {
    const struct {
        const char* name;
        const char* type;
        Term section;
        bool full;
    } cases[] = {
        {"an influence ending at a border node, already continued", "influence", i1, false},
        {"an influence ending at a submodel node, already continued", "influence", k1, false},
        {"an influence ending at a function node", "influence", i2, true},
        {"a flow continued at its border", "flow", fl1, true},
        {"a flow ending at a cloud", "flow", f1, true},
        {"a section of another type", "influence", fl1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(start_full(A(c.type), c.section), c.full) << c.name;
    // Once its continuation is gone, the flow has room at the border.
    ASSERT_TRUE(remove_connection(pair(fl1, fl2)));
    EXPECT_FALSE(start_full(A("flow"), fl1));
    EXPECT_FALSE(start_full(A("influence"), i1));
}

TEST_F(EditEffects, FinishFullTakesBowTiesOriginsAndBordersIntoAccount) {
    EXPECT_TRUE(connects_ghost_flow(A("influence"), fl2));
    EXPECT_FALSE(connects_ghost_flow(A("influence"), fl1));
    EXPECT_FALSE(connects_ghost_flow(A("flow"), fl2));
    EXPECT_FALSE(connects_ghost_flow(A("influence"), v));
    const Term from_cloud = link("fk", cl0, c, "flow");
    const struct {
        const char* name;
        const char* type;
        Term element;
        bool full;
    } cases[] = {
        {"an influence onto a flow section without the bow tie", "influence", fl2, true},
        {"an influence onto the bow-tie section", "influence", fl1, false},
        {"a flow from a compartment with a function node, at no border", "flow", fl1, true},
        {"a flow whose chain starts at a cloud", "flow", from_cloud, false},
        {"a flow from a compartment without a function node: a parameter", "flow", fb, false},
        {"a flow starting at a border where it is continued", "flow", fl2, true},
        {"an influence from a compartment with a function node", "influence", cf, true},
        {"a component", "influence", v, false},
    };
    for (const auto& c : cases) EXPECT_EQ(finish_full(A(c.type), c.element), c.full) << c.name;
    // The inner section loses its predecessor: a border with room.
    ASSERT_TRUE(remove_connection(pair(fl1, fl2)));
    EXPECT_FALSE(finish_full(A("flow"), fl2));
}

}  // namespace
}  // namespace eng::testing
